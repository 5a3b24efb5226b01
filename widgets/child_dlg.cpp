/*
 * Lets a page start without a parent and later be laid into a placeholder of its host. The page's
 * buttons look for the dialog only when clicked, by walking up from m_pHost, so a host given to
 * Place takes effect for buttons made earlier.
 */
#include "widgets/child_dlg.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The search includes `widget` itself, so a host may be the dialog or a page nested anywhere
// inside it.
QDialog* DialogOf(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(w)) {
            return dialog;
        }
    }
    return nullptr;
}

}  // namespace

CChildDlg::CChildDlg(int templateId, QWidget* host) : QWidget(nullptr), m_nTemplate(templateId), m_pHost(host) {}

void CChildDlg::Place(QWidget* placeholder, QWidget* newHost) {
    if (newHost) {
        m_pHost = newHost;
    }
    auto* layout = placeholder->layout();
    // An existing layout is reused with its margins; a new one gets none, so the page reaches the
    // placeholder's edges.
    if (!layout) {
        layout = new QVBoxLayout(placeholder);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    setParent(placeholder);
    layout->addWidget(this);
    if (m_ok) {
        // Made default again now that it is in the dialog, so the dialog
        // keeps it as its default when the focus passes other buttons.
        m_ok->setDefault(false);
        m_ok->setDefault(true);
    }
    show();
}

QWidget* CChildDlg::FirstControl() const {
    // The focus chain is a ring through the whole window, so the walk ends on returning to the
    // page or on leaving its descendants.
    for (QWidget* w = nextInFocusChain(); w && w != this && isAncestorOf(w); w = w->nextInFocusChain()) {
        // isVisibleTo ignores whether the page itself is shown yet, so this also works before the
        // page appears.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this)) {
            return w;
        }
    }
    return nullptr;
}

QPushButton* CChildDlg::MakeOkButton() {
    auto* button = new QPushButton(QStringLiteral("OK"), this);
    button->setObjectName(QStringLiteral("ok"));
    button->setDefault(true);
    m_ok = button;
    connect(button, &QPushButton::clicked, this, [this] {
        if (QDialog* dialog = DialogOf(m_pHost)) {
            dialog->accept();
        }
    });
    return button;
}

QPushButton* CChildDlg::MakeCancelButton() {
    auto* button = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ"), this);
    button->setObjectName(QStringLiteral("cancel"));
    // Buttons in a dialog are auto-default unless told otherwise, and this one would take over
    // Enter on getting the focus.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this] {
        if (QDialog* dialog = DialogOf(m_pHost)) {
            dialog->reject();
        }
    });
    return button;
}
