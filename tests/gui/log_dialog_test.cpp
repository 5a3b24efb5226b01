// The search log dialog: the log's text in an editable box; OK keeps the
// edits as the log, Cancel keeps the old text.
#include <QApplication>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/log_dialog.h"
#include "results/find_log.h"
#include "widgets/qt_text.h"

namespace {

// The log as a search writes it: CP932 lines ending in CR LF.
CFindLog SampleLog() {
    CFindLog log;
    log.AppendLogLine(ToCp932Lossy(QStringLiteral("[KeyWord] 検索 [FileType] *.txt")), false);
    log.AppendLogLine(ToCp932Lossy(QStringLiteral("[Path]    /home/user/文書/")), false);
    return log;
}

// Edits the open log dialog: a line added at the end, then `button`.
void EditAndClose(const QString& button) {
    QTimer::singleShot(0, [button] {
        auto* dialog = qobject_cast<CFindLogDlg*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("検索ログ"));
        QCOMPARE(dialog->Edit()->toPlainText(),
                 QStringLiteral("[KeyWord] 検索 [FileType] *.txt\n[Path]    /home/user/文書/\n"));
        dialog->Edit()->moveCursor(QTextCursor::End);
        QInputMethodEvent typed;  // Japanese comes in through the input method
        typed.setCommitString(QStringLiteral("メモ"));
        QCoreApplication::sendEvent(dialog->Edit(), &typed);
        for (QPushButton* candidate : dialog->findChildren<QPushButton*>()) {
            if (candidate->text() == button) {
                QTest::mouseClick(candidate, Qt::LeftButton);
                return;
            }
        }
        QFAIL("no such button");
    });
}

}  // namespace

class LogDialogTest : public QObject {
    Q_OBJECT
private slots:
    void okKeepsTheEdits() {
        CFindLog log = SampleLog();
        EditAndClose(QStringLiteral("OK"));
        QVERIFY(RunLogDialog(log, nullptr));
        QCOMPARE(ToQString(log.Text()),
                 QStringLiteral("[KeyWord] 検索 [FileType] *.txt\r\n[Path]    /home/user/文書/\r\nメモ"));
    }

    void cancelKeepsTheOldText() {
        CFindLog log = SampleLog();
        const std::string before = log.Text().ToStdString();
        EditAndClose(QStringLiteral("ｷｬﾝｾﾙ"));
        QVERIFY(!RunLogDialog(log, nullptr));
        QCOMPARE(log.Text().ToStdString(), before);
    }
};

QTEST_MAIN(LogDialogTest)
#include "log_dialog_test.moc"
