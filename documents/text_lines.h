// The extracted text of a document as it is built: UTF-8 lines, one per
// paragraph, table row or block, joined by line feeds.
#pragma once

#include <string>
#include <string_view>

class CTextLines {
public:
    // Collapsing: runs of white space (space, tab, CR, LF) in the text
    // become one space and a line never starts with one, as in HTML and
    // OpenDocument. Otherwise text is kept as it is, except that a line
    // break inside it becomes a space (a cell or paragraph stays one line).
    explicit CTextLines(bool collapseSpace) : m_fCollapse(collapseSpace) {}

    void Append(std::string_view text);
    // A separator that is kept even when collapsing (a tab between cells,
    // spaces the document counts out).
    void AppendLiteral(std::string_view text);
    // Ends the current line when it holds anything (a block ends).
    void EndBlock();
    // Ends the current line even when it is empty (an explicit line break).
    void Break();

    // Everything so far, the current line ended.
    std::string Take();
    std::size_t Size() const { return m_text.size() + m_line.size(); }

private:
    bool m_fCollapse;
    bool m_fPendingSpace = false;
    std::string m_line;
    std::string m_text;
};

// UTF-8 text to CP932; characters without a CP932 form (and malformed
// UTF-8 bytes) become 〓.
std::string Utf8ToCp932Marked(std::string_view utf8);
