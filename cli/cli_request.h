// Turns the command line into the search condition, as the search dialog's
// OK would: texts converted from UTF-8 to CP932, the area made absolute
// (with a trailing '/') and checked, the file conditions' date texts read,
// the search method chosen, then the session's Confirm (the keyword
// compiled when it is an expression, the histories pushed).
#pragma once

#include <ctime>
#include <string>

#include "cli_options.h"
#include "engine/search_method.h"
#include "search/search_session.h"
#include "settings/program_settings.h"

// What the run takes from the command line beyond the search condition.
struct CliRequest {
    std::uint32_t kindMask = 0;
    std::time_t dateFrom = 0;
    std::time_t dateTo = 0;
    CMethodAttributes method;
    CDString workDir;  // extracted archive members go below it (no trailing '/')
};

// The search dialog's choices that the desktop program keeps in the
// settings file: subdirectories, archives, expression and the selected
// search method. A run of pelmor-cli sets them for itself (the search and
// its tag file take them); they are put back when this object goes, before
// the settings are written, so the command line never changes them. The
// histories of keywords, file types and areas keep what the run pushed.
class CDesktopChoicesKeeper {
public:
    explicit CDesktopChoicesKeeper(CFindCondition& condition);
    ~CDesktopChoicesKeeper();
    CDesktopChoicesKeeper(const CDesktopChoicesKeeper&) = delete;
    CDesktopChoicesKeeper& operator=(const CDesktopChoicesKeeper&) = delete;

private:
    CFindCondition& m_condition;
    int m_fSubDir;
    int m_fArc;
    int m_fMetaChars;
    int m_iMethod;
    int m_selectedMethod;
};

// Fills `settings.m_condition` and `request` and confirms the condition
// through `session`. False with a message (UTF-8) when the command line
// names something unusable. A narrowing search has no area: its area is
// the narrowing pseudo-area.
bool PrepareRequest(const CliOptions& options, CProgramSettings& settings, CSearchSession& session,
                    CliRequest& request, std::string& error, bool narrowing = false);

// The one-run options (--kinds, --date-from/--date-to, --max-lines,
// --read-size, the chosen method) put into the session's plan. Without
// --max-lines there is no line limit.
void ApplyRequest(const CliOptions& options, const CliRequest& request, CSearchPlan& plan);
