// The Qt side of the core's shell routines (CSearchShell): message boxes
// over the main window, the system beep, the status bar panes, and the
// message pump of a running search, which lets Qt handle pending events
// at most every few milliseconds and turns Esc into a stop request.
#pragma once

#include <QElapsedTimer>
#include <QObject>

#include "search/search_shell.h"

class CMainFrame;

class CQtShellUi final : public QObject, public IShellUi {
public:
    // Events are taken at most this often while a search runs.
    static constexpr qint64 kPumpIntervalMs = 5;

    void SetShell(CSearchShell& shell) { m_shell = &shell; }
    void SetFrame(CMainFrame* frame) { m_frame = frame; }

    // While a search runs, Esc anywhere in the program stops it.
    void WatchEscape(bool on);

    int MessageBox(const CDString& text, unsigned style, bool logged) override;
    void MessageBeep() override;
    void SetStatusText(const char* text, int pane) override;
    void ProcessEvents() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CSearchShell* m_shell = nullptr;
    CMainFrame* m_frame = nullptr;
    QElapsedTimer m_sincePump;
};
