// OpenDocument packages and EPUB books: both are read as markup whose
// white space collapses, with block elements as lines.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "documents/format_text.h"
#include "documents/markup_text.h"
#include "documents/package_parts.h"

namespace {

// content.xml: paragraphs and headings are lines, table rows are lines of
// tab-separated cells; counted spaces (text:s) and tabs are kept; tracked
// deletions and the citation marks of notes are not text.
class COpenDocumentHandler : public CMarkupTextHandler {
public:
    // The base class keeps a reference to the rules, so Rules() hands out a static object that
    // outlives the handlers.
    explicit COpenDocumentHandler(CTextLines& lines) : CMarkupTextHandler(Rules(), lines) {}

    static const CMarkupRules& Rules() {
        // The empty text set lets all text outside skipped elements count. A covered cell of a
        // merged range still gives its tab, so A, a covered cell and B come out with two tabs
        // between A and B.
        static const CMarkupRules rules{
            .text = {},
            .blocks = Names({"p", "h", "table-row", "page", "list-item"}),
            .cells = Names({"table-cell", "covered-table-cell"}),
            .breaks = Names({"line-break"}),
            .tabs = Names({"tab"}),
            .skipped = Names({"tracked-changes", "note-citation", "script", "forms", "settings", "font-face-decls",
                              "automatic-styles"}),
        };
        return rules;
    }

protected:
    bool StartOther(std::string_view name, const char** attributes) override {
        if (name != "s") return false;
        const char* count = XmlAttribute(attributes, "text:c");
        const long n = count != nullptr ? std::strtol(count, nullptr, 10) : 1;
        // The clamp bounds the allocation and keeps a negative count from turning into a huge
        // size: no count, 0 and -3 each give 1 space, 5 gives 5, and 5000 gives 1000.
        Lines().AppendLiteral(std::string(static_cast<std::size_t>(std::clamp(n, 1L, 1000L)), ' '));
        return true;
    }
};

// XHTML: block elements are lines; the head, scripts, styles and ruby text
// (furigana) are not text of the book.
const CMarkupRules& XhtmlRules() {
    // A td counts as a cell and its tr as a block, so a table row stays one line even when its
    // cells hold p or div. Leaving out rt and rp keeps the base word in one piece, so that a
    // search can find it.
    static const CMarkupRules rules{
        .text = {},
        .blocks = Names({"p",       "div",     "h1",    "h2",     "h3",         "h4",         "h5",
                         "h6",      "li",      "dt",    "dd",     "blockquote", "pre",        "tr",
                         "section", "article", "aside", "header", "footer",     "figcaption", "caption",
                         "table",   "ul",      "ol",    "dl",     "nav",        "hr",         "body"}),
        .cells = Names({"td", "th"}),
        .breaks = Names({"br"}),
        .tabs = {},
        .skipped = Names({"head", "script", "style", "rt", "rp"}),
    };
    return rules;
}

// The path of the package document that META-INF/container.xml names.
std::string RootFile(const CPackage& package) {
    // A container may name several package documents; the first one is taken.
    const std::vector<std::string> roots = ListedValues(package, "META-INF/container.xml", "rootfile", "full-path");
    return roots.empty() ? std::string() : roots.front();
}

// The manifest's items (id -> href, resolved) of the package document.
std::map<std::string, std::string> Manifest(const CPackage& package, const std::string& opf) {
    std::map<std::string, std::string> items = ListedPairs(package, opf, "item", "id", "href");
    const std::string folder = PartFolder(opf);
    // An href is relative to the folder of the package document, while parts are looked up by
    // their full name: beside OEBPS/content.opf, ch1.xhtml means OEBPS/ch1.xhtml.
    for (auto& [id, href] : items) href = ResolvePartName(folder, href);
    return items;
}

}  // namespace

// The manifest is read only to tell an encrypted document from a damaged one.
bool WantsOpenDocumentPart(std::string_view name) { return name == "content.xml" || name == "META-INF/manifest.xml"; }

bool WantsBookPart(std::string_view name) {
    // This lists what to leave out, not what to take, because the package document and the
    // chapters may have any name the container and the manifest give them.
    return !name.ends_with(".jpg") && !name.ends_with(".jpeg") && !name.ends_with(".png") && !name.ends_with(".gif") &&
           !name.ends_with(".svg") && !name.ends_with(".ttf") && !name.ends_with(".otf") && !name.ends_with(".woff") &&
           !name.ends_with(".css") && !name.ends_with(".mp3") && !name.ends_with(".mp4");
}

bool OpenDocumentText(const CPackage& package, CTextLines& lines, std::string& error) {
    const std::string* content = package.Part("content.xml");
    if (content == nullptr) {
        error = "no content.xml in the package";
        return false;
    }
    COpenDocumentHandler handler(lines);
    if (ReadXml(*content, handler, error)) return true;
    const std::string* manifest = package.Part("META-INF/manifest.xml");
    // Encrypted content shows up as a failed XML read, so the manifest is searched only then;
    // otherwise the parser's reason is passed on.
    error = manifest != nullptr && manifest->find("encryption-data") != std::string::npos ? "encrypted document"
                                                                                          : "content.xml: " + error;
    return false;
}

bool BookText(const CPackage& package, CTextLines& lines, std::string& error) {
    const std::string opf = RootFile(package);
    if (opf.empty() || package.Part(opf) == nullptr) {
        error = "no package document named by META-INF/container.xml";
        return false;
    }
    const std::map<std::string, std::string> manifest = Manifest(package, opf);
    for (const std::string& idref : ListedValues(package, opf, "itemref", "idref")) {
        auto item = manifest.find(idref);
        // A spine entry without a manifest item, or whose part was not read, is passed over, so
        // that the other chapters still give their text.
        if (item == manifest.end()) continue;
        const std::string* xhtml = package.Part(item->second);
        if (xhtml == nullptr) continue;
        // The last argument admits HTML entities such as nbsp, which plain XML does not define.
        if (!ReadMarkupText(*xhtml, XhtmlRules(), lines, error, true)) {
            // An encryption.xml may concern nothing but embedded fonts, so its presence counts
            // only once a chapter has failed to parse.
            error =
                package.Part("META-INF/encryption.xml") != nullptr ? "encrypted document" : item->second + ": " + error;
            return false;
        }
    }
    return true;
}
