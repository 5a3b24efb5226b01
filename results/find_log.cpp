/*
 * Builds the log text piece by piece and formats the two texts that frame a run, the header and
 * the summary. Both come back without a line end, which AppendLogLine supplies.
 */
#include "results/find_log.h"

#include <cstdio>

#include "text/serial_archive.h"

void CFindLog::AppendLog(const char* text, bool leadingBlank) {
    if (leadingBlank) {
        m_strLog += ' ';
    }
    m_strLog += text;
}

void CFindLog::AppendLogLine(const char* text, bool leadingBlank) {
    AppendLog(text, leadingBlank);
    m_strLog += "\r\n";
}

void CFindLog::Store(CSerialWriter& out) const { m_strLog.Store(out); }

void CFindLog::Load(CSerialReader& in) { m_strLog.Load(in); }

CDString FindLogHeader(const char* keyword, const char* typeList, const char* areaDir, bool subDirs) {
    CDString header("[KeyWord] ");
    header += keyword;
    header += " [FileType] ";
    header += typeList;
    // Both labels are padded to ten characters, the width of "[KeyWord] ", so the folder lines up
    // under the keyword.
    header += subDirs ? "\r\n[Paths]   " : "\r\n[Path]    ";
    header += areaDir;
    return header;
}

CDString FindLogSummary(FindOutcome outcome, uint32_t paths, uint32_t files, uint32_t lines) {
    unsigned word = kMsgNotFound;
    // Stopping wins over the counts: an interrupted run with hits still reports 638, followed by
    // what it had found.
    if (outcome == FindOutcome::Stopped) {
        word = kMsgInterrupted;
    } else if (paths != 0 || files != 0 || lines != 0) {
        word = kMsgSearchDone;
    }
    CDString summary;
    summary.LoadString(word);
    char counts[96];
    std::snprintf(counts, sizeof counts, ": %d paths - %d files - %d lines Found", static_cast<int>(paths),
                  static_cast<int>(files), static_cast<int>(lines));
    summary += counts;
    return summary;
}
