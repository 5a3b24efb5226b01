// CListEntry: one element of the result store. An entry is a path, a file
// or a line, told apart by its name (see GetEntryKind of CListEntryArray):
//
//   path  "/doc/"        the directory, ending in '/'
//   file  "readme.txt"   the name only (an archive member: its display chain)
//   line  ""             the hit line's text is in m_text
//
// m_nOpenOrLine is the open flag of a path or file (1 expanded) and the
// 1-based line number of a line. m_nRankOrPos is the sort rank of a path or
// file (-1 unranked) and the byte offset of a line's hit in the file.
// Attributes, time and size mean something for file entries only.
//
// The record and the text are held in the entry itself, so a line entry
// costs one allocation at most: its text's buffer. Entries move without
// allocating.
#pragma once

#include <cstdint>

#include "fileaccess/dfile.h"
#include "text/dstring.h"

struct CListEntry {
    CDFileExp m_file;
    CDString m_text;
    uint32_t m_nOpenOrLine = 0;
    int32_t m_nRankOrPos = 0;
};
