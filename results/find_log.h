// CFindLog: the search log, a short text record of the last search.
//
// The text holds, in order: a two-line header written when a search starts
// (keyword, file types, area), one line per message reported while the
// search ran (each with a leading blank) and a summary line when it ends.
// Every line ends in CR LF. The log travels with the results: tag files
// store it and the text output writes it above the hit lines.
#pragma once

#include "text/dstring.h"

class CSerialReader;
class CSerialWriter;

class CFindLog {
public:
    void ClearLog() { m_strLog.Empty(); }
    // Appends one blank first when `leadingBlank` is set, then the text.
    void AppendLog(const char* text, bool leadingBlank);
    // AppendLog, then CR LF.
    void AppendLogLine(const char* text, bool leadingBlank);

    const CDString& Text() const { return m_strLog; }
    // The text as edited in the log dialog (its OK button).
    void SetText(const CDString& text) { m_strLog = text; }

    // The archive string form of the text (the tag file's log field).
    void Store(CSerialWriter& out) const;
    void Load(CSerialReader& in);

private:
    CDString m_strLog;
};

// The header of a new search: "[KeyWord] k [FileType] t" CR LF, then
// "[Paths]   d" (with subdirectories) or "[Path]    d" (without), no line
// end; the caller appends it as a line.
CDString FindLogHeader(const char* keyword, const char* typeList, const char* areaDir, bool subDirs);

// String ids of the summary's status words.
enum : unsigned {
    kMsgInterrupted = 638,  // "処理は中断されました"
    kMsgSearchDone = 647,   // "検索終了"
    kMsgNotFound = 662,     // "見つかりませんでした"
};

// The run's end state as the summary reports it.
enum class FindOutcome { Stopped, Finished };

// The summary text without leading blank or line end: the status word
// (638 stopped; otherwise 647 when anything was counted, else 662), ": ",
// then "%d paths - %d files - %d lines Found".
CDString FindLogSummary(FindOutcome outcome, uint32_t paths, uint32_t files, uint32_t lines);
