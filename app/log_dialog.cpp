/*
 * Shows the log in a text box and writes the edited text back only on OK. The line ends are
 * converted both ways: CR LF becomes LF when the dialog opens, and accept() restores CR LF before
 * it stores the text. Cancel goes to reject(), which leaves the log alone.
 */
#include "app/log_dialog.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "results/find_log.h"
#include "widgets/qt_text.h"

CFindLogDlg::CFindLogDlg(CFindLog& log, QWidget* parent)
    : QDialog(parent), m_log(log), m_edit(new QPlainTextEdit(this)) {
    setWindowTitle(QStringLiteral("検索ログ"));
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The log's lines end in CR LF; the box works with LF alone.
    m_edit->setPlainText(ToQString(log.Text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CFindLogDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CFindLogDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit, 1);
    layout->addWidget(buttons);
    resize(520, 300);
}

void CFindLogDlg::accept() {
    QString text = m_edit->toPlainText();
    // toPlainText() separates lines with LF alone, so this cannot double a CR.
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // A character with no CP932 form does not survive this conversion unchanged.
    m_log.SetText(ToCp932Lossy(text));
    QDialog::accept();
}

bool RunLogDialog(CFindLog& log, QWidget* parent) {
    CFindLogDlg dialog(log, parent);
    return dialog.exec() == QDialog::Accepted;
}
