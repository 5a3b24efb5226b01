// The result list as a user meets it: the rows and column texts of each
// display type, folding and opening rows by keys and by the fold commands,
// the pop-up menu's rules, sorting, and the list following a running
// search. Which entries get rows is tested in the core (tests/keep); here
// the widget must show what the core decides.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <ctime>

#include "app/find_list.h"
#include "results/fake_listed_file.h"
#include "support/list_fixture.h"

namespace {

// Drives a result list through mouse, key, menu and drop events and compares what it then shows or
// signals. Most tests fill the list with the same ten sample entries; those about a running search
// add to the store themselves between StartSearch and StopSearch, and those that show the window
// call Settle before checking what it followed. Two numberings meet here: Rows() gives entry
// numbers in the store, while RowTexts, RowRect and ClickRow take positions in the list, so they
// differ once a row is folded or left out by the display type. Menu commands are found by the id
// in their action's data.
QAction* Command(CFindList& list, int id) {
    for (QAction* action : list.PopupMenu()->actions()) {
        if (action->data().toInt() == id) {
            return action;
        }
    }
    return nullptr;
}

// Opens the pop-up menu with the right button and chooses command `id`.
void Choose(CFindList& list, int id) {
    // sendEvent returns after the list has handled the event, so the menu's visibility can be
    // checked at once. The menu therefore has to open without a nested event loop, which would
    // hold this call until it closed.
    QContextMenuEvent press(QContextMenuEvent::Mouse, QPoint(5, 5), list.viewport()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(list.viewport(), &press);
    QVERIFY(list.PopupMenu()->isVisible());
    QAction* action = Command(list, id);
    // A failing QVERIFY leaves only Choose; the calling test is marked failed but runs on. The
    // null test comes first because Command finds nothing for an unknown id.
    QVERIFY(action && action->isEnabled());
    // Return triggers the menu's active action, so the wanted one is made active first.
    list.PopupMenu()->setActiveAction(action);
    QTest::keyClick(list.PopupMenu(), Qt::Key_Return);
    QVERIFY(!list.PopupMenu()->isVisible());
}

// Lets the window follow the rows appended so far and paint them: the
// list follows in a queued or timed call (while a search runs, at most
// every kFollowIntervalMs), whose repaint is delivered after it.
void Settle() {
    // The extra 10 ms put the wait past the interval, so a timed follow is due when it ends.
    QTest::qWait(static_cast<int>(CFindList::kFollowIntervalMs) + 10);
    // One pass may post events that only a later pass delivers, such as the repaint after a
    // scroll.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::processEvents();
    }
}

// Records the regions the viewport is asked to paint.
class PaintRecorder : public QObject {
public:
    // Qt drops an event filter when the filter object is destroyed, so a recorder on the stack may
    // end before the widget it watches.
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    // The union of the paint regions since construction; nothing clears it, so a new measurement
    // needs a new recorder.
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        // False passes the event on, so the widget still paints as usual.
        return false;
    }
};

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test builds its own ListFixture, so folding, sorting and selection
// do not carry over; the time zone and the clipboard are shared by the process.
class FindListTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The expected texts contain a clock time, 23/11/14 22:13, which would shift with the zone
        // of the machine running the test.
        qputenv("TZ", "UTC");
        tzset();
    }

    // For each case: the menu command, the entry numbers expected over the whole list, then one
    // list position and the column texts expected there.
    void displayTypesShowRowsAndColumnTexts_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QList<uint>>("entries");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("texts");
        const QString report = QStringLiteral("報告書_2024年度_最終版.txt");
        // The tree shows all ten entries. The path's count of 3 is its hit lines, entries 2, 3 and
        // 5, not its two files.
        QTest::newRow("tree: path row") << 123 << QList<uint>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << 0
                                        << QStringList{QStringLiteral("3"), QStringLiteral("/home/user/文書")};
        QTest::newRow("tree: file row") << 123 << QList<uint>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << 1
                                        << QStringList{report, QStringLiteral("2"), QStringLiteral("12345"),
                                                       QStringLiteral("23/11/14 22:13"), QStringLiteral("R  A")};
        QTest::newRow("tree: line row") << 123 << QList<uint>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << 3
                                        << QStringList{QStringLiteral("10:"),
                                                       QStringLiteral("二つ目のヒットがあるかなり長い行の例です")};
        // Paths and lines only: file entries 1, 4, 7 and 9 get no row, so position 1 is entry 2,
        // and the file name moves into the line row.
        QTest::newRow("by path: line row with its file's name")
            << 124 << QList<uint>{0, 2, 3, 5, 6, 8} << 1
            << QStringList{report, QStringLiteral("3:"), QStringLiteral("検索キーワードを含む行です")};
        // Lines only, so position 3 is entry 8 and the row has to name both its folder and its
        // file.
        QTest::newRow("list: lines carry path and name")
            << 125 << QList<uint>{2, 3, 5, 8} << 3
            << QStringList{QStringLiteral("/home/user/プログラム/"), QStringLiteral("setup.exe"), QStringLiteral("2:"),
                           QStringLiteral("実行ファイルの中の文字列")};
        // Files and lines without the path entries 0 and 6; position 3 is therefore entry 4.
        QTest::newRow("by file: file row carries its path")
            << 126 << QList<uint>{1, 2, 3, 4, 5, 7, 8, 9} << 3
            << QStringList{QStringLiteral("メモ.txt"),         QStringLiteral("1"),
                           QStringLiteral("/home/user/文書/"), QStringLiteral("99"),
                           QStringLiteral("23/11/14 22:13"),   QStringLiteral("   A")};
    }

    void displayTypesShowRowsAndColumnTexts() {
        QFETCH(int, command);
        QFETCH(QList<uint>, entries);
        QFETCH(int, row);
        QFETCH(QStringList, texts);
        ListFixture fixture;
        fixture.ShowWithRows(12);
        fixture.Fill(SampleResults());
        // Going through the menu rather than SetDisplayType also tests that the command is enabled
        // and bound to the right type.
        Choose(*fixture.list, command);
        const std::vector<uint32_t> rows = fixture.Rows();
        QCOMPARE(QList<uint>(rows.begin(), rows.end()), entries);
        QCOMPARE(fixture.list->RowTexts(row), texts);
        // The menu has closed again, so the signal is emitted by hand to have the check marks
        // brought up to date as on a real opening.
        emit fixture.list->PopupMenu()->aboutToShow();
        QVERIFY(Command(*fixture.list, command)->isChecked());
    }

    void byteOffsetsShowInHexadecimal() {
        ListFixture fixture;
        // With 2 the number column holds a byte offset in hexadecimal: 1FF is 511. By default the
        // same row shows "10:".
        fixture.options.OptDispNum = 2;
        fixture.Fill(SampleResults());
        QCOMPARE(fixture.list->RowTexts(3).first(), QStringLiteral("1FF:"));
    }

    void keysFoldAndOpenRows() {
        ListFixture fixture;
        fixture.ShowWithRows(12);
        fixture.Fill(SampleResults());
        CFindList& list = *fixture.list;
        QSignalSpy status(&list, &CFindList::statusText);
        QSignalSpy opened(&list, &CFindList::openDocument);

        fixture.ClickRow(0);
        QTest::keyClick(list.viewport(), Qt::Key_Space);  // close the first path
        // Closing entry 0 takes entries 1 to 5 away, files and lines alike; the second path stays
        // open.
        QCOMPARE(fixture.Rows(), (std::vector<uint32_t>{0, 6, 7, 8, 9}));
        // takeLast removes the message it reads, so the next check cannot pass on an old one.
        QCOMPARE(status.takeLast().at(0).toString(), QString());

        QTest::keyClick(list.viewport(), Qt::Key_Return);  // open it: its files come collapsed
        QCOMPARE(fixture.Rows(), (std::vector<uint32_t>{0, 1, 4, 6, 7, 8, 9}));
        QCOMPARE(status.takeLast().at(0).toString(), QStringLiteral("2 files in this path"));

        QTest::keyClick(list.viewport(), Qt::Key_Down);
        QTest::keyClick(list.viewport(), Qt::Key_Return);  // a file with lines unfolds
        QCOMPARE(fixture.Rows(), (std::vector<uint32_t>{0, 1, 2, 3, 4, 6, 7, 8, 9}));
        QCOMPARE(status.takeLast().at(0).toString(), QStringLiteral("2 lines in this file"));
        // Enter has only folded and unfolded so far, so no document may have been asked for.
        QVERIFY(opened.isEmpty());

        QTest::keyClick(list.viewport(), Qt::Key_Down);
        QTest::keyClick(list.viewport(), Qt::Key_Return);  // a line opens its document
        QTest::keyClick(list.viewport(), Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(list.viewport(), Qt::Key_Space);  // Space never opens
        // Three keys, two signals: Space on a line row does nothing here.
        QCOMPARE(opened.size(), 2);
        // The signal carries the entry number and whether Ctrl was held.
        QCOMPARE(opened.at(0), (QList<QVariant>{2u, false}));
        QCOMPARE(opened.at(1), (QList<QVariant>{2u, true}));

        QTest::keyClick(list.viewport(), Qt::Key_End);  // a file without lines opens on Enter
        QTest::keyClick(list.viewport(), Qt::Key_Return);
        QCOMPARE(opened.size(), 3);
        QCOMPARE(opened.last().at(0).toUInt(), 9u);
        // Still the nine rows from before, so opening entry 9 did not fold anything.
        QCOMPARE(fixture.list->RowCount(), 9);

        fixture.ClickRow(1);  // Shift+Enter opens a file that has lines
        QTest::keyClick(list.viewport(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(opened.last().at(0).toUInt(), 1u);
        // Without Shift, Enter would have folded file 1 and taken two rows away.
        QCOMPARE(fixture.list->RowCount(), 9);
    }

    void doubleClickFoldsAPathInTheByPathType() {
        ListFixture fixture;
        fixture.ShowWithRows(12);
        fixture.Fill(SampleResults());
        fixture.list->SetDisplayType(EDisplayType::ByPath);
        QSignalSpy status(fixture.list.get(), &CFindList::statusText);
        QTest::mouseDClick(fixture.list->viewport(), Qt::LeftButton, Qt::NoModifier, fixture.list->RowRect(0).center());
        QCOMPARE(fixture.Rows(), (std::vector<uint32_t>{0, 6, 8}));
        QTest::mouseDClick(fixture.list->viewport(), Qt::LeftButton, Qt::NoModifier, fixture.list->RowRect(0).center());
        // The lines return in one step, unlike in the tree, where opening a path brings its files
        // back collapsed.
        QCOMPARE(fixture.Rows(), (std::vector<uint32_t>{0, 2, 3, 5, 6, 8}));
        QCOMPARE(status.last().at(0).toString(), QStringLiteral("3 files in this path"));
    }

    void foldCommandsKeepTheSelection() {
        ListFixture fixture;
        fixture.ShowWithRows(12);
        fixture.Fill(SampleResults());
        QSignalSpy status(fixture.list.get(), &CFindList::statusText);
        fixture.ClickRow(6);  // /home/user/プログラム/
        // The first argument opens the paths, the second the files: (false, false) leaves only
        // paths, (true, false) paths and files, (true, true) everything.
        fixture.list->SetExpansion(false, false);
        QCOMPARE(fixture.Rows(), (std::vector<uint32_t>{0, 6}));
        // Entry 6 has moved from position 6 to position 1, so the selection must follow the entry
        // and not the position.
        QCOMPARE(fixture.list->SelectedEntry(), std::optional<uint32_t>(6));
        // The totals count the whole store, including the files and lines that are folded away.
        QCOMPARE(status.last().at(0).toString(), QStringLiteral("2 paths - 4 files - 4 lines"));

        fixture.list->SetExpansion(true, false);
        QCOMPARE(fixture.Rows(), (std::vector<uint32_t>{0, 1, 4, 6, 7, 9}));
        // Position 2 is entry 4 now that the lines are hidden.
        fixture.ClickRow(2);                       // メモ.txt
        fixture.list->SetExpansion(false, false);  // its row goes away: nothing stays selected
        QCOMPARE(fixture.list->SelectedEntry(), std::nullopt);
        fixture.list->SetExpansion(true, true);
        QCOMPARE(fixture.list->RowCount(), 10);
        // Nothing was selected before this expansion, and the first row is selected after it.
        QCOMPARE(fixture.list->SelectedEntry(), std::optional<uint32_t>(0));
    }

    void popupMenuFollowsStoreAndSearch() {
        ListFixture fixture;
        CFindList& list = *fixture.list;
        QMenu* menu = list.PopupMenu();
        // The commands' states are read only after this signal, so it is emitted again after every
        // change of store or search.
        emit menu->aboutToShow();
        QVERIFY(!Command(list, 123)->isEnabled());
        QVERIFY(!Command(list, 119)->isEnabled());

        fixture.Fill(SampleResults());
        fixture.shell.StartSearch();
        emit menu->aboutToShow();
        QVERIFY(Command(list, 126)->isEnabled());  // display types also while searching
        QVERIFY(!Command(list, 120)->isEnabled());
        // Called directly, past the disabled menu command: Sort itself must leave the order alone
        // while a search runs.
        list.Sort(kSortName);
        QCOMPARE(fixture.store.Entries().m_nSortKey, kSortNone);

        fixture.shell.StopSearch();
        emit menu->aboutToShow();
        QVERIFY(Command(list, 120)->isEnabled());
        QVERIFY(Command(list, 123)->isChecked());
        QVERIFY(!Command(list, 124)->isChecked());
        QCOMPARE(Command(list, 121)->statusTip(), QStringLiteral("ｻｲｽﾞ順に、検索結果を並べ変える [Esc]で中止"));
    }

    void sortCommandsOrderFilesAndEscStops() {
        ListFixture fixture;
        fixture.ShowWithRows(12);
        fixture.Fill(SampleResults());
        CFindList& list = *fixture.list;
        list.SetDisplayType(EDisplayType::ByFile);
        Choose(list, 121);  // by size: 空 0, メモ 99, setup 2048, 報告書 12345
        // Lines travel with their file: entry 9 (0 bytes), then 4 with 5, 7 with 8, and 1 with 2
        // and 3.
        QCOMPARE(fixture.Rows(), (std::vector<uint32_t>{9, 4, 5, 7, 8, 1, 2, 3}));
        emit list.PopupMenu()->aboutToShow();
        QVERIFY(Command(list, 121)->isChecked());
        Choose(list, 121);  // again: descending
        QCOMPARE(fixture.Rows(), (std::vector<uint32_t>{1, 2, 3, 7, 8, 4, 5, 9}));

        // Esc waiting when the sort starts stops it: back to store order.
        QKeyEvent* esc = new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Posted rather than sent, so the key waits in the queue until the sort itself looks for
        // events; sent, it would be handled before the sort began. The queue takes ownership of
        // the event, which is why it is created with new.
        QCoreApplication::postEvent(list.viewport(), esc);
        // False reports that the sort was stopped.
        QVERIFY(!list.Sort(kSortName));
        QCOMPARE(fixture.store.Entries().m_nSortKey, kSortNone);
        // Store order in the by-file type, so entries 0 and 6 have no row.
        QCOMPARE(fixture.Rows(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 7, 8, 9}));
    }

    // Five visible rows are far fewer than the hits added, so the list has to scroll to keep the
    // newest one in view.
    void appendingDuringASearchFollowsTheNewestRow() {
        ListFixture fixture;
        fixture.ShowWithRows(5);
        CFindList& list = *fixture.list;
        fixture.shell.StartSearch();
        fixture.store.ResetResults();
        FakeListedFile run;
        std::string text;
        for (int i = 0; i < 40; ++i) {
            text += "hit\n";
        }
        run.SetFile("/doc/a.txt", text.c_str());
        // Adds two entries, the path and the file, which are counted again in the row total below.
        QVERIFY(fixture.store.AddPathFile(run, HitEntryMode::kVisible));
        auto addLine = [&](uint32_t line) {
            // A failure here leaves only the lambda; the test is marked failed but goes on.
            QVERIFY(fixture.store.AddLine(run, run.Hit(line * 4), HitEntryMode::kVisible));
        };
        for (uint32_t line = 0; line < 20; ++line) {
            addLine(line);
            Settle();
            // contains() asks for the whole rectangle, so a last row cut off at the bottom edge
            // fails.
            QVERIFY(list.viewport()->rect().contains(list.RowRect(list.RowCount() - 1)));
        }

        // One more hit paints the new row, not the whole list.
        PaintRecorder recorder(list.viewport());
        // The recorder was set up after the loop's last Settle, so paints for earlier hits are not
        // in it.
        addLine(20);
        Settle();
        // The list scrolls for this hit too, so the rows already on screen must be moved, not
        // painted again; any other painted area would enlarge the bounding rectangle.
        QCOMPARE(recorder.painted.boundingRect(), list.RowRect(list.RowCount() - 1));

        // With a row selected the view stays where the user put it.
        fixture.ClickRow(list.verticalScrollBar()->value() + 1);
        QVERIFY(list.SelectedEntry().has_value());
        // The scroll bar counts in rows, so the row clicked above, value + 1, is the second
        // visible one.
        const int top = list.verticalScrollBar()->value();
        for (uint32_t line = 21; line < 30; ++line) {
            addLine(line);
        }
        Settle();
        QCOMPARE(list.verticalScrollBar()->value(), top);
        // Thirty lines, 0 to 29, plus the path row and the file row.
        QCOMPARE(list.RowCount(), 32);
        fixture.shell.StopSearch();
    }

    // A search's counters reach the status bar with the list's follow, not
    // per hit; the end of a search shows the last values at once, and
    // without a search a change shows at once.
    void countersShowWithTheFollowDuringASearch() {
        ListFixture fixture;
        fixture.ShowWithRows(5);
        CFindList& list = *fixture.list;
        QSignalSpy counters(&list, &CFindList::counterChanged);
        using Shown = QList<QList<QVariant>>;
        // Builds the arguments of one counterChanged signal, to compare with what the spy
        // recorded.
        const auto shown = [](int pane, uint value) { return QList<QVariant>{pane, value}; };

        fixture.shell.StartSearch();
        fixture.store.ResetResults();
        FakeListedFile run;
        run.SetFile("/doc/a.txt", "hit\nhit\nhit\nhit\n");
        QVERIFY(fixture.store.AddPathFile(run, HitEntryMode::kVisible));
        for (uint32_t line = 0; line < 3; ++line) {
            QVERIFY(fixture.store.AddLine(run, run.Hit(line * 4), HitEntryMode::kVisible));
        }
        // No events have been processed since the hits were added, so nothing may have been
        // reported yet.
        QVERIFY(counters.isEmpty());
        Settle();
        // Pane 1 counts paths, 2 files and 3 lines; three hits give one signal per pane with the
        // final value.
        QCOMPARE(Shown(counters), (Shown{shown(1, 1), shown(2, 1), shown(3, 3)}));

        counters.clear();
        QVERIFY(fixture.store.AddLine(run, run.Hit(12), HitEntryMode::kVisible));
        fixture.shell.StopSearch();
        // Called right after the search ends and without Settle: the last values must not wait for
        // the timer.
        list.CatchUp();
        // Only the line count changed, from 3 to 4, so the other two panes get no signal.
        QCOMPARE(Shown(counters), (Shown{shown(3, 4)}));

        counters.clear();
        fixture.store.ResetResults();
        // No search is running, so all three zeros are there as soon as the reset returns.
        QCOMPARE(Shown(counters), (Shown{shown(1, 0), shown(2, 0), shown(3, 0)}));
    }

    // Ctrl+C copies the selected row as the text output writes it: a line
    // row "path(line):text", a file row its path, a path row its folder.
    void ctrlCCopiesTheSelectedRow_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("copied");
        // The number in brackets is the one the list shows as "3:", here without the colon.
        QTest::newRow("line row") << 2
                                  << QString::fromUtf8(
                                         "/home/user/文書/報告書_2024年度_最終版.txt(3):検索キーワードを含む行です");
        QTest::newRow("file row") << 1 << QString::fromUtf8("/home/user/文書/報告書_2024年度_最終版.txt");
        QTest::newRow("path row") << 0 << QString::fromUtf8("/home/user/文書");
    }
    void ctrlCCopiesTheSelectedRow() {
        QFETCH(int, row);
        QFETCH(QString, copied);
        ListFixture fixture;
        fixture.ShowWithRows(12);
        fixture.Fill(SampleResults());
        // A known text goes in first, so a copy that does nothing cannot pass on what an earlier
        // case left behind.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        fixture.ClickRow(row);
        QTest::keyClick(fixture.list.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), copied);
    }

    // The keyboard opens the row's menu at the selected row: Shift+F10,
    // the Menu key, and the platform's keyboard context request (which may
    // come with the Menu key: the menu opens once).
    void keyboardOpensTheRowMenu_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("contextRequest");
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << false;
        QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier) << false;
        QTest::newRow("Menu key and request") << int(Qt::Key_Menu) << int(Qt::NoModifier) << true;
    }
    void keyboardOpensTheRowMenu() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, contextRequest);
        ListFixture fixture;
        fixture.ShowWithRows(12);
        fixture.Fill(SampleResults());
        fixture.ClickRow(4);
        // Created after the click and before the key, so it counts exactly the openings the
        // keyboard causes.
        QSignalSpy shown(fixture.list->PopupMenu(), &QMenu::aboutToShow);
        QTest::keyClick(fixture.list.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (contextRequest) {
            // Sent at (0, 0) on purpose: a menu placed by the event's position instead of the
            // selected row would fail the position check below.
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                      fixture.list->viewport()->mapToGlobal(QPoint(0, 0)));
            QCoreApplication::sendEvent(fixture.list->viewport(), &request);
        }
        // Waits, as the menu may open only after the key event has returned.
        QTRY_VERIFY(fixture.list->PopupMenu()->isVisible());
        // In the third case both the key and the request ask for the menu, and it must still open
        // once.
        QCOMPARE(shown.size(), 1);
        const QRect row = fixture.list->RowRect(4);
        const QPoint rowBottom = fixture.list->viewport()->mapToGlobal(row.bottomLeft());
        // The menu's top edge belongs at the bottom of row 4, give or take two pixels.
        QVERIFY(qAbs(fixture.list->PopupMenu()->pos().y() - rowBottom.y()) <= 2);
        QTest::keyClick(fixture.list->PopupMenu(), Qt::Key_Escape);
        QVERIFY(!fixture.list->PopupMenu()->isVisible());
    }

    void droppedFilesGoToTheWindowWhenNoSearchRuns() {
        ListFixture fixture;
        fixture.ShowWithRows(4);
        QSignalSpy dropped(fixture.list.get(), &CFindList::filesDropped);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/home/user/文書/a.tax"))});
        // Sends the drop even when the enter event was refused, so the drop handler has to refuse
        // on its own during a search. Returns whether the enter event was accepted.
        auto drop = [&] {
            const QPoint at = fixture.list->viewport()->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(fixture.list->viewport(), &enter);
            QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(fixture.list->viewport(), &dropEvent);
            return enter.isAccepted();
        };
        fixture.shell.StartSearch();
        QVERIFY(!drop());
        QCOMPARE(dropped.size(), 0);
        fixture.shell.StopSearch();
        QVERIFY(drop());
        QCOMPARE(dropped.size(), 1);
        // The URLs arrive unchanged; what to do with the files is left to the receiver of the
        // signal.
        QCOMPARE(dropped.at(0).at(0).value<QList<QUrl>>(), data.urls());
    }

    void displayTypeChangedDuringASearchLeavesPendingRowsOut() {
        ListFixture fixture;
        fixture.shell.StartSearch();
        fixture.store.ResetResults();
        FakeListedFile run;
        run.SetFile("/doc/a.txt", "x\ny\n");
        QVERIFY(fixture.store.AddPathFile(run, HitEntryMode::kVisible));
        QVERIFY(fixture.store.AddLine(run, run.Hit(0), HitEntryMode::kVisible));
        run.SetFile("/doc/b.txt", "z\n");
        // The file lies in the same folder as a.txt, so no new path entry is added: the file
        // becomes entry 3 and its line entry 4.
        QVERIFY(fixture.store.AddPathFile(run, HitEntryMode::kPending));
        QVERIFY(fixture.store.AddLine(run, run.Hit(0), HitEntryMode::kPending));

        fixture.list->SetDisplayType(EDisplayType::List);
        // Entry 4 is a line as well but still pending, so the rebuilt list must leave it out.
        QCOMPARE(fixture.Rows(), (std::vector<uint32_t>{2}));
        QVERIFY(fixture.store.CommitPending(run, true));  // later rows follow the new type
        QCOMPARE(fixture.Rows(), (std::vector<uint32_t>{2, 4}));
        fixture.shell.StopSearch();
    }
};

QTEST_MAIN(FindListTest)
#include "find_list_test.moc"
