#include "app/shell_ui.h"

#include <QApplication>
#include <QKeyEvent>

#include "app/main_frame.h"
#include "app/message_box.h"
#include "app/qt_text.h"

void CQtShellUi::WatchEscape(bool on) {
    if (on) {
        qApp->installEventFilter(this);
        m_sincePump.invalidate();
    } else {
        qApp->removeEventFilter(this);
    }
}

int CQtShellUi::MessageBox(const CDString& text, unsigned style, bool) {
    return ShowStyledMessage(m_frame, ToQString(text), style);
}

void CQtShellUi::MessageBeep() { QApplication::beep(); }

void CQtShellUi::SetStatusText(const char* text, int pane) {
    if (!m_frame) {
        return;
    }
    if (!text) {
        m_frame->ClearCounterPanes();
        return;
    }
    m_frame->SetStatusText(ToQString(text), pane);
}

void CQtShellUi::ProcessEvents() {
    if (m_sincePump.isValid() && m_sincePump.elapsed() < kPumpIntervalMs) {
        return;
    }
    QCoreApplication::processEvents();
    m_sincePump.start();
}

bool CQtShellUi::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        m_shell && m_shell->IsSearching()) {
        m_shell->StopSearch();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
