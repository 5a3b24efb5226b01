// Searches from the window on a small Japanese tree: the hits appear in
// each display type as the list shows them; closing writes the automatic
// tag file and the next window shows the same rows; Enter on a line row
// opens its file with the desktop's opener (an archive member as its
// extracted file); the list's colour and log commands open their dialogs;
// dropped files are taken only while a search may start.
#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "app/colour_dialog.h"
#include "app/command_ids.h"
#include "app/find_list.h"
#include "app/log_dialog.h"
#include "app/main_frame.h"
#include "app/pelmor_app.h"
#include "app/pelmor_doc.h"
#include "app/profile_settings.h"
#include "results/list_entry_store.h"
#include "support/archive_fixtures.h"
#include "support/gui_support.h"
#include "support/recording_program.h"
#include "support/temp_dir.h"
#include "support/window_search.h"
#include "widgets/qt_text.h"

namespace {

// The tree searched for 検索 in *.txt with subdirectories: memo.txt and
// skip.dat are found by name only.
void WriteTree(const TempDir& tree) {
    tree.WriteFile("報告.txt", Cp932("今日の検索結果\r\nなし\r\n再検索します\r\n"));
    tree.WriteFile("memo.txt", "no hit\r\n");
    // Holds the keyword but does not match *.txt, so a row for it would mean the file type was
    // ignored.
    tree.WriteFile("skip.dat", Cp932("検索\r\n"));
    tree.WriteFile("sub/メモ.txt", Cp932("検索\r\n"));
}

int RowOf(const CFindList& list, const QString& startsWith) {
    const QStringList rows = ShownRows(list);
    for (int row = 0; row < rows.size(); ++row) {
        if (rows[row].startsWith(startsWith)) {
            return row;
        }
    }
    return -1;
}

// Opens the pop-up menu with the right button and chooses command `id`.
void ChooseFromPopup(CFindList& list, unsigned id) {
    // The event is sent straight to the viewport, where a real right click would arrive. The menu
    // must be open without blocking once sendEvent returns, or the steps below would never run.
    QContextMenuEvent press(QContextMenuEvent::Mouse, QPoint(5, 5), list.viewport()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(list.viewport(), &press);
    QMenu* menu = list.PopupMenu();
    QVERIFY(menu->isVisible());
    QAction* chosen = nullptr;
    // Each action is told apart by the command id in its data, not by its caption, so the texts
    // may change freely.
    for (QAction* action : menu->actions()) {
        if (action->data().toUInt() == id) {
            chosen = action;
        }
    }
    // A failed QVERIFY leaves only this helper; the calling test is marked failed but runs on.
    QVERIFY(chosen && chosen->isEnabled());
    // Return triggers the highlighted action, so the highlight has to be set first.
    menu->setActiveAction(chosen);
    QTest::keyClick(menu, Qt::Key_Return);
    QVERIFY(!menu->isVisible());
}

// The click makes `row` the current one before Return acts on it. `row` must be a row the list
// shows, so a -1 from RowOf does not belong here.
void PressEnterOn(CFindList& list, int row) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.RowRect(row).center());
    QTest::keyClick(list.viewport(), Qt::Key_Return);
}

}  // namespace

class WindowResultsTest : public QObject {
    Q_OBJECT

private:
    std::filesystem::path m_profile;

private slots:
    // Qt Test runs this before each test function and each data row, so no result set or setting
    // left by one case reaches the next.
    void init() { m_profile = ResetProfileFolder(); }

