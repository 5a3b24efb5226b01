// The way from the Zelk command to a run, with a stand-in for the search
// session: the confirmed dialog prepares the run, the run itself starts at
// the next idle moment and keeps the window live through the message
// pump; while it runs the window refuses to close and the commands follow
// the searching state; Esc ends it. A cancelled dialog starts nothing.
#include <QAction>
#include <QLineEdit>
#include <QComboBox>
#include <QTest>
#include <QTimer>

#include "app/command_ids.h"
#include "app/find_dlg.h"
#include "app/main_frame.h"
#include "app/pelmor_app.h"
#include "app/profile_settings.h"
#include "app/search_runner.h"
#include "support/gui_support.h"

namespace {

// Runs until stopped, taking events the way the search run does; at its
// start it tries to close the window and then presses Esc.
class CStandInRunner : public ISearchRunner {
public:
    explicit CStandInRunner(CPelMorApp& app) : m_app(app) {}

    bool Prepare() override {
        keyword = m_app.Settings().m_condition.m_strKeyword.ToStdString();
        return true;
    }
    void Run() override {
        ++runs;
        QTimer::singleShot(0, [this] {
            zelkEnabled = m_app.Frame().Action(kCmdZelk)->isEnabled();
            stopEnabled = m_app.Frame().Action(kCmdStop)->isEnabled();
            closed = m_app.Frame().close();
            QTest::keyClick(&m_app.Frame(), Qt::Key_Escape);
        });
        while (!m_app.Shell().PumpMessages()) {
        }
    }

    std::string keyword;
    int runs = 0;
    bool zelkEnabled = true;
    bool stopEnabled = false;
    bool closed = true;

private:
    CPelMorApp& m_app;
};

}  // namespace

class SearchStartTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetProfileFolder(); }

    void zelkRunsAtIdleUntilEsc() {
        CPelMorApp app;
        QVERIFY(app.Start({}));
        QVERIFY(QTest::qWaitForWindowActive(&app.Frame()));
        CStandInRunner runner(app);
        app.SetSearchRunner(&runner);
        CDialogDriver<CFindDlg> user([](CFindDlg& dialog) {
            dialog.findChild<QComboBox*>(QStringLiteral("keyword"))->setEditText(QStringLiteral("abc"));
        });
        QTest::keyClick(&app.Frame(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(user.Done());
        QCOMPARE(runner.keyword, std::string("abc"));
        QVERIFY(app.Shell().IsSearching());
        QCOMPARE(runner.runs, 0);  // not before the next idle moment

        QTRY_COMPARE(runner.runs, 1);
        QTRY_VERIFY(!app.Shell().IsSearching());
        QVERIFY(!runner.zelkEnabled);
        QVERIFY(runner.stopEnabled);
        QVERIFY(!runner.closed);
        QVERIFY(app.Frame().isVisible());
        QVERIFY(app.Frame().Action(kCmdZelk)->isEnabled());
        QVERIFY(!app.Frame().Action(kCmdStop)->isEnabled());
    }

    void cancelledDialogStartsNothing() {
        CPelMorApp app;
        QVERIFY(app.Start({}));
        CStandInRunner runner(app);
        app.SetSearchRunner(&runner);
        QTimer::singleShot(50, [] {
            if (auto* dialog = qobject_cast<CFindDlg*>(QApplication::activeModalWidget())) {
                dialog->reject();
            }
        });
        app.Frame().Action(kCmdZelk)->trigger();
        QVERIFY(runner.keyword.empty());
        QVERIFY(!app.Shell().IsSearching());
        QTest::qWait(20);
        QCOMPARE(runner.runs, 0);
    }
};

QTEST_MAIN(SearchStartTest)
#include "search_start_test.moc"
