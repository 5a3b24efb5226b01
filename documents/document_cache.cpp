#include "documents/document_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSuffix = ".txt";

// A temporary entry ("ENTRY.txt.XXXXXX") this old was left by a writer that
// never finished (its process ended).
constexpr auto kStaleTemporary = std::chrono::hours(1);

bool IsStaleTemporary(const fs::directory_entry& entry, fs::file_time_type now) {
    std::error_code ignored;
    return entry.path().filename().string().find(std::string(kSuffix) + ".") != std::string::npos &&
           entry.is_regular_file(ignored) && now - entry.last_write_time(ignored) > kStaleTemporary;
}

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

void CDocumentTextCache::Configure(std::string folder, std::uint64_t limitBytes) {
    if (folder != m_folder) m_bytes = -1;
    m_folder = std::move(folder);
    m_limit = limitBytes;
}

bool CDocumentTextCache::StampOf(const std::string& diskPath, CDocumentStamp& stamp) {
    struct stat st {};
    if (stat(diskPath.c_str(), &st) != 0) return false;
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

// The entry's first line names what it was made from, so that two
// documents whose keys collide never share a text.
std::string CDocumentTextCache::Header(const std::string& diskPath, const CDocumentStamp& stamp) {
    return std::to_string(stamp.size) + " " + std::to_string(stamp.modifiedNs) + " " + diskPath + '\n';
}

std::string CDocumentTextCache::EntryPath(const std::string& diskPath, const CDocumentStamp& stamp) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(Fnv1a(Header(diskPath, stamp))));
    return m_folder + "/" + name + kSuffix;
}

bool CDocumentTextCache::Find(const std::string& diskPath, const CDocumentStamp& stamp, std::string& text) {
    if (!IsEnabled()) return false;
    const std::string entry = EntryPath(diskPath, stamp);
    std::ifstream in(entry, std::ios::binary);
    if (!in) return false;
    std::string header;
    if (!std::getline(in, header) || header + '\n' != Header(diskPath, stamp)) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    utimensat(AT_FDCWD, entry.c_str(), nullptr, 0);  // used now: the last to go
    return true;
}

// The entry is written outside the lock (the slow part), then renamed into
// place and counted under it.
void CDocumentTextCache::Store(const std::string& diskPath, const CDocumentStamp& stamp, const std::string& text) {
    if (!IsEnabled()) return;
    const std::string header = Header(diskPath, stamp);
    const std::uint64_t bytes = header.size() + text.size();
    if (bytes > m_limit) return;
    std::error_code ignored;
    fs::create_directories(m_folder, ignored);
    const std::string entry = EntryPath(diskPath, stamp);
    const std::string temporary = WriteTemporary(entry, header, text);
    if (temporary.empty()) return;
    const std::lock_guard lock(m_mutex);
    if (m_bytes < 0) m_bytes = static_cast<std::int64_t>(FolderBytes());
    std::uint64_t replaced = fs::file_size(entry, ignored);
    if (ignored) replaced = 0;
    if (std::rename(temporary.c_str(), entry.c_str()) != 0) {
        fs::remove(temporary, ignored);
        return;
    }
    m_bytes += static_cast<std::int64_t>(bytes) - static_cast<std::int64_t>(replaced);
    if (static_cast<std::uint64_t>(m_bytes) > m_limit) Trim(entry);
}

// A name of its own ("ENTRY.txt.XXXXXX", not counted as an entry), so that
// two writers of the same entry never write into one file.
std::string CDocumentTextCache::WriteTemporary(const std::string& entry, const std::string& header,
                                               const std::string& text) const {
    std::string temporary = entry + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return {};
    bool written = true;
    for (const std::string* part : {&header, &text}) {
        std::size_t done = 0;
        while (written && done < part->size()) {
            const ssize_t wrote = write(fd, part->data() + done, part->size() - done);
            if (wrote < 0 && errno == EINTR) continue;
            written = wrote > 0;
            if (written) done += static_cast<std::size_t>(wrote);
        }
    }
    if (close(fd) != 0 || !written) {
        unlink(temporary.c_str());
        return {};
    }
    return temporary;
}

std::uint64_t CDocumentTextCache::FolderBytes() const {
    std::uint64_t total = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_folder, error)) {
        std::error_code ignored;
        if (entry.path().extension() == kSuffix && entry.is_regular_file(ignored)) total += entry.file_size(ignored);
    }
    return total;
}

// Removes entries, least recently used first, until the folder holds at
// most nine tenths of the limit (so that the next few stores do not each
// list the folder again), never `kept` (the entry just stored: the file
// system's times are coarse, so others may share its time); stale
// temporaries go too. Under the lock.
void CDocumentTextCache::Trim(const std::string& kept) {
    struct Entry {
        fs::file_time_type used;
        std::uint64_t size;
        fs::path path;
    };
    std::vector<Entry> entries;
    std::uint64_t total = 0;
    std::error_code error;
    const fs::file_time_type now = fs::file_time_type::clock::now();
    for (const fs::directory_entry& entry : fs::directory_iterator(m_folder, error)) {
        std::error_code ignored;
        if (IsStaleTemporary(entry, now)) fs::remove(entry.path(), ignored);
        if (entry.path().extension() != kSuffix || !entry.is_regular_file(ignored)) continue;
        entries.push_back({entry.last_write_time(ignored), entry.file_size(ignored), entry.path()});
        total += entries.back().size;
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    const std::uint64_t target = m_limit - m_limit / 10;
    for (const Entry& entry : entries) {
        if (total <= target) break;
        if (entry.path == kept) continue;
        std::error_code ignored;
        if (fs::remove(entry.path, ignored)) total -= entry.size;
    }
    m_bytes = static_cast<std::int64_t>(total);
}
