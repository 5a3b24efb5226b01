/*
 * Drives a CTextLines from the events of one XML part. The constructor merges the rule sets into
 * one list of names with bits; start and end tags are looked up there and acted on by the first
 * bit that matches in a fixed order, skipping before all others. Depth counters remember the
 * enclosing text, cell and skipped elements, so the events must come properly nested.
 */
#include "documents/markup_text.h"

#include <algorithm>

CMarkupTextHandler::CMarkupTextHandler(const CMarkupRules& rules, CTextLines& lines) : m_rules(rules), m_lines(lines) {
    const std::pair<const std::set<std::string, std::less<>>*, unsigned> sets[] = {
        {&rules.text, kText},    {&rules.blocks, kBlock}, {&rules.cells, kCell},
        {&rules.breaks, kBreak}, {&rules.tabs, kTab},     {&rules.skipped, kSkipped}};
    for (const auto& [names, bit] : sets) {
        for (const std::string& name : *names) {
            auto known = std::find_if(m_names.begin(), m_names.end(), [&](const auto& n) { return n.first == name; });
            // The list holds views into the strings of the rules, not copies, which is why the
            // rules must outlive the handler.
            if (known == m_names.end()) known = m_names.insert(m_names.end(), {name, 0u});
            known->second |= bit;
        }
    }
}

unsigned CMarkupTextHandler::SetsOf(std::string_view name) const {
    for (const auto& [known, sets] : m_names)
        if (known.size() == name.size() && known == name) return sets;
    return 0;
}

void CMarkupTextHandler::StartElement(std::string_view name, const char** attributes) {
    const unsigned sets = SetsOf(name);
    if (m_skipDepth > 0 || (sets & kSkipped) != 0) {
        // Nested elements are counted too, so that only the end tag of the outermost skipped
        // element brings the depth back to 0.
        ++m_skipDepth;
        return;
    }
    if ((sets & kText) != 0) {
        ++m_textDepth;
    } else if ((sets & kCell) != 0) {
        // For a row of cells A, B and C the flag is false, true, true, which gives A, tab, B, tab,
        // C; the end of the row clears it.
        if (m_cellSeparator) m_lines.AppendLiteral("\t");
        ++m_cellDepth;
    } else if ((sets & kBlock) != 0) {
        // A paragraph inside a cell becomes a space, since ending the line here would split the
        // row.
        if (m_cellDepth > 0) {
            m_lines.Append(" ");
        } else {
            m_lines.EndBlock();
            m_cellSeparator = false;
        }
    } else if ((sets & kBreak) != 0) {
        if (m_cellDepth > 0)
            m_lines.Append(" ");
        else
            m_lines.Break();
    } else if ((sets & kTab) != 0) {
        m_lines.AppendLiteral("\t");
    } else {
        StartOther(name, attributes);
    }
}

void CMarkupTextHandler::EndElement(std::string_view name) {
    if (m_skipDepth > 0) {
        --m_skipDepth;
        return;
    }
    const unsigned sets = SetsOf(name);
    if ((sets & kText) != 0) {
        --m_textDepth;
    } else if ((sets & kCell) != 0) {
        --m_cellDepth;
        m_cellSeparator = true;
    } else if ((sets & kBlock) != 0 && m_cellDepth == 0) {
        m_lines.EndBlock();
        m_cellSeparator = false;
    }
}

void CMarkupTextHandler::Text(std::string_view text) {
    if (m_skipDepth == 0 && (m_rules.text.empty() || m_textDepth > 0)) m_lines.Append(text);
}

bool ReadMarkupText(std::string_view xml, const CMarkupRules& rules, CTextLines& lines, std::string& error,
                    bool htmlEntities) {
    CMarkupTextHandler handler(rules, lines);
    return ReadXml(xml, handler, error, htmlEntities);
}

std::set<std::string, std::less<>> Names(std::initializer_list<const char*> names) {
    std::set<std::string, std::less<>> set;
    for (const char* name : names) set.emplace(name);
    return set;
}
