#include "results/text_output.h"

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

}  // namespace

void WriteTextOutput(const CListEntryArray& entries, const std::vector<uint32_t>& rows,
                     const CDString& log, int dispNum, std::string& out) {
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
}

unsigned WriteTextOutputFile(const std::string& path, const CListEntryArray& entries,
                             const std::vector<uint32_t>& rows, const CDString& log, int dispNum,
                             std::string* reason) {
    std::string text;
    WriteTextOutput(entries, rows, log, dispNum, text);
    // With nothing to write the file is still replaced, by an empty one.
    platform::SaveResult result = platform::SaveWholeFile(path, text);
    if (reason != nullptr) {
        *reason = std::move(result.reason);
    }
    switch (result.status) {
    case platform::SaveResult::Status::kSaved:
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
