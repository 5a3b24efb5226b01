/*
 * Turns entries into display text, either as one joined row or as separate columns. File and line
 * entries do not store their folder, so each text is put together through the owner lookups of
 * CListEntryArray. The row functions refuse entries of the wrong kind, while GetColumnTexts takes
 * any kind and leaves columns that do not apply empty.
 */
#include "results/list_entry_format.h"

#include <charconv>
#include <string>

#include "text/japanese_encoding.h"

namespace {

// Directory of the path entry owning `fileIndex` plus the file's name.
CDString FullName(const CListEntryArray& entries, int fileIndex) {
    CDString out;
    const int path = entries.FindOwnerPath(fileIndex);
    if (path >= 0) {
        out = entries[static_cast<uint32_t>(path)].m_file.GetPath();
    }
    // The folder already ends in '/', so plain joining works: "/doc/" and "readme.txt" give
    // "/doc/readme.txt". Without an owning path the name stands alone.
    out += entries[static_cast<uint32_t>(fileIndex)].m_file.GetPath();
    return out;
}

bool IsFileKind(int kind) { return kind != kEntryNone && kind != kEntryLine && kind != kEntryPath; }

void AppendPosition(const CListEntry& line, int dispNum, CDString& out) {
    char position[kPositionTextMax];
    const std::string_view text = FormatPosition(line, dispNum, position);
    out.AppendBytes(text.data(), static_cast<uint32_t>(text.size()));
}

// The name of file entry `file` and the directory of its path entry.
void NameColumns(const CListEntryArray& entries, int file, CColumnTexts& out) {
    out.name = entries[static_cast<uint32_t>(file)].m_file.GetFileName();
    const int path = entries.FindOwnerPath(file);
    if (path >= 0) {
        out.path = entries[static_cast<uint32_t>(path)].m_file.GetPath();
    }
}

}  // namespace

std::string_view FormatPosition(const CListEntry& line, int dispNum, char (&out)[kPositionTextMax]) {
    const bool decimal = dispNum == kPositionLine;
    const auto [end, error] =
        decimal ? std::to_chars(out, out + kPositionTextMax, line.m_nOpenOrLine)
                : std::to_chars(out, out + kPositionTextMax, static_cast<uint32_t>(line.m_nRankOrPos), 16);
    if (!decimal) {
        for (char* c = out; c < end; ++c) {
            *c = *c >= 'a' ? static_cast<char>(*c - 'a' + 'A') : *c;
        }
    }
    // The view points into the caller's buffer and has no terminating null, so use its length and
    // keep the buffer alive.
    return {out, static_cast<std::size_t>(end - out)};
}

bool FormatFileRow(const CListEntryArray& entries, uint32_t index, CDString& out) {
    if (!IsFileKind(entries.GetEntryKind(index))) {
        return false;
    }
    out = FullName(entries, static_cast<int>(index));
    return true;
}

bool FormatLineRow(const CListEntryArray& entries, uint32_t index, int dispNum, CDString& out) {
    if (entries.GetEntryKind(index) != kEntryLine) {
        return false;
    }
    const int file = entries.FindOwnerFile(static_cast<int>(index));
    // A line with no file before it has no name to show; out is left untouched, as for a wrong
    // kind.
    if (file < 0) {
        return false;
    }
    const CListEntry& line = entries[index];
    // Builds, for example, "/doc/readme.txt(12):" followed by the hit text.
    out = FullName(entries, file);
    out += '(';
    AppendPosition(line, dispNum, out);
    out += "):";
    out += line.m_text;
    return true;
}

CColumnTexts GetColumnTexts(const CListEntryArray& entries, uint32_t index, int dispNum, bool dispDoc) {
    CColumnTexts out;
    const int kind = entries.GetEntryKind(index);
    if (kind == kEntryPath) {
        out.path = entries[index].m_file.GetDriveDirNoSlash();
    } else if (IsFileKind(kind)) {
        const CDFileExp& record = entries[index].m_file;
        NameColumns(entries, static_cast<int>(index), out);
        out.size = record.GetSizeText();
        out.date = record.GetDateText();
        out.attributes = record.GetAttrText();
        // Only encodings other than CP932 are named, in brackets after the attributes.
        if (record.GetTextEncoding() != text::EJapaneseEncoding::kCp932) {
            out.attributes += " [";
            out.attributes += std::string(text::EncodingName(record.GetTextEncoding())).c_str();
            out.attributes += "]";
        }
    } else if (kind == kEntryLine) {
        const CListEntry& line = entries[index];
        const int file = entries.FindOwnerFile(static_cast<int>(index));
        // Unlike FormatLineRow, a line without a file still gets its position and text; just the
        // name and path stay empty.
        if (file >= 0) {
            NameColumns(entries, file, out);
        }
        AppendPosition(line, dispNum, out.position);
        out.position += ':';
        if (dispDoc) {
            out.text = line.m_text;
        }
    }
    return out;
}
