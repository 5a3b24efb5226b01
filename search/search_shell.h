// CSearchShell: the application-shell routines the search run relies on,
// without any user-interface toolkit: the searching flag, the message
// routines (ShowMessage, MessageBoxId, RunMessage), the status panes and
// the message pump. The toolkit side plugs in through IShellUi: the GUI
// shows real message boxes and takes window events; the command-line tool
// writes to stderr and watches its interrupt flag.
#pragma once

#include <atomic>

#include "results/find_log_report.h"
#include "text/dstring.h"

class CFindLog;

// Status bar panes.
enum : int {
    kPaneText = 0,  // prompts, progress, the summary
    kPanePaths = 1,
    kPaneFiles = 2,
    kPaneLines = 3,
    kPaneSearched = 4,
    kPaneKeyword = 5,  // the keyword, or the file types without keyword
};

class IShellUi {
public:
    virtual ~IShellUi() = default;
    // Shows `text` in a box of `style` and returns the answer. `logged`
    // tells that the same text also went into the search log.
    virtual int MessageBox(const CDString& text, unsigned style, bool logged) = 0;
    virtual void MessageBeep() = 0;
    // A null text clears panes 1 to 5.
    virtual void SetStatusText(const char* text, int pane) = 0;
    // False when no status pane is shown (the command line): the run then
    // formats no progress text for them, and only the text pane's calls
    // tell that it moved on.
    virtual bool ShowsStatus() const { return true; }
    // Takes pending user-interface events; a stop request (Esc, the stop
    // command, an interrupt) calls CSearchShell::StopSearch.
    virtual void ProcessEvents() = 0;
};

class CSearchShell : public IRunMessageSink {
public:
    explicit CSearchShell(IShellUi& ui) : m_ui(ui) {}

    // The search log of the current result list; messages are logged there.
    void SetLog(CFindLog* log) { m_log = log; }

    // The search is pending or running. Cleared by a stop request, by a
    // walk that stops and by the end of the search. The flag is atomic and
    // lock-free, so a signal handler or another thread may call StopSearch.
    bool IsSearching() const { return m_fSearching.load(std::memory_order_relaxed); }
    void StartSearch() { m_fSearching.store(true, std::memory_order_relaxed); }
    void StopSearch() { m_fSearching.store(false, std::memory_order_relaxed); }

    // No message boxes while a search runs (the setting fNoErrDsp).
    void SetNoErrorBoxes(bool on) { m_fNoErrDsp = on; }

    // Loads string `id`; logs it as a line when `log`; when `show`, beeps
    // first if asked and returns the box's answer, else returns kIdOk.
    int ShowMessage(unsigned id, unsigned style, bool beep, bool show, bool log);
    // The same for a text already built (a message with a name after it).
    int ShowText(const CDString& text, unsigned style, bool beep, bool show, bool log);
    int MessageBoxId(unsigned id, unsigned style);
    // During a search: always logged, shown unless no error boxes are
    // wanted. Outside a search: shown, not logged.
    int RunMessage(unsigned id, unsigned style, bool beep) override;
    int RunNotice(unsigned id, const CDString& detail, unsigned style) override;
    int RunText(const CDString& text, unsigned style, bool beep);

    void SetStatusText(const char* text, int pane) { m_ui.SetStatusText(text, pane); }
    bool ShowsStatus() const { return m_ui.ShowsStatus(); }
    void Beep() { m_ui.MessageBeep(); }

    // True when the run must stop: lets the user interface take its
    // events unless the search was already stopped.
    bool PumpMessages() override;

private:
    IShellUi& m_ui;
    CFindLog* m_log = nullptr;
    std::atomic<bool> m_fSearching{false};
    static_assert(std::atomic<bool>::is_always_lock_free);
    bool m_fNoErrDsp = true;
};
