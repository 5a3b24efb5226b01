#include "fileaccess/document_kind.h"

#include <cctype>
#include <string>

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
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot)) return EDocumentKind::kNone;
    std::string extension(name.substr(dot + 1));
    if (extension.size() > 4) return EDocumentKind::kNone;
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const KindExtension& k : kExtensions)
        if (extension == k.extension) return k.kind;
    return EDocumentKind::kNone;
}
