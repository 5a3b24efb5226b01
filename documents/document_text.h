// The searchable text of a document (document_kind.h): its words as CP932
// lines, one paragraph, table row or block per line (a PDF: its text lines,
// a form feed after each page, which ends a line too). The text of a
// document file is kept in a cache (document_cache.h) from one search to
// the next; a member held in memory is extracted each time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "documents/document_cache.h"
#include "documents/package_reader.h"
#include "fileaccess/document_kind.h"

// The text of a document as UTF-8 lines; false with the reason (damaged,
// encrypted, not of its kind) in `error`. A PDF is read from its file;
// bytes of a PDF are first written to a file in `scratchFolder`.
bool ExtractDocumentUtf8(EDocumentKind kind, const CDocumentSource& source, std::string& utf8, std::string& error,
                         const std::string& scratchFolder = {}, const std::function<bool()>& stopped = {});

class CDocumentReader {
public:
    // `workFolder` (a system path): the cache goes into its subfolder
    // "doctext", PDFs of members into the work folder for as long as they
    // are read. `cacheLimit` 0 keeps no text.
    void Configure(const std::string& workFolder, std::uint64_t cacheLimit);
    // A reader for another thread: the same folders and the same cache
    // (which several threads may use at once), no stop hook. Only the
    // configuration is read, so this may run while this reader reads.
    CDocumentReader SharingCache() const;
    // Asked while a PDF is read; true ends the read (WasStopped).
    void SetStopHook(std::function<bool()> stopped) { m_stopped = std::move(stopped); }
    // The stop hook ended the last read.
    bool WasStopped() const { return m_wasStopped; }

    // The CP932 text of the document file at `diskPath` (from the cache
    // when its size and time are those of the text kept; `cached` false
    // leaves the cache alone, for a file that will not be there again, an
    // extracted archive member). False with the reason in `error`.
    bool ReadFile(EDocumentKind kind, const std::string& diskPath, std::string& text, std::string& error,
                  bool cached = true);
    // The CP932 text of a document held in memory.
    bool ReadBytes(EDocumentKind kind, std::string_view bytes, std::string& text, std::string& error);

    CDocumentTextCache& Cache() { return *m_cache; }

private:
    // The stop hook that also notes that it answered true.
    std::function<bool()> StopHook();

    std::shared_ptr<CDocumentTextCache> m_cache = std::make_shared<CDocumentTextCache>();
    std::string m_scratch;
    std::function<bool()> m_stopped;
    bool m_wasStopped = false;
};
