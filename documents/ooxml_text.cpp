// Office Open XML: word processing, spreadsheet and presentation packages.
#include <cstdlib>
#include <vector>

#include "documents/format_text.h"
#include "documents/markup_text.h"
#include "documents/package_parts.h"

namespace {

// Paragraphs of word processing and drawing text: runs of text elements
// (w:t, a:t), tabs and breaks; deleted text, field codes, phonetic guides
// and the fallback copy of drawings are not text of the document.
const CMarkupRules& ParagraphRules() {
    // With a text set given, only what stands inside a t element counts. The rt of a phonetic
    // guide holds t elements of its own, and Fallback repeats the text of the drawing beside it,
    // so without skipping them that text would be added to the lines. There are no cells here:
    // each paragraph of a table cell is a line of its own.
    static const CMarkupRules rules{
        .text = Names({"t"}),
        .blocks = Names({"p"}),
        .cells = {},
        .breaks = Names({"br", "cr"}),
        .tabs = Names({"tab"}),
        .skipped = Names({"rt", "Fallback", "delText", "instrText"}),
    };
    return rules;
}

bool ReadParagraphs(const CPackage& package, const std::string& part, CTextLines& lines, std::string& error) {
    const std::string* xml = package.Part(part);
    // A part that is not there counts as read, since headers, notes and comments are optional;
    // callers check the part they cannot do without by Missing first.
    if (xml == nullptr) return true;
    if (ReadMarkupText(*xml, ParagraphRules(), lines, error)) return true;
    error = part + ": " + error;
    return false;
}

bool ReadAll(const CPackage& package, const std::vector<std::string>& parts, CTextLines& lines, std::string& error) {
    for (const std::string& part : parts)
        if (!ReadParagraphs(package, part, lines, error)) return false;
    return true;
}

// True means that the part is absent and `error` is set, so callers return false on true.
bool Missing(const CPackage& package, const std::string& part, std::string& error) {
    if (package.Part(part) != nullptr) return false;
    error = "no " + part + " in the package";
    return true;
}

// A spreadsheet's shared strings: the text of each <si>, phonetic runs left out.
class CSharedStrings : public IXmlHandler {
public:
    void StartElement(std::string_view name, const char**) override {
        // Each si takes a place in the list even when it holds no text, because cells refer to the
        // strings by position.
        if (name == "si") strings.emplace_back();
        if (name == "rPh") ++m_phonetic;
        if (name == "t") ++m_text;
    }
    void EndElement(std::string_view name) override {
        if (name == "rPh") --m_phonetic;
        if (name == "t") --m_text;
    }
    void Text(std::string_view text) override {
        // A formatted string comes in several runs, which are joined: runs "Net" and "work" give
        // "Network". A t inside rPh raises both counters and is left out by the second.
        if (m_text > 0 && m_phonetic == 0 && !strings.empty()) strings.back() += text;
    }

    std::vector<std::string> strings;

private:
    int m_phonetic = 0;
    int m_text = 0;
};

// A worksheet: one line per row, cells separated by tabs; a cell shows its
// shared string, its inline string or its value as written.
class CSheetRows : public IXmlHandler {
public:
    CSheetRows(const std::vector<std::string>& shared, CTextLines& lines) : m_shared(shared), m_lines(lines) {}

    void StartElement(std::string_view name, const char** attributes) override {
        if (name == "row") {
            m_lines.EndBlock();
            m_cells = 0;
        } else if (name == "c") {
            const char* type = XmlAttribute(attributes, "t");
            // A cell without a type attribute is a number. The value is cleared here so that a
            // cell without one does not show that of the cell before.
            m_type = type != nullptr ? type : "n";
            m_value.clear();
        } else if (name == "v" || name == "t") {
            // v holds a stored value and t the text of an inline string; the text of a formula (f)
            // is in neither and so is not collected.
            m_inValue = true;
        } else if (name == "rPh") {
            ++m_phonetic;
        }
    }
    void EndElement(std::string_view name) override {
        if (name == "v" || name == "t") {
            m_inValue = false;
        } else if (name == "rPh") {
            --m_phonetic;
        } else if (name == "c") {
            // The value may arrive in several pieces, so the cell is written only at its end tag.
            TakeCell();
        } else if (name == "row") {
            m_lines.EndBlock();
        }
    }
    void Text(std::string_view text) override {
        if (m_inValue && m_phonetic == 0) m_value += text;
    }

private:
    void TakeCell() {
        std::string text = m_value;
        if (m_type == "s") {
            const unsigned long index = std::strtoul(m_value.c_str(), nullptr, 10);
            // The value of such a cell is an index from 0: with "2" the third shared string is
            // shown. An index past the end gives an empty text, not a read outside the list.
            text = index < m_shared.size() ? m_shared[index] : std::string();
        }
        // Empty cells leave no tab, unlike those of CMarkupTextHandler: A, an empty cell and C
        // give A, tab, C. m_cells therefore counts the cells written to the line, not the columns.
        if (text.empty()) return;
        if (m_cells++ > 0) m_lines.AppendLiteral("\t");
        m_lines.Append(text);
    }

