// The lines around a hit in a file of any Japanese encoding, as CP932.
//
// A CP932 file is read as it is (line_window.h). Any other file is read
// in its own bytes around the hit's offset (the offset in the file as
// stored) and its lines are converted: the window starts at a line start,
// so never inside a multi-byte sequence, and in ISO-2022-JP the decoder
// starts in ASCII there. In UTF-16 a line feed is the two-byte unit, never
// a 0x0A byte of another character. Line numbers and `Line::at` stay the
// file's own; `bytes` hold the converted lines joined by line feeds.
#pragma once

#include "opening/line_window.h"
#include "text/japanese_encoding.h"

bool ReadTextLineWindow(ILineSource& source, text::EJapaneseEncoding encoding, std::int64_t hitOffset,
                        std::uint32_t hitLine, unsigned before, unsigned after, LineWindow& window);

// The encoding to read a file's lines in: `recorded` (the one its search
// read it in) unless that is CP932, which is also what a row without a
// record (loaded from a tag file) holds; then the file's first bytes
// decide, as they did for the search.
text::EJapaneseEncoding LineEncoding(ILineSource& source, text::EJapaneseEncoding recorded);
