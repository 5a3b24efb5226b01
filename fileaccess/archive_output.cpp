/*
 * Turns a checked member path into a file on disk, or into a byte buffer when the member is wanted
 * in memory. Open walks from the extraction directory to the member's folder by descriptor and
 * creates a temporary file there; Write fills it and Commit renames it within that same folder. An
 * output that is destroyed before a successful Commit removes its temporary file. CDMemberFolders
 * can own the folder descriptor across members, in which case the output only borrows it and must
 * not close it.
 */
#include "fileaccess/archive_output.h"

#include "fileaccess/archive_cleanup.h"
#include "platform/disk_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

constexpr mode_t kFolderMode = 0755;
constexpr mode_t kFileMode = 0644;

// A name that does not exist, or cannot be examined, counts as no link; the calls that follow then
// report their own error.
bool IsSymlinkAt(int dirFd, const std::string& name) {
    struct stat st {};
    return fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// Opens (creating when missing) the folder `name` below `dirFd` without
// following a symbolic link. -1 with errno on failure (ELOOP for a link).
int OpenFolderAt(int dirFd, const std::string& name) {
    // EEXIST is fine because an earlier member may have made the folder. If the name belongs to a
    // plain file, openat below fails with ENOTDIR.
    if (mkdirat(dirFd, name.c_str(), kFolderMode) != 0 && errno != EEXIST) return -1;
    // The explicit check gives a link its own errno, ELOOP; O_NOFOLLOW still stops a link that
    // appears after it.
    if (IsSymlinkAt(dirFd, name)) {
        errno = ELOOP;
        return -1;
    }
    return openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

int CDMemberFolders::Find(const std::string& root, const std::vector<std::string>& folders) const {
    return m_fd >= 0 && root == m_strRoot && folders == m_folders ? m_fd : -1;
}

// Takes ownership of `fd` and closes the one kept before, so an output that still borrows the old
// descriptor must not use it after this.
void CDMemberFolders::Keep(const std::string& root, const std::vector<std::string>& folders, int fd) {
    Forget();
    m_strRoot = root;
    m_folders = folders;
    m_fd = fd;
}

void CDMemberFolders::Forget() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
}

// Discard has to come first: it unlinks the temporary file relative to m_dirFd, which CloseFolder
// gives up.
CDMemberOutput::~CDMemberOutput() {
    Discard();
    CloseFolder();
}

void CDMemberOutput::CloseFolder() {
    if (m_dirFd >= 0 && !m_fBorrowedDir) close(m_dirFd);
    m_dirFd = -1;
    m_fBorrowedDir = false;
}

bool CDMemberOutput::SetError(const char* what, int err) {
    m_strError = std::string(what) + ": " + std::strerror(err);
    return false;
}

void CDMemberOutput::Discard() {
    if (m_fileFd >= 0) {
        close(m_fileFd);
        m_fileFd = -1;
    }
    // The name is non-empty only between a successful creation and a successful rename, so a
    // committed member is not touched here.
    if (!m_strTempName.empty() && m_dirFd >= 0) unlinkat(m_dirFd, m_strTempName.c_str(), 0);
    m_strTempName.clear();
}

CDExtractResult CDMemberOutput::Open(const std::string& extractionDir, const CDMemberPath& path) {
    if (!path.strRefusal.empty()) return Outcome(CDExtractStatus::kRefused, path.strRefusal);
    std::string root;
    if (!platform::ToDiskPath(extractionDir, root))
        return Outcome(CDExtractStatus::kFailed, "extraction directory name is not valid CP932");
    m_strFinalName = path.parts.back();
    // The first pass may use the kept folder handle, the second opens the chain from the root
    // again. Only ENOENT on a folder held through m_pFolders leads from one to the other; other
    // results return at once.
    for (bool mayReuse : {true, false}) {
        CDExtractResult opened = OpenFolder(extractionDir, root, path, mayReuse);
        if (opened.status != CDExtractStatus::kOk) return opened;
        if (IsSymlinkAt(m_dirFd, m_strFinalName))
            return Outcome(CDExtractStatus::kRefused, "member name is a symbolic link: " + m_strFinalName);
        opened = OpenTempFile();
        // A kept folder handle may name a folder removed since.
        if (opened.status == CDExtractStatus::kOk || !m_fBorrowedDir || errno != ENOENT) return opened;
        // Forget closes the descriptor that m_dirFd also holds, so m_dirFd is just reset. Closing
        // it a second time could hit an unrelated file that has been given the same number.
        m_pFolders->Forget();
        m_fBorrowedDir = false;
        m_dirFd = -1;
    }
    return Outcome(CDExtractStatus::kFailed, "cannot create the member file");
}

CDExtractResult CDMemberOutput::OpenFolder(const std::string& extractionDir, const std::string& root,
                                           const CDMemberPath& path, bool mayReuse) {
    // All parts but the last are folders: a/b/c.txt gives a and b, and a member at the top gives
    // an empty list, which means the root itself. The path must have at least one part.
    const std::vector<std::string> folders(path.parts.begin(), path.parts.end() - 1);
    const int kept = mayReuse && m_pFolders != nullptr ? m_pFolders->Find(root, folders) : -1;
    if (kept >= 0) {
        m_dirFd = kept;
        m_fBorrowedDir = true;
        return Outcome(CDExtractStatus::kOk, {});
    }
    // The marker first, so that no folder is ever without one.
    struct stat st {};
    if (lstat(root.c_str(), &st) != 0 && errno == ENOENT) MarkExtractionDir(CDString(extractionDir.c_str()));
    if (mkdir(root.c_str(), 0700) != 0 && errno != EEXIST)
        return Outcome(CDExtractStatus::kFailed,
                       "cannot create the extraction directory: " + std::string(std::strerror(errno)));
    m_dirFd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_dirFd < 0)
        return Outcome(errno == ELOOP ? CDExtractStatus::kRefused : CDExtractStatus::kFailed,
                       "cannot open the extraction directory: " + std::string(std::strerror(errno)));
    // Each folder is opened relative to its parent, and the parent is closed only once the child
    // is open. On failure m_dirFd still holds the last good folder, which the destructor closes.
    for (const std::string& folder : folders) {
        int next = OpenFolderAt(m_dirFd, folder);
        if (next < 0) {
            int err = errno;
            if (err == ELOOP || err == ENOTDIR)
                return Outcome(CDExtractStatus::kRefused,
                               "member folder is a symbolic link or not a folder: " + folder);
            return Outcome(CDExtractStatus::kFailed,
                           "cannot create the member folder " + folder + ": " + std::strerror(err));
        }
        close(m_dirFd);
        m_dirFd = next;
    }
    if (m_pFolders != nullptr) {
        // Ownership of the descriptor moves to m_pFolders here, so the borrowed flag must be set
        // with it or the descriptor would be closed twice.
        m_pFolders->Keep(root, folders, m_dirFd);
        m_fBorrowedDir = true;
    }
    return Outcome(CDExtractStatus::kOk, {});
}

