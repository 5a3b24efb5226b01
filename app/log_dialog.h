// The search log dialog ("検索ログ"): the log of the last search in an
// editable text box. OK keeps the edited text as the log (it is then saved
// with the results and written by the text output); Cancel keeps the old
// text.
#pragma once

#include <QDialog>

class CFindLog;
class QPlainTextEdit;

class CFindLogDlg : public QDialog {
    Q_OBJECT
public:
    CFindLogDlg(CFindLog& log, QWidget* parent = nullptr);

    QPlainTextEdit* Edit() const { return m_edit; }

public slots:
    void accept() override;

private:
    CFindLog& m_log;
    QPlainTextEdit* m_edit;
};

// kCmdSearchLog: runs the dialog; true when it was closed with OK.
bool RunLogDialog(CFindLog& log, QWidget* parent);