    const std::vector<std::string>& m_shared;
    CTextLines& m_lines;
    std::string m_type;
    std::string m_value;
    bool m_inValue = false;
    int m_phonetic = 0;
    int m_cells = 0;
};

// The targets of the ids listed in `part`, in their order.
std::vector<std::string> ListedTargets(const CPackage& package, const std::string& part, std::string_view element) {
    const auto relationships = PartRelationships(package, part);
    std::vector<std::string> targets;
    // The order is that of the elements in `part`, not of the file names: a sheet moved to the
    // front comes first even if its part is sheet3.xml. An id without a relationship is dropped.
    for (const std::string& id : ListedValues(package, part, element, "r:id")) {
        auto it = relationships.find(id);
        if (it != relationships.end()) targets.push_back(it->second.target);
    }
    return targets;
}

}  // namespace

// Styles, themes, fonts and media are never read.
bool WantsWordPart(std::string_view name) {
    // Headers and footers are matched by prefix because a document may have several, numbered
    // header1.xml, header2.xml and so on.
    return name == "word/document.xml" || name == "word/footnotes.xml" || name == "word/endnotes.xml" ||
           name == "word/comments.xml" || name.starts_with("word/header") || name.starts_with("word/footer");
}

bool WantsSheetPart(std::string_view name) {
    return name == "xl/workbook.xml" || name == "xl/_rels/workbook.xml.rels" || name == "xl/sharedStrings.xml" ||
           (name.starts_with("xl/worksheets/") && name.ends_with(".xml"));
}

bool WantsSlidePart(std::string_view name) {
    // The prefixes also let in the .rels parts below ppt/slides/, through which SlideText finds
    // the notes of a slide.
    return name == "ppt/presentation.xml" || name == "ppt/_rels/presentation.xml.rels" ||
           name.starts_with("ppt/slides/") || name.starts_with("ppt/notesSlides/");
}

bool WordText(const CPackage& package, CTextLines& lines, std::string& error) {
    if (Missing(package, "word/document.xml", error)) return false;
    return ReadParagraphs(package, "word/document.xml", lines, error) &&
           ReadAll(package, NumberedParts(package, "word/header", ".xml"), lines, error) &&
           ReadAll(package, NumberedParts(package, "word/footer", ".xml"), lines, error) &&
           ReadAll(package, {"word/footnotes.xml", "word/endnotes.xml", "word/comments.xml"}, lines, error);
}

bool SheetText(const CPackage& package, CTextLines& lines, std::string& error) {
    if (Missing(package, "xl/workbook.xml", error)) return false;
    CSharedStrings shared;
    // The part is optional, as a workbook may hold only numbers or inline strings. It must be read
    // before the sheets, whose cells are resolved against it.
    if (const std::string* xml = package.Part("xl/sharedStrings.xml");
        xml != nullptr && !ReadXml(*xml, shared, error)) {
        error = "xl/sharedStrings.xml: " + error;
        return false;
    }
    std::vector<std::string> sheets = ListedTargets(package, "xl/workbook.xml", "sheet");
    // When the workbook leads to no sheet part, the sheets are taken by their numbered names
    // instead.
    if (sheets.empty()) sheets = NumberedParts(package, "xl/worksheets/sheet", ".xml");
    for (const std::string& sheet : sheets) {
        const std::string* xml = package.Part(sheet);
        // The workbook also lists chart sheets, whose parts lie outside xl/worksheets/ and are not
        // read from the package; they are passed over.
        if (xml == nullptr) continue;
        CSheetRows rows(shared.strings, lines);
        if (!ReadXml(*xml, rows, error)) {
            error = sheet + ": " + error;
            return false;
        }
        // Closes the last line, so that the next sheet cannot continue it.
        lines.EndBlock();
    }
    return true;
}

bool SlideText(const CPackage& package, CTextLines& lines, std::string& error) {
    if (Missing(package, "ppt/presentation.xml", error)) return false;
    std::vector<std::string> slides = ListedTargets(package, "ppt/presentation.xml", "sldId");
    if (slides.empty()) slides = NumberedParts(package, "ppt/slides/slide", ".xml");
    for (const std::string& slide : slides) {
        if (!ReadParagraphs(package, slide, lines, error)) return false;
        for (const auto& [id, relationship] : PartRelationships(package, slide)) {
            // Only the end of the type is compared, since the transitional and strict forms of the
            // standard put different prefixes before it. The notes are read inside the loop over
            // the slides, so they follow their own slide.
            if (relationship.type.ends_with("/notesSlide") &&
                !ReadParagraphs(package, relationship.target, lines, error))
                return false;
        }
    }
    return true;
}
