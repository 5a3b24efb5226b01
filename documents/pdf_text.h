// The text of a PDF file through poppler's pdftotext, run as a program of
// its own (a damaged or hostile PDF can then neither crash nor corrupt the
// search, and a stop request kills it): the page layout kept, UTF-8, one
// text line per line, a form feed after each page.
#pragma once

#include <functional>
#include <string>

// True when pdftotext is on PATH.
bool PdfTextAvailable();

// The text of the PDF at `diskPath` (a system path) in `text`. `stopped`
// is asked between output blocks; true kills the program. False with the
// reason (the program's first error line) in `error`.
bool PdfText(const std::string& diskPath, std::string& text, std::string& error,
             const std::function<bool()>& stopped = {});
