/*
 * Builds the complete output in memory and hands it to the atomic save in one piece, so the
 * formatting code has no file errors to handle. The log, the line rows and, on request, the counts
 * are appended to one string in that order. A list without a line row leaves the string empty,
 * which the file writer, after a successful save, takes as its nothing-to-write case.
 */
#include "results/text_output.h"

#include <string>
#include <utility>

#include "platform/atomic_save.h"
#include "results/list_entry_array.h"
#include "results/list_entry_format.h"

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr size_t kSeparatorLength = 63;

bool HasLineRow(const CListEntryArray& entries, const std::vector<uint32_t>& rows) {
    for (uint32_t row : rows) {
        if (entries.GetEntryKind(row) == kEntryLine) {
            return true;
        }
    }
    return false;
}

// "     2件  /doc/a.txt" for each file whose line rows are shown.
void AppendCounts(const CListEntryArray& entries, const std::vector<uint32_t>& rows, std::string& out) {
    out.append(kSeparatorLength, '-');
    out += kLineEnd;
    // The file of every entry, in one pass (kNone before the first file).
    constexpr uint32_t kNone = UINT32_MAX;
    std::vector<uint32_t> owner(entries.GetCount(), kNone);
    for (uint32_t i = 0, file = kNone; i < entries.GetCount(); ++i) {
        const CDFileExp& entry = entries[i].m_file;
        if (entry.GetPath().IsEmpty()) {
            // A line entry has no path of its own and belongs to the last file before it. Entries
            // must therefore stand in list order, as they do in the array.
            owner[i] = file;  // a line
        } else {
            file = entry.HasFileName() ? i : kNone;  // a file, or a path
        }
    }
    std::vector<uint32_t> files;
    std::vector<uint32_t> counts;
    for (uint32_t row : rows) {
        const uint32_t file = row < owner.size() ? owner[row] : kNone;
        // File and path rows keep kNone in owner, so they add nothing to a count; a row beyond the
        // array is skipped too.
        if (file == kNone) continue;
        // The comparison looks at the last file alone, so a file's rows must stand together:
        // owners 3, 3, 7 give the counts 2 and 1, but 3, 7, 3 would list file 3 twice.
        if (files.empty() || files.back() != file) {
            files.push_back(file);
            counts.push_back(0);
        }
        ++counts.back();
    }
    CDString name;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!FormatFileRow(entries, files[i], name)) continue;
        const std::string count = std::to_string(counts[i]);
        // The test keeps the unsigned subtraction from wrapping: "12" gets four blanks, a count of
        // seven digits gets none.
        out.append(count.size() < 6 ? 6 - count.size() : 0, ' ');
        out += count;
        out += "\x8c\x8f  ";  // 件
        out.append(name.View());
        out += kLineEnd;
    }
}

}  // namespace

void WriteTextOutput(const CListEntryArray& entries, const std::vector<uint32_t>& rows, const CDString& log,
                     int dispNum, std::string& out, bool withCounts) {
    if (!HasLineRow(entries, rows)) {
        return;
    }
    out.append(log.View());
    out.append(kSeparatorLength, '-');
    out += kLineEnd;
    CDString line;
    for (uint32_t row : rows) {
        if (FormatLineRow(entries, row, dispNum, line)) {
            out.append(line.View());
            out += kLineEnd;
        }
    }
    if (withCounts) AppendCounts(entries, rows, out);
}

unsigned WriteTextOutputFile(const std::string& path, const CListEntryArray& entries, const std::vector<uint32_t>& rows,
                             const CDString& log, int dispNum, std::string* reason, bool withCounts) {
    std::string text;
    WriteTextOutput(entries, rows, log, dispNum, text, withCounts);
    // With nothing to write the file is still replaced, by an empty one.
    platform::SaveResult result = platform::SaveWholeFile(path, text);
    if (reason != nullptr) {
        *reason = std::move(result.reason);
    }
    switch (result.status) {
    case platform::SaveResult::Status::kSaved:
        // An empty text means that no line row was found, because one such row already brings in
        // the separator.
        return text.empty() ? unsigned{kMsgTextOutputNothing} : 0u;
    case platform::SaveResult::Status::kNotWritten:
        return kMsgTextOutputWrite;
    case platform::SaveResult::Status::kRefused:
    case platform::SaveResult::Status::kNotCreated:
        break;
    }
    return kMsgTextOutputOpen;
}

std::string TextOutputPath(const std::string& profileDir) {
    std::string path = profileDir;
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path + kTextOutputFileName;
}
