/*
 * Makes and fills folder chains through O_PATH handles: each step names one folder relative to the
 * handle before it, so the length of the whole path never reaches a system call. `Enter` swaps the
 * parent's handle for the child's, which keeps a single folder open at a time. Failures surface as
 * std::runtime_error.
 */
#include "deep_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// Steps from `fd` (closed) into its folder `name`, made when `make`.
int Enter(int fd, const std::string& name, bool make) {
    // A folder that already exists counts as a failure, so the chain has to be new below its root.
    if (make && mkdirat(fd, name.c_str(), 0755) != 0) throw std::runtime_error("mkdirat failed");
    const int next = openat(fd, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    close(fd);
    if (next < 0) throw std::runtime_error("cannot enter " + name);
    return next;
}

int OpenRoot(const std::filesystem::path& root) {
    const int fd = open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + root.string());
    return fd;
}

}  // namespace

std::string MakeDeepFolders(const std::filesystem::path& root, const std::string& name, std::size_t bytes) {
    int fd = OpenRoot(root);
    std::string relative;
    // With name "abc" and 10 bytes, three steps give "abc/abc/abc/", 12 long; 0 bytes makes
    // nothing and returns "".
    while (relative.size() < bytes) {
        fd = Enter(fd, name, true);
        relative += name + "/";
    }
    close(fd);
    return relative;
}

void WriteDeepFile(const std::filesystem::path& root, const std::string& relative, std::string_view content) {
    int fd = OpenRoot(root);
    std::size_t start = 0;
    // For "a/b/f" this enters a, then b, and leaves `start` at 4, on the file name.
    for (std::size_t slash; (slash = relative.find('/', start)) != std::string::npos; start = slash + 1)
        fd = Enter(fd, relative.substr(start, slash - start), false);
    const int file = openat(fd, relative.substr(start).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    close(fd);
    if (file < 0) throw std::runtime_error("cannot create " + relative);
    const bool written = write(file, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    close(file);
    if (!written) throw std::runtime_error("cannot write " + relative);
}
