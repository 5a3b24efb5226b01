/*
 * Turns a document into CP932 text, either by text extraction from a PDF file or by walking the
 * XML parts of a package. ReadFile asks the cache first and on a miss extracts and stores;
 * ReadBytes extracts on each call. Both go through ExtractDocumentUtf8 and convert its UTF-8
 * result afterwards, so what the cache holds is already converted. Readers made by SharingCache
 * use the same cache object, while the stop hook and its answer stay with each reader.
 */
#include "documents/document_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "documents/format_text.h"
#include "documents/pdf_text.h"
#include "documents/text_lines.h"

namespace {

struct CPackageFormat {
    bool (*wants)(std::string_view);
    bool (*text)(const CPackage&, CTextLines&, std::string&);
    bool collapse;
};

// kNone and kPdf are dealt with before the call, so each kind not named here is taken for
// OpenDocument.
CPackageFormat FormatOf(EDocumentKind kind) {
    switch (kind) {
    case EDocumentKind::kDocx:
        return {&WantsWordPart, &WordText, false};
    case EDocumentKind::kXlsx:
        return {&WantsSheetPart, &SheetText, false};
    case EDocumentKind::kPptx:
        return {&WantsSlidePart, &SlideText, false};
    case EDocumentKind::kEpub:
        return {&WantsBookPart, &BookText, true};
    default:
        return {&WantsOpenDocumentPart, &OpenDocumentText, true};
    }
}

// A PDF held in memory, in a file of its own below `folder` for as long
// as the object lives.
class CScratchFile {
public:
    CScratchFile(const std::string& folder, std::string_view bytes) {
        // mkostemp replaces the six X in place, so `pattern` holds the real path afterwards;
        // O_CLOEXEC keeps the descriptor out of programs started meanwhile.
        std::string pattern = (folder.empty() ? std::string("/tmp") : folder) + "/pelmor-pdf-XXXXXX";
        const int fd = mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) return;
        m_path = pattern;
        std::size_t done = 0;
        while (done < bytes.size()) {
            // write may take fewer bytes than asked: if a first call takes 60 of 100, the next one
            // starts at byte 60 with 40 left.
            const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
            if (wrote <= 0) break;
            done += static_cast<std::size_t>(wrote);
        }
        // close stands first in the condition so that it runs even after a short write; an error
        // it reports makes the file count as not ready.
        m_ok = close(fd) == 0 && done == bytes.size();
    }
    ~CScratchFile() {
        if (!m_path.empty()) unlink(m_path.c_str());
    }
    CScratchFile(const CScratchFile&) = delete;
    CScratchFile& operator=(const CScratchFile&) = delete;

    bool IsReady() const { return m_ok; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    bool m_ok = false;
};

// A form feed (pdftotext's page end) is a line end of its own.
void PagesAsLines(std::string& text) {
    for (char& c : text)
        if (c == '\f') c = '\n';
}

}  // namespace

bool ExtractDocumentUtf8(EDocumentKind kind, const CDocumentSource& source, std::string& utf8, std::string& error,
                         const std::string& scratchFolder, const std::function<bool()>& stopped) {
    utf8.clear();
    if (kind == EDocumentKind::kNone) {
        error = "not a document";
        return false;
    }
    if (kind == EDocumentKind::kPdf) {
        if (!source.diskPath.empty()) {
            if (!PdfText(source.diskPath, utf8, error, stopped)) return false;
        } else {
            CScratchFile file(scratchFolder, source.bytes);
            if (!file.IsReady()) {
                error = "cannot write the PDF to the work folder";
                return false;
            }
            if (!PdfText(file.Path(), utf8, error, stopped)) return false;
        }
        PagesAsLines(utf8);
        return true;
    }
    const CPackageFormat format = FormatOf(kind);
    CPackage package;
    if (!package.Read(source, format.wants, error)) return false;
    CTextLines lines(format.collapse);
    if (!format.text(package, lines, error)) return false;
    utf8 = lines.Take();
    return true;
}

void CDocumentReader::Configure(const std::string& workFolder, std::uint64_t cacheLimit) {
    m_scratch = workFolder;
    // Without a work folder nothing is cached, while scratch PDFs still have a place, /tmp.
    m_cache->Configure(workFolder.empty() ? std::string() : workFolder + "/doctext", cacheLimit);
}

CDocumentReader CDocumentReader::SharingCache() const {
    CDocumentReader reader;
    reader.m_cache = m_cache;
    reader.m_scratch = m_scratch;
    return reader;
}

bool CDocumentReader::ReadFile(EDocumentKind kind, const std::string& diskPath, std::string& text, std::string& error,
                               bool cached) {
    CDocumentStamp stamp;
    // The stamp is taken before the file is read, so the text of a file changed meanwhile is kept
    // under the older stamp, which the changed file no longer matches.
    const bool stamped = cached && m_cache->IsEnabled() && CDocumentTextCache::StampOf(diskPath, stamp);
    m_wasStopped = false;
    if (stamped && m_cache->Find(diskPath, stamp, text)) return true;
    std::string utf8;
    if (!ExtractDocumentUtf8(kind, CDocumentSource{diskPath, {}}, utf8, error, m_scratch, StopHook())) return false;
    text = Utf8ToCp932Marked(utf8);
    if (stamped) m_cache->Store(diskPath, stamp, text);
    return true;
}

bool CDocumentReader::ReadBytes(EDocumentKind kind, std::string_view bytes, std::string& text, std::string& error) {
    m_wasStopped = false;
    std::string utf8;
    if (!ExtractDocumentUtf8(kind, CDocumentSource{{}, bytes}, utf8, error, m_scratch, StopHook())) return false;
    text = Utf8ToCp932Marked(utf8);
    return true;
}

std::function<bool()> CDocumentReader::StopHook() {
    if (!m_stopped) return {};
    // The lambda holds `this`, so it must not outlive the reader; after a first true the hook is
    // not asked again during that read.
    return [this] { return m_wasStopped = m_wasStopped || m_stopped(); };
}
