// Opening the document of a result row: the file of a file row or of a
// line row's file, with the desktop's application for its type. (The
// editor with its line jump and archive members come with the document
// opening rules.)
#pragma once

#include <cstdint>

class CListEntryArray;

void OpenEntryDocument(const CListEntryArray& entries, uint32_t index);