    void hitsShowInEachDisplayType_data() {
        QTest::addColumn<unsigned>("command");
        // In the tree type the number before a folder counts the hit lines of the files directly
        // in it: 2 for the root, with the one in sub counted apart. The number after a file name
        // is its own hit lines, followed by its size.
        QTest::addColumn<QStringList>("rows");
        // {root} stands for the searched folder (no trailing '/').
        QTest::newRow("tree") << unsigned(kCmdTreeType)
                              << QStringList{"2 | {root}",        "報告.txt | 2 | 36 |    A", "1: | 今日の検索結果",
                                             "3: | 再検索します", "1 | {root}/sub",           "メモ.txt | 1 | 6 |    A",
                                             "1: | 検索"};
        // Folder rows carry no count here, and each hit line repeats its file name: 2 folders + 3
        // lines = 5 rows.
        QTest::newRow("by path") << unsigned(kCmdPathType)
                                 << QStringList{"{root}", "報告.txt | 1: | 今日の検索結果",
                                                "報告.txt | 3: | 再検索します", "{root}/sub", "メモ.txt | 1: | 検索"};
        // One row for each hit line and no rows for folders or files. The folder column ends with
        // '/', which the folder rows of the other types do not.
        QTest::newRow("list") << unsigned(kCmdListType)
                              << QStringList{"{root}/ | 報告.txt | 1: | 今日の検索結果",
                                             "{root}/ | 報告.txt | 3: | 再検索します",
                                             "{root}/sub/ | メモ.txt | 1: | 検索"};
        // Files lead and the folder moves into their row, behind the hit count: 2 files + 3 lines
        // = 5 rows.
        QTest::newRow("by file") << unsigned(kCmdFileType)
                                 << QStringList{"報告.txt | 2 | {root}/ | 36 |    A", "1: | 今日の検索結果",
                                                "3: | 再検索します", "メモ.txt | 1 | {root}/sub/ | 6 |    A",
                                                "1: | 検索"};
    }
    // The type is chosen from the list's pop-up after a first search; a
    // second search then appends its rows in that type, and rebuilding
    // them from the store gives the same rows.
    void hitsShowInEachDisplayType() {
        QFETCH(unsigned, command);
        QFETCH(QStringList, rows);
        TempDir tree;
        WriteTree(tree);
        CPelMorApp app;
        QVERIFY(app.Start({}));
        QVERIFY(QTest::qWaitForWindowActive(&app.Frame()));
        // The members not given keep their defaults: subdirectories are searched, which the hit in
        // sub needs, and archives are not.
        const WindowSearch search{QStringLiteral("検索"), QStringLiteral("*.txt"), tree.Path()};
        QVERIFY(SearchFromWindow(app, search));
        ChooseFromPopup(app.List(), command);
        // The same search again must replace the earlier rows; if they were kept, each expected
        // row would appear twice.
        QVERIFY(SearchFromWindow(app, search));
        const QString root = QString::fromStdString(tree.Path().string());
        // The temporary folder is known only at run time, so the placeholder is filled in here, in
        // this row's own copy of the list.
        rows.replaceInStrings(QStringLiteral("{root}"), root);
        QCOMPARE(ShownRowsWithoutDates(app.List()), rows);
        ChooseFromPopup(app.List(), command);
        QCOMPARE(ShownRowsWithoutDates(app.List()), rows);

        QCOMPARE(app.Frame().StatusText(0), MessageText(647) + QStringLiteral(": 2 paths - 2 files - 3 lines Found"));
        // The counts are padded with spaces on the left to a width that grows with the pane: 3, 4,
        // 5 and 6 characters for panes 1 to 4.
        QCOMPARE(app.Frame().StatusText(1), QStringLiteral("  2"));
        QCOMPARE(app.Frame().StatusText(2), QStringLiteral("   2"));
        QCOMPARE(app.Frame().StatusText(3), QStringLiteral("    3"));
        QCOMPARE(app.Frame().StatusText(4), QStringLiteral("     3"));
        QCOMPARE(app.Frame().StatusText(5), QStringLiteral("検索"));
    }

