/*
 * Gives the lines of a result entry's document, either from the file itself or, for a kind
 * DocumentKindOfName knows, from text that a document reader extracts. Open resets the state and
 * sets m_extracted, by which Source picks m_memory or m_file, so call Open before Source and use
 * the lines only when it returned true.
 */
#include "opening/entry_line_source.h"

#include <cerrno>
#include <filesystem>

#include "documents/document_text.h"
#include "opening/text_line_window.h"
#include "platform/disk_path.h"
#include "results/list_entry_array.h"

bool CEntryLineSource::Open(CListEntryArray& entries, std::uint32_t index, const EntryLineAccess& access) {
    m_document = GetDocumentPath(entries, index, kDocumentForEditor, access.archives, access.ui);
    m_encoding = text::EJapaneseEncoding::kCp932;
    m_memory = CMemoryLineSource(std::string_view());
    // Set ahead for the early returns: no document path, or an extracted kind whose file is not on
    // disk.
    m_error = ENOENT;
    const EDocumentKind kind = DocumentKindOfName(m_document.View());
    m_extracted = kind != EDocumentKind::kNone;
    if (m_document.IsEmpty()) return false;
    if (m_extracted) return OpenExtractedText(kind, access);
    if (!m_file.Open(m_document.View())) {
        m_error = m_file.Error();
        return false;
    }
    m_error = 0;
    const CListEntryArray& constEntries = entries;
    const int file = constEntries.GetEntryKind(index) == kEntryLine
                         ? constEntries.FindOwnerFile(static_cast<int>(index))
                         : static_cast<int>(index);
    m_encoding =
        LineEncoding(m_file, file >= 0 ? constEntries[static_cast<std::uint32_t>(file)].m_file.GetTextEncoding()
                                       : text::EJapaneseEncoding::kCp932);
    return true;
}

bool CEntryLineSource::OpenExtractedText(EDocumentKind kind, const EntryLineAccess& access) {
    std::string disk;
    std::error_code ec;
    if (!platform::ToDiskPath(m_document.View(), disk) || !std::filesystem::exists(disk, ec)) return false;
    // From here on the file exists, so a failure means its text could not be read.
    m_error = EIO;
    // Stands in when the caller supplies no shared reader; it lasts for this call only, while the
    // text it reads goes into the member m_text.
    CDocumentReader uncached;
    if (access.documents == nullptr) uncached.Configure({}, 0);
    std::string reason;
    m_text.clear();
    if (!(access.documents != nullptr ? *access.documents : uncached).ReadFile(kind, disk, m_text, reason)) {
        return false;
    }
    m_memory = CMemoryLineSource(m_text);
    m_error = 0;
    return true;
}

ILineSource& CEntryLineSource::Source() {
    if (m_extracted) return m_memory;
    return m_file;
}
