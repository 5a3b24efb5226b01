// The document formats whose text PelMor searches instead of their bytes:
// office packages (ZIP files of XML), EPUB books and PDF files, known by
// the extension of their name (any case).
#pragma once

#include <string_view>

enum class EDocumentKind { kNone, kDocx, kXlsx, kPptx, kOdt, kOds, kOdp, kEpub, kPdf };

// The kind of a file or member name ("report.DOCX" -> kDocx); kNone for
// every other name.
EDocumentKind DocumentKindOfName(std::string_view name);

inline bool IsDocumentName(std::string_view name) { return DocumentKindOfName(name) != EDocumentKind::kNone; }