    // Counts wider than their panes' indicators (1,254 paths in a pane
    // sized for three digits) show whole; a long keyword is cut instead of
    // widening its pane.
    void longCountsShowWhole() {
        CPelMorApp app;
        QVERIFY(app.Start({}));
        QVERIFY(QTest::qWaitForWindowActive(&app.Frame()));
        // Seven digits are more than any of the four counter panes is padded to, so each of them
        // has to grow.
        const QString count = QStringLiteral("1234567");
        for (int pane = 1; pane <= 4; ++pane) {
            app.Frame().SetStatusText(count, pane);
            auto* label = app.Frame().findChild<QLabel*>(QStringLiteral("pane%1").arg(pane));
            QVERIFY(label);
            QCOMPARE(label->text(), count);
            // contentsRect leaves out the label's frame, so this compares the room the text really
            // has. No events are processed in between: the width must be right as soon as
            // SetStatusText returns.
            QVERIFY2(label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(count),
                     qPrintable(QStringLiteral("pane %1").arg(pane)));
        }
        auto* keyword = app.Frame().findChild<QLabel*>(QStringLiteral("pane5"));
        QVERIFY(keyword);
        // Taken before the long text is set, as the width that text must not change.
        const int keywordWidth = keyword->width();
        app.Frame().SetStatusText(QString(200, QChar(0x691C)), 5);
        QCOMPARE(keyword->width(), keywordWidth);
    }

