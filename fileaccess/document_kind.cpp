#include "fileaccess/document_kind.h"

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
    // hold its dot, looked for from the end. '.' and '/' are never trail
    // bytes, and a byte of 0x80 or more lowered is none of the extensions.
    constexpr std::size_t kLongest = 4;
    const std::size_t stop = name.size() > kLongest + 1 ? name.size() - kLongest - 1 : 0;
    std::size_t dot = name.size();
    while (dot > stop && name[dot - 1] != '.' && name[dot - 1] != '/') --dot;
    if (dot == stop || name[dot - 1] != '.') return EDocumentKind::kNone;
    const std::string_view given = name.substr(dot);
    char extension[kLongest];
    for (std::size_t i = 0; i < given.size(); ++i)
        extension[i] = given[i] >= 'A' && given[i] <= 'Z' ? static_cast<char>(given[i] - 'A' + 'a') : given[i];
    for (const KindExtension& k : kExtensions)
        if (std::string_view(extension, given.size()) == k.extension) return k.kind;
    return EDocumentKind::kNone;
}
