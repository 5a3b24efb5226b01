// Opening the document of a result row: the file of a file row or of a
// line row's file, with the desktop's application for its type (never
// through a shell). An archive member opens as its extracted file when
// that is still in the work folder. (The editor with its line jump and the
// extraction of members on demand come with the document opening rules.)
#pragma once

#include <cstdint>

#include "text/dstring.h"

class CListEntryArray;

// The CP932 path of the file to open for entry `index`, or empty when the
// entry is a path or its member's extracted file is not known.
CDString DocumentPathOf(const CListEntryArray& entries, uint32_t index);

// Opens that file; beeps when there is none or it cannot be opened.
void OpenEntryDocument(const CListEntryArray& entries, uint32_t index);
