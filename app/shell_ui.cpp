/*
 * Keeps the window alive from inside the search, on the same thread: the search calls
 * ProcessEvents over and over, which shows the kept status texts and then lets Qt deliver input
 * and repaints. An Esc press arrives in the event filter during such a call and asks the shell to
 * stop.
 */
#include "app/shell_ui.h"

#include <QApplication>
#include <QKeyEvent>

#include "app/main_frame.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

void CQtShellUi::WatchEscape(bool on) {
    if (on) {
        qApp->installEventFilter(this);
        // An invalid timer counts as expired, so the next ProcessEvents shows texts and takes
        // events without waiting.
        m_sincePump.invalidate();
        m_sinceStatus.invalidate();
    } else {
        qApp->removeEventFilter(this);
    }
}

int CQtShellUi::MessageBox(const CDString& text, unsigned style, bool) {
    return ShowStyledMessage(m_frame, ToQString(text), style);
}

void CQtShellUi::MessageBeep() { QApplication::beep(); }

void CQtShellUi::SetStatusText(const char* text, int pane) {
    if (!m_frame || pane < 0 || pane >= static_cast<int>(m_pending.size())) {
        return;
    }
    // A null text empties the counter panes. Their kept texts go too, or the next flush would
    // bring the old counts back.
    if (!text) {
        for (size_t i = kPanePaths; i < m_pending.size(); ++i) {
            m_pending[i].reset();
        }
        m_frame->ClearCounterPanes();
        return;
    }
    if (m_shell && m_shell->IsSearching()) {
        m_pending[static_cast<size_t>(pane)] = text;
        return;
    }
    // A text kept earlier for this pane would otherwise replace the newer one at the next flush.
    m_pending[static_cast<size_t>(pane)].reset();
    m_frame->SetStatusText(ToQString(text), pane);
}

void CQtShellUi::FlushStatusTexts() {
    m_sinceStatus.start();
    // A notice holds pane 0 while the search runs; its summary shows at once.
    const bool noticeShown =
        m_shell && m_shell->IsSearching() && m_sinceNotice.isValid() && m_sinceNotice.elapsed() < kNoticeMs;
    // Starting at 1 leaves the text for pane 0 kept, not dropped: a flush 3900 ms after the notice
    // passes it over, one at 4000 ms shows it.
    for (size_t pane = noticeShown ? 1 : 0; pane < m_pending.size(); ++pane) {
        if (m_pending[pane] && m_frame) {
            m_frame->SetStatusText(ToQString(*m_pending[pane]), static_cast<int>(pane));
        }
        m_pending[pane].reset();
    }
}

void CQtShellUi::ShowNotice(const QString& text) {
    m_sinceNotice.start();
    if (m_frame) {
        m_frame->SetStatusText(text, kPaneText);
    }
}

void CQtShellUi::ProcessEvents() {
    if (m_sincePump.isValid() && m_sincePump.elapsed() < kPumpIntervalMs) {
        return;
    }
    if (!m_sinceStatus.isValid() || m_sinceStatus.elapsed() >= kStatusIntervalMs) {
        FlushStatusTexts();
    }
    QCoreApplication::processEvents();
    // Restarted after the events are handled, so the interval is time left to the search, however
    // long the handling took.
    m_sincePump.start();
}

bool CQtShellUi::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the application and sees events of objects that are not widgets; the cast
    // gives null for those.
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_shell &&
        m_shell->IsSearching() && widget && widget->window() == m_frame && !QApplication::activePopupWidget() &&
        !QApplication::activeModalWidget()) {
        m_shell->StopSearch();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
