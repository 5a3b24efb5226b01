// The bytes that the lines around a result's hits are read from, for the
// preview pane and the command line's context lines: the file of a file or
// line entry (a member of an archive from its extracted copy, extracted
// again when it is gone and an archive manager is given, as
// opening/document_path.h does for the editor), or for an office document,
// book or PDF its extracted text, the text its hits were found in.
#pragma once

#include <cstdint>
#include <string>

#include "fileaccess/document_kind.h"
#include "opening/document_path.h"
#include "opening/line_window.h"
#include "text/dstring.h"
#include "text/japanese_encoding.h"

class CDArchiveManager;
class CDocumentReader;
class CListEntryArray;

struct EntryLineAccess {
    CDArchiveManager* archives = nullptr;  // null: a member is not extracted again
    CDocumentReader* documents = nullptr;  // its text cache; null: a document is read without one
    CReExtractUi ui;
};

class CEntryLineSource {
public:
    CEntryLineSource() = default;
    CEntryLineSource(const CEntryLineSource&) = delete;
    CEntryLineSource& operator=(const CEntryLineSource&) = delete;

    // Opens the document of entry `index` (a file or a line row). False
    // when it cannot be read: Error() is ENOENT when it is gone (or the
    // member cannot be extracted).
    bool Open(CListEntryArray& entries, std::uint32_t index, const EntryLineAccess& access);

    ILineSource& Source();
    // The encoding its lines are in (extracted text is CP932).
    text::EJapaneseEncoding Encoding() const { return m_encoding; }
    // The file read (CP932 path); empty when the entry has none.
    const CDString& Document() const { return m_document; }
    // Why Open failed (an errno value), 0 after it opened.
    int Error() const { return m_error; }

private:
    bool OpenExtractedText(EDocumentKind kind, const EntryLineAccess& access);

    CDString m_document;
    bool m_extracted = false;  // an office document, book or PDF
    CFileLineSource m_file;
    std::string m_text;  // the extracted text
    CMemoryLineSource m_memory{std::string_view()};
    text::EJapaneseEncoding m_encoding = text::EJapaneseEncoding::kCp932;
    int m_error = 0;
};
