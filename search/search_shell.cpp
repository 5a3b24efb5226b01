/*
 * Sends messages to the search log and the user interface, and lets a running search take events.
 * ShowMessage, RunMessage and RunText all end in ShowText, which logs before it opens a box;
 * RunNotice takes its own path.
 */
#include "search/search_shell.h"

#include "results/find_log.h"

int CSearchShell::ShowMessage(unsigned id, unsigned style, bool beep, bool show, bool log) {
    CDString text;
    text.LoadString(id);
    return ShowText(text, style, beep, show, log);
}

int CSearchShell::ShowText(const CDString& text, unsigned style, bool beep, bool show, bool log) {
    if (log && m_log) {
        m_log->AppendLogLine(text, true);
    }
    if (!show) {
        return kIdOk;
    }
    if (beep) {
        m_ui.MessageBeep();
    }
    return m_ui.MessageBox(text, style, log);
}

int CSearchShell::MessageBoxId(unsigned id, unsigned style) { return ShowMessage(id, style, false, true, false); }

int CSearchShell::RunMessage(unsigned id, unsigned style, bool beep) {
    CDString text;
    text.LoadString(id);
    return RunText(text, style, beep);
}

int CSearchShell::RunNotice(unsigned id, const CDString& detail, unsigned style) {
    CDString text;
    text.LoadString(id);
    const bool logged = IsSearching() && m_log;
    if (logged) {
        m_log->AppendLogLine(text, true);
    }
    // Added after logging, so the log line lacks the detail. This box also appears when
    // m_fNoErrDsp is set.
    text += detail;
    m_ui.MessageBeep();
    return m_ui.MessageBox(text, style, logged);
}

int CSearchShell::RunText(const CDString& text, unsigned style, bool beep) {
    if (IsSearching()) {
        return ShowText(text, style, beep, !m_fNoErrDsp, true);
    }
    return ShowText(text, style, beep, true, false);
}

bool CSearchShell::PumpMessages() {
    if (!IsSearching()) {
        return true;
    }
    m_ui.ProcessEvents();
    // Read again because the events just taken may have called StopSearch.
    return !IsSearching();
}
