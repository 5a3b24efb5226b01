/*
 * Notes an Esc press during long work by filtering the application's events. Pressed pumps the
 * event queue at intervals; the pump runs eventFilter, which sets the flag that Pressed returns.
 */
#include "app/esc_watch.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

constexpr qint64 kEventIntervalMs = 30;

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

}  // namespace

CEscWatch::CEscWatch() { QCoreApplication::instance()->installEventFilter(this); }

CEscWatch::~CEscWatch() { QCoreApplication::instance()->removeEventFilter(this); }

bool CEscWatch::Pressed() {
    // After a pump, calls at 10 and 20 ms only return the flag; one at 30 ms pumps again.
    // m_started covers the first call, when the timer has no valid start.
    if (!m_pressed && (!m_started || m_sinceEvents.elapsed() >= kEventIntervalMs)) {
        m_started = true;
        QCoreApplication::processEvents();
        m_sinceEvents.start();
    }
    return m_pressed;
}

bool CEscWatch::eventFilter(QObject*, QEvent* event) {
    if (!IsUserInput(event->type())) {
        return false;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_pressed = true;
    }
    // Returning true consumes the event, Esc included, so it reaches no widget.
    return true;
}