// Names combine the process id with a counter shared by all outputs, and O_EXCL refuses a name
// that exists. A leftover file with the same name just costs one more attempt, up to 100; any
// other error ends the loop.
CDExtractResult CDMemberOutput::OpenTempFile() {
    static const std::string prefix = ".pelmor-extract-" + std::to_string(getpid()) + "-";
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100 && m_fileFd < 0; ++attempt) {
        m_strTempName = prefix + std::to_string(counter.fetch_add(1));
        m_fileFd =
            openat(m_dirFd, m_strTempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
        if (m_fileFd < 0 && errno != EEXIST) break;
    }
    if (m_fileFd < 0) {
        int err = errno;
        m_strTempName.clear();
        // Open reads errno after this call to recognise a folder that is gone, so the value is put
        // back after the clean-up.
        errno = err;
        return Outcome(CDExtractStatus::kFailed, "cannot create the member file: " + std::string(std::strerror(err)));
    }
    return Outcome(CDExtractStatus::kOk, {});
}

bool CDMemberOutput::Write(const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    // write may take fewer bytes than asked: if 4096 of 10000 are taken, the next round offers the
    // remaining 5904. A signal before any byte was written just repeats the call.
    while (size > 0) {
        ssize_t written = write(m_fileFd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return SetError("cannot write the member file", errno);
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool CDMemberOutput::Commit() {
    // Closing comes before the rename because some file systems report a write error only at
    // close. The descriptor is given up even when close fails, so Discard does not close it again.
    if (close(m_fileFd) != 0) {
        m_fileFd = -1;
        return SetError("cannot write the member file", errno);
    }
    m_fileFd = -1;
    // Both names are in the same folder, so the rename is one step and replaces an earlier file of
    // that name. If it fails, the temporary name stays set and Discard removes the file.
    if (renameat(m_dirFd, m_strTempName.c_str(), m_dirFd, m_strFinalName.c_str()) != 0)
        return SetError("cannot name the member file", errno);
    m_strTempName.clear();
    return true;
}

CDExtractResult CommitMember(CDMemberOutput& output, const CDMemberPath& target) {
    if (!output.Commit()) return Outcome(CDExtractStatus::kFailed, output.GetErrorText());
    CDExtractResult result = Outcome(CDExtractStatus::kOk, {});
    result.strOutPath = target.strOutPath;
    return result;
}

// Exactly one of m_file and m_memory is filled here, and the other methods choose by m_file.
// `target` is kept by reference and must outlive this object.
CDMemberDestination::CDMemberDestination(const CDMemberPath& target, bool inMemory, std::uint64_t statedSize,
                                         CDMemberFolders* folders)
    : m_target(target) {
    if (inMemory) {
        m_memory.emplace(static_cast<std::size_t>(statedSize));
    } else {
        m_file.emplace(folders);
    }
}

CDExtractResult CDMemberDestination::Open(const std::string& extractionDir) {
    if (m_file) return m_file->Open(extractionDir, m_target);
    return Outcome(CDExtractStatus::kOk, {});
}

CDMemberSink& CDMemberDestination::Sink() {
    if (m_file) return *m_file;
    return *m_memory;
}

// The in-memory branch moves the buffer out, so the bytes can be fetched only once. The path is
// set there too, although no file exists under it.
CDExtractResult CDMemberDestination::Finish() {
    if (m_file) return CommitMember(*m_file, m_target);
    CDExtractResult result = Outcome(CDExtractStatus::kOk, {});
    result.strOutPath = m_target.strOutPath;
    result.fInMemory = true;
    result.bytes = m_memory->TakeBytes();
    return result;
}
