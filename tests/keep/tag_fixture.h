// A tag file written out by hand, byte by byte, to check the layout:
//
//   AA 00                       version 170
//   01.. 02.. 03.. 04..         files searched 1, paths 2, files 3, lines 4
//   03 00 00 00                 three entries
//   path "/d/": open, unranked
//   file "a.txt": attributes 0x20, time 1600000000, size high 1, low 5,
//                 no text, collapsed, rank 2
//   line: text "abc", line 12, offset 255
//   FF 2C 01 + 300 x 'L'        the log
//   "kw" "*.txt" "/d/" 01 00 00 00 01 00   the condition
//
// TagFileWith replaces one field's bytes, for damaged variants.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "entry_table.h"
#include "text/serial_archive.h"

enum class TagField {
    Version,
    Counters,
    Count,
    Path,
    FileName,
    FileAttributes,
    FileTime,
    FileRest,
    Line,
    Log,
    Condition
};

inline std::vector<std::pair<TagField, std::string>> TagFileParts() {
    using namespace std::string_literals;
    const std::string zero4(4, '\0');
    return {
        {TagField::Version, "\xAA\x00"s},
        {TagField::Counters, "\x01\0\0\0\x02\0\0\0\x03\0\0\0\x04\0\0\0"s},
        {TagField::Count, "\x03\0\0\0"s},
        {TagField::Path, "\x03/d/"s + std::string(16, '\0') + "\x00"s + "\x01\0\0\0"s + "\xFF\xFF\xFF\xFF"s},
        {TagField::FileName,
         "\x05"
         "a.txt"s},
        {TagField::FileAttributes, "\x20\0\0\0"s},
        {TagField::FileTime, "\x00\x10\x5E\x5F"s},
        {TagField::FileRest, "\x01\0\0\0"s + "\x05\0\0\0"s + "\x00"s + zero4 + "\x02\0\0\0"s},
        {TagField::Line, "\x00"s + std::string(16, '\0') +
                             "\x03"
                             "abc"s +
                             "\x0C\0\0\0"s + "\xFF\0\0\0"s},
        {TagField::Log, "\xFF\x2C\x01"s + std::string(300, 'L')},
        {TagField::Condition, "\x02kw\x05*.txt\x03/d/"s + "\x01\x00\x00\x00\x01\x00"s},
    };
}

inline std::string TagFileWith(TagField field, const std::string& replacement) {
    std::string bytes;
    for (const auto& [which, part] : TagFileParts()) {
        bytes += which == field ? replacement : part;
    }
    return bytes;
}

inline std::string HandMadeTagFile() {
    std::string bytes;
    for (const auto& part : TagFileParts()) {
        bytes += part.second;
    }
    return bytes;
}

// The hand-made file with other entries (stored by the entry array).
inline std::string TagFileWithEntries(const std::vector<EntryRow>& rows) {
    CListEntryArray entries;
    FillEntries(entries, rows);
    CSerialWriter out;
    entries.Store(out);
    std::string bytes;
    for (const auto& [which, part] : TagFileParts()) {
        if (which == TagField::Count) {
            bytes += out.Bytes();
        } else if (which < TagField::Count || which > TagField::Line) {
            bytes += part;
        }
    }
    return bytes;
}
