// The text of each package format, as UTF-8 lines (text_lines.h). Each
// reads the parts it needs from a package read beforehand; false with the
// reason when a part the format needs is missing or not well-formed.
#pragma once

#include <string>
#include <string_view>

#include "documents/package_reader.h"
#include "documents/text_lines.h"

// The parts each format reads (to read only those from the package).
bool WantsWordPart(std::string_view name);
bool WantsSheetPart(std::string_view name);
bool WantsSlidePart(std::string_view name);
bool WantsOpenDocumentPart(std::string_view name);
bool WantsBookPart(std::string_view name);

// The body, then the headers, the footers, the footnotes, the endnotes and
// the comments: one paragraph per line.
bool WordText(const CPackage& package, CTextLines& lines, std::string& error);
// The sheets in the workbook's order: one row per line, cells by tabs.
bool SheetText(const CPackage& package, CTextLines& lines, std::string& error);
// The slides in the presentation's order, each followed by its notes.
bool SlideText(const CPackage& package, CTextLines& lines, std::string& error);
// content.xml of a text, spreadsheet or presentation document.
bool OpenDocumentText(const CPackage& package, CTextLines& lines, std::string& error);
// The XHTML documents of the spine, in its order.
bool BookText(const CPackage& package, CTextLines& lines, std::string& error);
