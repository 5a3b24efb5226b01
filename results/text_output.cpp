#include "results/text_output.h"

#include "platform/file_io.h"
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
                             const std::vector<uint32_t>& rows, const CDString& log, int dispNum) {
    platform::File file;
    if (!file.OpenWrite(path)) {
        return kMsgTextOutputOpen;
    }
    std::string text;
    WriteTextOutput(entries, rows, log, dispNum, text);
    if (text.empty()) {
        return kMsgTextOutputNothing;
    }
    if (!file.Write(text.data(), text.size())) {
        return kMsgTextOutputWrite;
    }
    file.Close();
    return 0;
}

std::string TextOutputPath(const std::string& profileDir) {
    std::string path = profileDir;
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path + kTextOutputFileName;
}
