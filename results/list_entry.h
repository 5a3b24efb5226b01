// CListEntry: one element of the result store. An entry is a path, a file
// or a line, told apart by its name (see GetEntryKind of CListEntryArray):
//
//   path  "/doc/"        the directory, ending in '/'
//   file  "readme.txt"   the name only (an archive member: its display chain)
//   line  ""             the hit line's text is in m_pText
//
// m_nOpenOrLine is the open flag of a path or file (1 expanded) and the
// 1-based line number of a line. m_nRankOrPos is the sort rank of a path or
// file (-1 unranked) and the byte offset of a line's hit in the file.
// Attributes, time and size mean something for file entries only.
#pragma once

#include <cstdint>
#include <memory>

#include "fileaccess/dfile.h"
#include "text/dstring.h"

class CListEntry {
public:
    // A constructed slot: an empty file record, an empty text, both 0.
    CListEntry();
    CListEntry(const CListEntry& other);
    CListEntry& operator=(const CListEntry& other);
    CListEntry(CListEntry&&) noexcept = default;
    CListEntry& operator=(CListEntry&&) noexcept = default;
    ~CListEntry() = default;

    std::unique_ptr<CDFileExp> m_pFile;
    std::unique_ptr<CDString> m_pText;
    uint32_t m_nOpenOrLine = 0;
    int32_t m_nRankOrPos = 0;
};
