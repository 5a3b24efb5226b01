// The way from the Zelk command to a run over a real tree: the confirmed
// dialog prepares the run, which starts only at the next idle moment and
// keeps the window live through the message pump; while it runs the
// window refuses to close (quietly) and the commands follow the searching
// state; Esc or the stop command ends it with the interrupted summary. A
// cancelled dialog starts nothing.
#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/command_ids.h"
#include "app/find_dlg.h"
#include "app/find_list.h"
#include "app/main_frame.h"
#include "app/pelmor_app.h"
#include "app/pelmor_doc.h"
#include "results/list_entry_store.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"
#include "support/window_search.h"
#include "widgets/qt_text.h"

namespace {

// Enough files and hit lines that a run takes far longer than one pass of
// the pump, however many threads read the files: every file holds the
// keyword on many lines, so rows appear at once and listing them takes time.
constexpr int kFolders = 20;
constexpr int kFilesPerFolder = 200;
constexpr int kHitLinesPerFile = 40;

void WriteManyFiles(const TempDir& tree) {
    std::string text = Cp932("一行目\r\n");
    for (int line = 0; line < kHitLinesPerFile; ++line) {
        text += Cp932("検索する行\r\n");
    }
    for (int folder = 0; folder < kFolders; ++folder) {
        for (int file = 0; file < kFilesPerFolder; ++file) {
            tree.WriteFile("d" + std::to_string(folder) + "/f" + std::to_string(file) + ".txt", text);
        }
    }
}

}  // namespace

class SearchStartTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetProfileFolder(); }

    void runStopsOnRequest_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc") << true;
        QTest::newRow("stop command") << false;
    }
    void runStopsOnRequest() {
        QFETCH(bool, escape);
        TempDir tree;
        WriteManyFiles(tree);
        CPelMorApp app;
        QVERIFY(app.Start({}));
        QVERIFY(QTest::qWaitForWindowActive(&app.Frame()));
        CBoxAnswerer boxes;

        // While the run shows its first rows: what the window allows, then
        // the stop request.
        bool seenRunning = false;
        bool zelkEnabled = true;
        bool stopEnabled = false;
        bool closed = true;
        QTimer watch;
        watch.setInterval(1);
        connect(&watch, &QTimer::timeout, [&] {
            if (seenRunning || !app.Shell().IsSearching() || app.List().RowCount() == 0) {
                return;
            }
            seenRunning = true;
            zelkEnabled = app.Frame().Action(kCmdZelk)->isEnabled();
            stopEnabled = app.Frame().Action(kCmdStop)->isEnabled();
            closed = app.Frame().close();
            if (escape) {
                QTest::keyClick(&app.Frame(), Qt::Key_Escape);
            } else {
                app.Frame().Action(kCmdStop)->trigger();
            }
        });
        watch.start();
        QSignalSpy ended(&app, &CPelMorApp::searchEnded);
        QVERIFY(StartSearchFromWindow(app, {QStringLiteral("検索"), QStringLiteral("*.txt"), tree.Path()}));
        // Prepared, but nothing runs before the next idle moment.
        QVERIFY(app.Shell().IsSearching());
        QCOMPARE(app.Document().Store().FilesSearched(), 0u);
        QVERIFY(ended.isEmpty());
        QVERIFY(ended.wait(60000));

        QVERIFY(seenRunning);
        QVERIFY(!zelkEnabled);
        QVERIFY(stopEnabled);
        QVERIFY(!closed);
        QVERIFY(boxes.Texts().isEmpty());
        QVERIFY(app.Frame().isVisible());
        QVERIFY(!app.Shell().IsSearching());
        QVERIFY(app.Frame().Action(kCmdZelk)->isEnabled());
        QVERIFY(!app.Frame().Action(kCmdStop)->isEnabled());

        // It stopped early, with the counts so far in the summary.
        const CListEntryStore& store = app.Document().Store();
        QVERIFY2(store.FilesSearched() < uint32_t(kFolders * kFilesPerFolder),
                 qPrintable(QString::number(store.FilesSearched())));
        const QString summary = app.Frame().StatusText(0);
        QVERIFY2(summary.startsWith(MessageText(638)), qPrintable(summary));
        QVERIFY(summary.endsWith(QStringLiteral("%1 lines Found").arg(store.Lines())));
        // The counters are shown as they were at the stop, not as at the
        // list's last follow.
        QCOMPARE(app.Frame().StatusText(2), QStringLiteral("%1").arg(store.Files(), 4));
        QCOMPARE(app.Frame().StatusText(3), QStringLiteral("%1").arg(store.Lines(), 5));
        QCOMPARE(app.Frame().StatusText(4), QStringLiteral("%1").arg(store.FilesSearched(), 6));
        QCOMPARE(app.Frame().StatusText(5), QStringLiteral("検索"));
        QVERIFY(ToQString(store.Log().Text()).contains(summary));
        // Closing works again.
        QVERIFY(app.Frame().close());
    }

    void cancelledDialogStartsNothing() {
        TempDir tree;
        tree.WriteFile("a.txt", Cp932("検索\r\n"));
        CPelMorApp app;
        QVERIFY(app.Start({}));
        QSignalSpy ended(&app, &CPelMorApp::searchEnded);
        QTimer::singleShot(50, [] {
            if (auto* dialog = qobject_cast<CFindDlg*>(QApplication::activeModalWidget())) {
                dialog->reject();
            }
        });
        app.Frame().Action(kCmdZelk)->trigger();
        QCOMPARE(ended.size(), 1);  // the end-of-search step runs all the same
        QVERIFY(!app.Shell().IsSearching());
        QTest::qWait(20);
        QCOMPARE(app.Document().Store().FilesSearched(), 0u);
        QCOMPARE(app.List().RowCount(), 0);
    }
};

QTEST_MAIN(SearchStartTest)
#include "search_start_test.moc"
