// The result list of pelmor-cli in grep's manner, while a search runs:
// hits in colour, context lines around the hit lines, or a count per file.
//
//   hit line      "/doc/a.txt(12):text"     as without these options
//   context line  "/doc/a.txt(11)-text"     read from the document
//   between       "--"                      groups of lines that do not touch
//   --count       "/doc/a.txt:3"            a file with three hit lines
//
// With colour each hit of a hit line is put in ESC[01;31m ... ESC[m, the
// path in ESC[35m, the position in ESC[32m and the separators in ESC[36m.
// Hit lines in colour go out as they come, context lines and counts when
// the file is finished (the run moves on), like the plain stream view; on
// a terminal each line is written at once. A file listed without hit lines (a NOT
// expression) is printed as its path alone, and not at all with --count.
// Context lines come from the document on disk (a member of an archive
// only while its extracted copy is there), converted from the file's
// encoding; an office document, book or PDF gives the lines of its
// extracted text. When it cannot be read its hit lines are printed
// without them.
//
// Used when the rows come in found order: no sort and no fold command.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "results/list_entry_view.h"
#include "text/japanese_encoding.h"

class CDocumentReader;
class CHitSpanFinder;
class CListEntryArray;
class CListEntryStore;
class COutputStream;
class CSearchShell;
class ILineSource;

struct GrepStyle {
    bool colour = false;
    unsigned before = 0;
    unsigned after = 0;
    bool count = false;
    int dispNum = 1;  // kPositionLine or kPositionOffset

    bool Context() const { return before > 0 || after > 0; }
    // Whether the plain stream view would print differently.
    bool Needed() const { return colour || Context() || count; }
};

class CGrepView final : public IListEntryView {
public:
    CGrepView(COutputStream& out, const GrepStyle& style, CSearchShell& shell);
    ~CGrepView() override;
    void SetStore(CListEntryStore& store) { m_store = &store; }
    // What marks the hits (null: none is marked); it must outlive the view.
    void SetFinder(CHitSpanFinder* finder) { m_finder = finder; }

    bool ShowRows(uint32_t first, uint32_t last) override;
    void RowsAppended() override {}
    void CommitFinished() override {}
    void ClearRows() override;
    void ShowCounter(EListCounter, uint32_t) override {}

    // The run has moved on from the file it read: its rows are printed.
    void RunMovedOn();
    // The run has ended: everything goes out.
    void Finish();

private:
    static constexpr uint32_t kNone = UINT32_MAX;

    void FinishFile();
    void PrintCount();
    // "directory + name" of a file entry.
    std::string FileName(uint32_t file) const;
    void PrintWithContext();
    // The lines around the hit line entry `next` (at `offset` on line
    // `lineNumber`) that were not printed yet, and on while later hit lines
    // (entries from `next` on, which it moves past) need lines after them.
    void PrintAround(ILineSource& source, int64_t offset, uint32_t lineNumber, std::size_t& next);
    void PrintSeparatorBefore(uint32_t lineNumber);
    void PrintPathAlone();
    void PrintHitLine(uint32_t index);
    void PrintContextLine(std::string_view text, uint32_t number, int64_t offset);
    // "path(position)" and the separator, then the text; `hits` marks spans.
    void PrintRow(const std::string& position, char separator, std::string_view text, bool hits);
    std::string Position(uint32_t line, int64_t offset) const;
    const CListEntryArray& Entries() const;
    // Reads the text of documents for context lines (made when first needed).
    CDocumentReader& Documents();

    COutputStream& m_out;
    GrepStyle m_style;
    CSearchShell& m_shell;
    CHitSpanFinder* m_finder = nullptr;
    CListEntryStore* m_store = nullptr;
    uint32_t m_path = kNone;
    uint32_t m_file = kNone;
    std::vector<uint32_t> m_lines;  // the current file's line entries
    std::string m_name;             // the current file's "directory + name"
    bool m_printedGroup = false;    // a group of lines went out before (context)
    uint32_t m_lastPrinted = 0;     // the current file's last line printed (context)
    std::string m_row;
    text::EJapaneseEncoding m_encoding = text::EJapaneseEncoding::kCp932;  // the current file's
    std::unique_ptr<CDocumentReader> m_documents;
};