    void closeKeepsRowsForTheNextWindow() {
        TempDir tree;
        WriteTree(tree);
        QStringList shown;
        {
            CPelMorApp app;
            QVERIFY(app.Start({}));
            QVERIFY(QTest::qWaitForWindowActive(&app.Frame()));
            QVERIFY(SearchFromWindow(app, {QStringLiteral("検索"), QStringLiteral("*.txt"), tree.Path()}));
            // The search dialog had the focus last, and a shortcut reaches the window only while
            // it is active.
            app.Frame().activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&app.Frame()));
            QTest::keyClick(&app.Frame(), Qt::Key_P, Qt::ControlModifier);  // folded: the open flags are kept too
            shown = ShownRows(app.List());
            // The rows left are the two folders, the root and sub, out of the seven the tree
            // display has when open.
            QCOMPARE(shown.size(), 2);
            QVERIFY(app.Frame().close());
            app.Shutdown();
        }
        QVERIFY(std::filesystem::exists(m_profile / "_auto_.tax"));
        CPelMorApp next;
        QVERIFY(next.Start({}));
        // Compared before anything is unfolded, so both the saved rows and their folded state must
        // have come back.
        QCOMPARE(ShownRows(next.List()), shown);
        next.Frame().Action(kCmdShowAll)->trigger();
        // All rows open: 2 folders + 2 files + 3 hit lines. The lines were hidden when the window
        // closed, so they must have been saved as well.
        QCOMPARE(next.List().RowCount(), 7);
        // The keyword history holds CP932 bytes, so the expected text is converted before the
        // comparison.
        QCOMPARE(next.Settings().m_condition.m_histKeyword[0].ToStdString(), Cp932("検索"));
    }

    void enterOpensTheLineRowsFile() {
        TempDir tree;
        WriteTree(tree);
        CPelMorApp app;
        QVERIFY(app.Start({}));
        QVERIFY(QTest::qWaitForWindowActive(&app.Frame()));
        QVERIFY(SearchFromWindow(app, {QStringLiteral("検索"), QStringLiteral("*.txt"), tree.Path()}));
        const RecordingProgram editor(tree / "bin", "gedit");
        app.Settings().m_options.Editer = CDString(editor.Path().c_str());
        PressEnterOn(app.List(), RowOf(app.List(), QStringLiteral("3: ")));
        ProgramRecord record;
        QVERIFY(editor.TakeRecord(record));
        QCOMPARE(record.args, (std::vector<std::string>{"--encoding=CP932", "+3", (tree / "報告.txt").string()}));
    }

    // Members that hit stay extracted (optFTRemain=1): Enter opens that copy.
    void enterOpensAnArchiveMembersExtractedFile() {
        TempDir tree;
        const std::filesystem::path work = tree / "work";
        std::filesystem::create_directories(work);
        WriteStoredZip(tree / "docs.zip", {{Cp932("中/内.txt"), Cp932("前\r\n検索の行\r\n")}});
        // Written before the application is created, so that its start reads the work folder and
        // the archive options.
        WriteBytes(m_profile / "PELMOR.INI",
                   "[FindOption]\nstrFTWorkPath=" + work.string() + "\noptFTRemain=1\nfFTZip=1\n");
        CPelMorApp app;
        QVERIFY(app.Start({}));
        QVERIFY(QTest::qWaitForWindowActive(&app.Frame()));
        // The last two values turn subdirectories off and archives on; the only hit is inside
        // docs.zip.
        QVERIFY(SearchFromWindow(app, {QStringLiteral("検索"), QStringLiteral("*.txt"), tree.Path(), false, true}));
        const int line = RowOf(app.List(), QStringLiteral("2: "));
        // A line row has folder and file rows above it, so row 0 would be as wrong as -1. On
        // failure the message lists the rows shown.
        QVERIFY2(line > 0, qPrintable(ShownRows(app.List()).join('\n')));
        const RecordingProgram editor(tree / "bin", "gedit");
        app.Settings().m_options.Editer = CDString(editor.Path().c_str());
        PressEnterOn(app.List(), line);
        ProgramRecord record;
        QVERIFY(editor.TakeRecord(record));
        QCOMPARE(record.args.size(), std::size_t{3});
        QCOMPARE(record.args.at(1), std::string("+2"));
        // The exact place of the extracted file is not fixed here, so the path is taken from the
        // last argument and then checked by folder, name and content.
        const std::filesystem::path extracted = record.args.back();
        // The added '/' keeps a neighbour such as "work2" from passing as the work folder.
        QVERIFY2(extracted.string().starts_with(work.string() + "/"), extracted.c_str());
        QCOMPARE(extracted.filename().string(), std::string("内.txt"));
        // The copy must hold the member's bytes unchanged, still in CP932 and with both line ends.
        QCOMPARE(ReadBytes(extracted), Cp932("前\r\n検索の行\r\n"));
    }

    void listCommandsOpenTheirDialogs() {
        CPelMorApp app;
        QVERIFY(app.Start({}));
        QVERIFY(QTest::qWaitForWindowActive(&app.Frame()));
        // The log is put into the store directly, so the dialog has a known text without a search.
        app.Document().Store().Log().SetText(CDString("[KeyWord] abc"));
        {
            // The driver has to exist before the command is triggered, because a modal dialog
            // holds up the code that opens it. Nothing is changed in the dialog; that it opened is
            // what counts.
            CDialogDriver<CColorDlg> user([](CColorDlg&) {});
            app.Frame().Action(kCmdListColour)->trigger();
            QVERIFY(user.Done());
        }
        QString logText;
        // The text is copied while the dialog is open, since its edit field may be gone once the
        // driver is done.
        CDialogDriver<CFindLogDlg> user([&logText](CFindLogDlg& dialog) { logText = dialog.Edit()->toPlainText(); });
        app.Frame().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&app.Frame()));
        QTest::keyClick(&app.Frame(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(user.Done());
        QCOMPARE(logText, QStringLiteral("[KeyWord] abc"));
    }

    void droppedFilesOnlyWhileASearchMayStart() {
        CPelMorApp app;
        QVERIFY(app.Start({}));
        QSignalSpy dropped(&app.Frame(), &CMainFrame::filesDropped);
        const QList<QUrl> urls{QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))};
        app.Shell().StartSearch();
        app.RefreshCommands();
        // The list's signal is emitted by hand, so the test covers the way from the list to the
        // frame and not the drag events themselves.
        emit app.List().filesDropped(urls);
        QCOMPARE(dropped.size(), 0);
        app.Shell().StopSearch();
        app.RefreshCommands();
        emit app.List().filesDropped(urls);
        // One in total: the drop made during the search was discarded, not kept until the search
        // ended.
        QCOMPARE(dropped.size(), 1);
        QCOMPARE(dropped.front().front().value<QList<QUrl>>(), urls);
    }
};

// Supplies main() with a QApplication. The moc file is included below it because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(WindowResultsTest)
#include "window_results_test.moc"
