// The Qt side of the core's shell routines (CSearchShell): message boxes
// over the main window, the system beep, the status bar panes, and the
// message pump of a running search, which lets Qt handle pending events
// at most every few milliseconds and turns Esc into a stop request.
//
// While a search runs, status texts are kept and shown at most every
// kStatusIntervalMs, when the pump lets events through (the panes could
// not be repainted sooner anyway): the walk names every file it searches,
// faster than anyone can read, and only the last name before each showing
// is ever seen.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <array>
#include <optional>
#include <string>

#include "search/search_shell.h"

class CMainFrame;

class CQtShellUi final : public QObject, public IShellUi {
public:
    // Events are taken at most this often while a search runs.
    static constexpr qint64 kPumpIntervalMs = 5;
    // Status texts kept during a search are shown at most this often.
    static constexpr qint64 kStatusIntervalMs = 100;

    void SetShell(CSearchShell& shell) { m_shell = &shell; }
    void SetFrame(CMainFrame* frame) { m_frame = frame; }

    // While a search runs, Esc in the main window stops it; in an open
    // menu, pop-up or dialog it closes that as usual.
    void WatchEscape(bool on);

    int MessageBox(const CDString& text, unsigned style, bool logged) override;
    void MessageBeep() override;
    void SetStatusText(const char* text, int pane) override;
    void ProcessEvents() override;

    // Shows the status texts kept during a search.
    void FlushStatusTexts();
    // Shows `text` in pane 0; while a search runs its own texts for pane 0
    // wait kNoticeMs, so that the notice can be read.
    void ShowNotice(const QString& text);
    static constexpr qint64 kNoticeMs = 4000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CSearchShell* m_shell = nullptr;
    CMainFrame* m_frame = nullptr;
    QElapsedTimer m_sincePump;
    QElapsedTimer m_sinceStatus;
    QElapsedTimer m_sinceNotice;
    // Per pane: the text kept to be shown, if any (CP932).
    std::array<std::optional<std::string>, 6> m_pending;
};
