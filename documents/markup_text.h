// Turns the elements of an XML part into text lines by a table of element
// names: which elements hold text, which end a line, which are cells of a
// row, which stand for a tab or a line break, and which are left out with
// everything inside them. Names are compared without namespace prefix.
#pragma once

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "documents/text_lines.h"
#include "documents/xml_reader.h"

struct CMarkupRules {
    // Text counts only inside these elements; empty: all text counts.
    std::set<std::string, std::less<>> text;
    std::set<std::string, std::less<>> blocks;   // start and end a line (paragraphs, rows)
    std::set<std::string, std::less<>> cells;    // cells of a row: a tab between them, one line for the row
    std::set<std::string, std::less<>> breaks;   // a line break
    std::set<std::string, std::less<>> tabs;     // a tab
    std::set<std::string, std::less<>> skipped;  // left out with their content
};

class CMarkupTextHandler : public IXmlHandler {
public:
    // `rules` must outlive the handler.
    CMarkupTextHandler(const CMarkupRules& rules, CTextLines& lines);

    void StartElement(std::string_view name, const char** attributes) override;
    void EndElement(std::string_view name) override;
    void Text(std::string_view text) override;

protected:
    // An element the table does not name: true when the subclass handled it.
    virtual bool StartOther(std::string_view, const char**) { return false; }
    bool Skipping() const { return m_skipDepth > 0; }
    CTextLines& Lines() { return m_lines; }

private:
    // The sets of the rules that hold a name, as bits.
    enum : unsigned { kText = 1, kBlock = 2, kCell = 4, kBreak = 8, kTab = 16, kSkipped = 32 };
    unsigned SetsOf(std::string_view name) const;

    const CMarkupRules& m_rules;
    CTextLines& m_lines;
    // Every name of the rules with its sets: one look per element instead
    // of one per set.
    std::vector<std::pair<std::string_view, unsigned>> m_names;
    int m_skipDepth = 0;
    int m_textDepth = 0;
    int m_cellDepth = 0;
    bool m_cellSeparator = false;  // the row has a cell before the next one
};

// Reads one part into `lines` by `rules`; false with the reason when the
// part is not well-formed XML.
bool ReadMarkupText(std::string_view xml, const CMarkupRules& rules, CTextLines& lines, std::string& error,
                    bool htmlEntities = false);

// A set of names for CMarkupRules.
std::set<std::string, std::less<>> Names(std::initializer_list<const char*> names);
