#include "app/drop_combo.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

CDropCombo::CDropCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The default completer completes inline and makes Enter take the
    // entry that matches the text without regard to case.
    setCompleter(nullptr);
}

void CDropCombo::DropAsFilled() {
    m_filled = true;
    showPopup();
    m_filled = false;
}

void CDropCombo::showPopup() {
    if (m_beforeDrop && !m_filled) {
        m_beforeDrop();
    }
    QComboBox::showPopup();
}

void CDropCombo::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!(event->modifiers() & ~Qt::KeypadModifier)) {
            showPopup();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // To the dialog, whose default button confirms the text as shown.
        event->ignore();
        return;
    default:
        break;
    }
    QComboBox::keyPressEvent(event);
}

void CDropCombo::wheelEvent(QWheelEvent* event) { event->ignore(); }
