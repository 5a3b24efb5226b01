// Documents written by the tests: a word processing package of paragraphs
// and a PDF of ASCII pages, each as small as its format allows.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "archive_fixtures.h"

// The members of a .docx whose body holds `paragraphs` (UTF-8), one w:p each.
std::vector<FixtureMember> DocxMembers(const std::vector<std::string>& paragraphs);
// A PDF of one page per text (ASCII, one line each), in Helvetica.
std::string PdfBytes(const std::vector<std::string>& pages);
