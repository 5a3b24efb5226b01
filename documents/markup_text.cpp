#include "documents/markup_text.h"

void CMarkupTextHandler::StartElement(std::string_view name, const char** attributes) {
    if (m_skipDepth > 0 || m_rules.skipped.contains(name)) {
        ++m_skipDepth;
        return;
    }
    if (m_rules.text.contains(name)) {
        ++m_textDepth;
    } else if (m_rules.cells.contains(name)) {
        if (m_cellSeparator) m_lines.AppendLiteral("\t");
        ++m_cellDepth;
    } else if (m_rules.blocks.contains(name)) {
        if (m_cellDepth > 0) {
            m_lines.Append(" ");
        } else {
            m_lines.EndBlock();
            m_cellSeparator = false;
        }
    } else if (m_rules.breaks.contains(name)) {
        if (m_cellDepth > 0)
            m_lines.Append(" ");
        else
            m_lines.Break();
    } else if (m_rules.tabs.contains(name)) {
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
    if (m_rules.text.contains(name)) {
        --m_textDepth;
    } else if (m_rules.cells.contains(name)) {
        --m_cellDepth;
        m_cellSeparator = true;
    } else if (m_rules.blocks.contains(name) && m_cellDepth == 0) {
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
