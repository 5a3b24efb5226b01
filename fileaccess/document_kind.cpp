#include "fileaccess/document_kind.h"

#include <cctype>
#include <string_view>

namespace {

struct KindExtension {
    const char* extension;
    EDocumentKind kind;
};

constexpr KindExtension kExtensions[] = {
    {"docx", EDocumentKind::kDocx}, {"xlsx", EDocumentKind::kXlsx}, {"pptx", EDocumentKind::kPptx},
    {"odt", EDocumentKind::kOdt},   {"ods", EDocumentKind::kOds},   {"odp", EDocumentKind::kOdp},
    {"epub", EDocumentKind::kEpub}, {"pdf", EDocumentKind::kPdf},
};

}  // namespace

EDocumentKind DocumentKindOfName(std::string_view name) {
    // The extension is at most four bytes: only the name's last five can
    // hold its dot. '.' and '/' are never trail bytes.
    constexpr std::size_t kLongest = 4;
    const std::size_t from = name.size() > kLongest + 1 ? name.size() - kLongest - 1 : 0;
    const std::size_t dot = name.find_last_of("./", std::string_view::npos);
    if (dot == std::string_view::npos || dot < from || name[dot] != '.') return EDocumentKind::kNone;
    char extension[kLongest + 1] = {};
    const std::string_view given = name.substr(dot + 1);
    for (std::size_t i = 0; i < given.size(); ++i)
        extension[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(given[i])));
    for (const KindExtension& k : kExtensions)
        if (std::string_view(extension, given.size()) == k.extension) return k.kind;
    return EDocumentKind::kNone;
}
