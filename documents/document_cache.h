// Extracted document text kept in a folder (below the work folder) from one
// search to the next, keyed by the document's path, size and modification
// time, so that a second search of the same PDFs runs no pdftotext. The
// folder is held below a size limit by removing the entries used longest
// ago first (an entry's modification time is its last use).
//
// One cache may serve several threads at once, and several caches (other
// searches, the preview, other processes) the same folder: an entry is
// written to a temporary file of its own and renamed into place, so that a
// reader sees a whole entry or none, and the count of the folder's bytes
// and its cleaning are done under the object's lock.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>

// The identity of a document on disk that its cached text belongs to.
struct CDocumentStamp {
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;  // modification time, nanoseconds since the epoch
};

class CDocumentTextCache {
public:
    // `folder`: a system path, created when missing; empty, or a limit of
    // 0, keeps nothing.
    void Configure(std::string folder, std::uint64_t limitBytes);
    bool IsEnabled() const { return !m_folder.empty() && m_limit > 0; }

    // The stamp of the file at `diskPath`; false when it cannot be read.
    static bool StampOf(const std::string& diskPath, CDocumentStamp& stamp);

    // The text kept for the document at `diskPath` with `stamp`; false when
    // there is none (or it belongs to another file or state of the file).
    bool Find(const std::string& diskPath, const CDocumentStamp& stamp, std::string& text);
    // Keeps `text` for the document (a text larger than the limit is not
    // kept), then removes the oldest entries while the folder holds more
    // than the limit. Failures to write only mean the text is not kept.
    // Safe to call from several threads at once (so are Find and
    // FolderBytes); Configure is not.
    void Store(const std::string& diskPath, const CDocumentStamp& stamp, const std::string& text);

    // The bytes the folder's entries hold (read from the folder).
    std::uint64_t FolderBytes() const;

private:
    std::string EntryPath(const std::string& diskPath, const CDocumentStamp& stamp) const;
    static std::string Header(const std::string& diskPath, const CDocumentStamp& stamp);
    // Writes the entry's temporary file; its path, or empty on failure.
    std::string WriteTemporary(const std::string& entry, const std::string& header, const std::string& text) const;
    void Trim(const std::string& kept);

    std::string m_folder;
    std::uint64_t m_limit = 0;
    // Guards m_bytes and the replacing and removing of entries.
    std::mutex m_mutex;
    // The folder's bytes as this object knows them; -1: not counted yet.
    std::int64_t m_bytes = -1;
};
