/*
 * Creates a uniquely named folder and removes its whole tree at the end. Removal goes depth first:
 * a folder's entries go before the folder itself, each named relative to its parent's handle.
 * Errors during removal are passed over, as it runs in a destructor.
 */
#include "temp_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// Removes the entry `name` of the folder `parentFd` with everything in it,
// through folder handles: a tree may be deeper than any path can name, and
// may hold folders whose permissions a test took away.
void RemoveAt(int parentFd, const char* name) {
    struct stat st {};
    // Links are not followed, so a link to a folder is unlinked and its target stays untouched.
    if (fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (!S_ISDIR(st.st_mode)) {
        unlinkat(parentFd, name, 0);
        return;
    }
    // A folder left at mode 0 could be neither listed nor emptied without this.
    fchmodat(parentFd, name, 0700, 0);
    const int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        // On success the stream owns `fd` and closedir closes it; only a failure leaves it to be
        // closed here.
        if (DIR* dir = fdopendir(fd)) {
            while (const dirent* d = readdir(dir)) {
                const std::string entry = d->d_name;
                // Following "." or ".." would recurse into the folder itself or climb out of the
                // tree.
                if (entry != "." && entry != "..") RemoveAt(dirfd(dir), d->d_name);
            }
            closedir(dir);
        } else {
            close(fd);
        }
    }
    unlinkat(parentFd, name, AT_REMOVEDIR);
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelmor-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir() { RemoveAt(AT_FDCWD, m_path.c_str()); }

// `name` must be relative, since joining an absolute path would replace the temporary folder.
std::filesystem::path TempDir::WriteFile(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path file = m_path / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write test file");
    return file;
}

std::string TempDir::ReadFile(std::string_view name) const {
    std::ifstream in(m_path / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
