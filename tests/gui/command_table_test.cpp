// The main window's command set as the user meets it: the menus with
// their captions, access keys, key hints and separators; the bound keys;
// the toolbar; and every command's enabling rule while idle and while
// searching, with and without results.
#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app/command_ids.h"
#include "app/help_page.h"
#include "app/log_dialog.h"
#include "app/main_frame.h"
#include "app/pelmor_app.h"
#include "app/pelmor_doc.h"
#include "keep/tag_fixture.h"
#include "opening/desktop_associations.h"
#include "results/list_entry_store.h"
#include "support/gui_support.h"
#include "widgets/qt_text.h"

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Menu items as shown: captions, "-" for a separator; hidden items left out.
QStringList ShownItems(const QMenu* menu) {
    QStringList items;
    for (const QAction* action : menu->actions()) {
        if (action->isVisible()) {
            // text() keeps the & mark and whatever follows the tab, so one comparison covers
            // caption, access key and key hint.
            items.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
        }
    }
    return items;
}

}  // namespace

// All tests share one application and its window, created once in initTestCase. A test that needs
// results loads them itself, and one that toggles the window or the toolbar toggles it back for
// those that follow.
class CommandTableTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CPelMorApp> m_app;
    std::string m_tagFile;

    QAction* Action(unsigned id) const { return m_app->Frame().Action(id); }
    // Loads straight into the document without going through the open command, so the actions have
    // to be refreshed by hand. A failed QVERIFY leaves only this helper, and the calling test
    // carries on.
    void LoadResults() {
        QVERIFY(m_app->Document().Load(m_tagFile));
        m_app->RefreshCommands();
    }
    void DropResults() {
        m_app->Document().Store().ResetResults();
        m_app->RefreshCommands();
    }
    // Switches the search state at the shell, again without a command, so the enabled states are
    // stale until RefreshCommands has run.
    void SetSearching(bool on) {
        if (on) {
            m_app->Shell().StartSearch();
        } else {
            m_app->Shell().StopSearch();
        }
        m_app->RefreshCommands();
    }

private slots:
    void initTestCase() {
        // The profile folder is emptied before the application exists, so the program starts with
        // it in that state. The tag file goes in afterwards, as the reset would otherwise come
        // after it.
        const std::filesystem::path profile = ResetProfileFolder();
        m_tagFile = (profile / "results.tax").string();
        WriteBytes(m_tagFile, HandMadeTagFile());
        m_app = std::make_unique<CPelMorApp>();
        QVERIFY(m_app->Start({}));
        QVERIFY(QTest::qWaitForWindowExposed(&m_app->Frame()));
    }
    void cleanupTestCase() { m_app.reset(); }

    void menusStandInOrder() {
        // The menu bar has one action per menu. Its text is the title, and its menu() holds the
        // items compared further down.
        const QList<QAction*> menus = m_app->Frame().menuBar()->actions();
        QStringList titles;
        for (const QAction* menu : menus) {
            titles.push_back(menu->text());
        }
        // The inner parentheses keep the commas of the braced list from splitting the macro's
        // arguments. This check also ensures there are five menus before they are indexed below.
        QCOMPARE(titles, (QStringList{Utf8("ﾌｧｲﾙ(&F)"), Utf8("ｱｸｼｮﾝ(&A)"), Utf8("表示(&V)"), Utf8("ｵﾌﾟｼｮﾝ(&O)"),
                                      Utf8("ﾍﾙﾌﾟ(&H)")}));
        // One list per menu, in the order of the titles above. An item with a key carries it after
        // a tab.
        const QList<QStringList> items = {
            {Utf8("開く(&O)\tCtrl+O"), Utf8("上書き保存(&S)\tCtrl+S"), Utf8("名前を付けて保存(&A)"), "-",
             Utf8("ｴﾃﾞｨﾀ起動(&E)"), Utf8("常に手前に表示(&T)"), "-", Utf8("最新のﾌｧｲﾙ"), "-",
             Utf8("ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)")},
            {Utf8("ｾﾞﾙｸ(&F)\tCtrl+F"), Utf8("ｾﾞﾙｸ中止(&S)\tEsc"), "-", Utf8("文書ﾋﾞｭｰ(&O)"), Utf8("ｴﾃﾞｨﾀ強制ﾋﾞｭｰ(&E)"),
             Utf8("次のﾋｯﾄ行(&N)\tF3"), Utf8("前のﾋｯﾄ行(&P)\tShift+F3"), Utf8("ﾘｽﾄ選択ｸﾘｱ(&C)"), "-",
             Utf8("ﾃｷｽﾄ出力(&T)\tCtrl+T")},
            {Utf8("ﾊﾟｽ格納(&P)\tCtrl+P"), Utf8("ﾌｧｲﾙ格納(&L)\tCtrl+A"), Utf8("全て表示(&A)"), "-",
             Utf8("ﾌﾟﾚﾋﾞｭｰ(&V)\tF4"), Utf8("ﾍｯﾀﾞｰﾊﾞｰ(&H)"), Utf8("ﾂｰﾙﾊﾞｰ(&T)"), Utf8("ｽﾃｰﾀｽﾊﾞｰ(&S)"), "-",
             Utf8("ﾘｽﾄﾌｫﾝﾄの変更(&O)"), Utf8("ﾘｽﾄｶﾗｰ変更(&C)")},
            {Utf8("検索時ｱｲｺﾝ(&I)"), Utf8("ｷｰﾜｰﾄﾞ登録編集(&K)"), Utf8("ｵﾌﾟｼｮﾝ設定(&N)\tCtrl+N"), "-",
             Utf8("検索ﾛｸﾞ(&G)\tCtrl+L")},
            {Utf8("目次(&C)\tF1"), "-", Utf8("ﾊﾞｰｼﾞｮﾝ情報(PelMor)(&A)")},
        };
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(ShownItems(menus[i]->menu()), items[i]);
        }
        // The list's popup menu is not on the menu bar, so it is compared separately: four display
        // types, a separator, then five sort orders.
        QCOMPARE(ShownItems(m_app->Frame().ListPopupMenu()),
                 (QStringList{Utf8("ﾂﾘｰﾀｲﾌﾟ(&T)"), Utf8("ﾘｽﾄﾀｲﾌﾟ(&L)"), Utf8("ﾊﾟｽ分類ﾀｲﾌﾟ(&A)"),
                              Utf8("ﾌｧｲﾙ分類ﾀｲﾌﾟ(&E)"), "-", Utf8("名前順(&N)"), Utf8("拡張子順(&K)"),
                              Utf8("ｻｲｽﾞ順(&S)"), Utf8("日付順(&D)"), Utf8("件数順(&C)")}));
    }

    // Every key hint in the menus is the key that carries the command out
    // (Esc, which stops a search, is watched while the search runs).
    void menuHintsAreTheWorkingKeys() {
        for (const QAction* menu : m_app->Frame().menuBar()->actions()) {
            for (const QAction* item : menu->menu()->actions()) {
                // For "開く(&O)\tCtrl+O" this yields "Ctrl+O". Without a tab it yields an empty
                // string, so an item or separator that shows no hint must have no shortcut either.
                const QString hint = item->text().section(QLatin1Char('\t'), 1);
                // Stop is the exception: its caption names Esc while its action has no shortcut,
                // so comparing the two would fail.
                if (item == Action(kCmdStop)) {
                    QCOMPARE(hint, QStringLiteral("Esc"));
                    continue;
                }
                QCOMPARE(hint, item->shortcut().toString());
            }
        }
    }

    // Qt's standard buttons and dialogs speak Japanese, whatever the locale.
    void standardTextsAreJapanese() {
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        // Checks with contains because a style may add an access key to the button's text.
        QVERIFY(buttons.button(QDialogButtonBox::Cancel)->text().contains(Utf8("キャンセル")));
        QFileDialog dialog(&m_app->Frame());
        // With the native dialog switched off, the label comes from Qt's own translated texts and
        // not from the platform.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QVERIFY(dialog.labelText(QFileDialog::FileType).contains(Utf8("ファイル")));
    }

    // Qt Test runs this first and then calls commandRules once for each row, under the row's name.
    void commandRules_data() {
        QTest::addColumn<unsigned>("id");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("prompt");
        // Enabled: idle without results, idle with, searching without, searching with.
        QTest::addColumn<QList<bool>>("enabled");
        // Read by position: the first two values are for idle, the last two for searching, and
        // within each pair the one without results comes first. Here {true, true, false, false}
        // means enabled whenever no search runs.
        const QList<bool> idle{true, true, false, false};
        const QList<bool> always{true, true, true, true};
        // Needs results and no running search, while `entries` below needs only results and stays
        // enabled during a search.
        const QList<bool> idleEntries{false, true, false, false};
        const QList<bool> entries{false, true, false, true};
        const QList<bool> searching{false, false, true, true};
        // Loading selects the first row, a path row. (While a search runs,
        // the list shows only the rows the search offered: none here.)
        const QList<bool> pathSelected{false, false, false, false};
        // The selected path row is enough for clearing the selection, but not for the two view
        // commands, which use `pathSelected` and stay disabled in all four states.
        const QList<bool> rowSelected{false, true, false, false};
        // The values must be streamed in the order in which the columns were added, since Qt Test
        // matches them by position and type.
        const auto row = [](const char* name, unsigned id, const char* key, const char* prompt,
                            const QList<bool>& enabled) {
            QTest::newRow(name) << id << QString::fromLatin1(key) << Utf8(prompt) << enabled;
        };
        // An empty key in these rows means that the action must have no shortcut, which is checked
        // just as strictly as a given one.
        row("open", kCmdOpen, "Ctrl+O", "既存のﾀｸﾞﾌｧｲﾙを開く", idle);
        row("save", kCmdSave, "Ctrl+S", "作業中のﾀｸﾞﾌｧｲﾙを上書きして保存", idle);
        row("save as", kCmdSaveAs, "", "作業中のﾀｸﾞﾌｧｲﾙを新しい名前で保存", idle);
        row("launch editor", kCmdLaunchEditor, "", "ｴﾃﾞｨﾀを起動します", always);
        row("always on top", kCmdAlwaysTop, "", "ｳｨﾝﾄﾞｳを、一番上に表示", always);
        row("exit", kCmdExit, "", "PelMor を終了します", idle);
        row("zelk", kCmdZelk, "Ctrl+F", "ﾌｧｲﾙ検索します", idle);
        // The reverse of the idle rule, whether or not there are results. The key is empty because
        // Esc is not a shortcut of this action.
        row("stop", kCmdStop, "", "検索を中止します", searching);
        row("document view", kCmdDocumentView, "", "関連ｱﾌﾟﾘｹｰｼｮﾝでｵｰﾌﾟﾝ", pathSelected);
        row("editor view", kCmdEditorView, "", "ｴﾃﾞｨﾀでｵｰﾌﾟﾝ", pathSelected);
        row("clear selection", kCmdClearSelection, "", "ﾘｽﾄ項目を未選択状態にする", rowSelected);
        row("text output", kCmdTextOutput, "Ctrl+T", "ﾀｸﾞﾃｷｽﾄ出力＆編集する", idleEntries);
        row("fold to paths", kCmdFoldPaths, "Ctrl+P", "検索結果を、ﾊﾟｽへ格納", idleEntries);
        row("fold to files", kCmdFoldFiles, "Ctrl+A", "検索結果を、ﾌｧｲﾙへ格納", idleEntries);
        row("show all", kCmdShowAll, "", "検索結果を、全て表示", idleEntries);
        row("header bar", kCmdHeaderBar, "", "ﾍｯﾀﾞｰ ﾊﾞｰの表示/非表示", always);
        row("toolbar", kCmdToolBar, "", "ﾂｰﾙ ﾊﾞｰの表示/非表示", always);
        row("status bar", kCmdStatusBar, "", "ｽﾃｰﾀｽ ﾊﾞｰの表示/非表示", always);
        row("list font", kCmdListFont, "", "ﾘｽﾄﾌｫﾝﾄの変更", idle);
        row("list colours", kCmdListColour, "", "ﾘｽﾄｶﾗｰの変更", idle);
        row("search icon", kCmdSearchIcon, "", "検索時ｱｲｺﾝ表示", idle);
        row("keyword entries", kCmdKeywordEdit, "", "キーワードを登録編集します", idle);
        row("options", kCmdOptions, "Ctrl+N", "ｵﾌﾟｼｮﾝを設定します", idle);
        row("search log", kCmdSearchLog, "Ctrl+L", "検索ログを表示します", idle);
        row("help", kCmdHelp, "F1", "ｵﾝﾗｲﾝﾍﾙﾌﾟの表示", idle);
        row("about", kCmdAbout, "", "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示", always);
        // Changing the display type stays possible during a search once there are results, while
        // the sort orders below wait until it has ended.
        row("tree type", kCmdTreeType, "", "検索結果をﾂﾘｰ表示", entries);
        row("list type", kCmdListType, "", "検索結果をﾘｽﾄ表示", entries);
        row("path type", kCmdPathType, "", "ﾊﾟｽで分類して検索結果を表示", entries);
        row("file type", kCmdFileType, "", "ﾌｧｲﾙで分類して検索結果を表示", entries);
        row("sort by name", kCmdSortName, "", "ﾌｧｲﾙ名順に、検索結果を並べ変える [Esc]で中止", idleEntries);
        row("sort by extension", kCmdSortExt, "", "拡張子順に、検索結果を並べ変える [Esc]で中止", idleEntries);
        row("sort by size", kCmdSortSize, "", "ｻｲｽﾞ順に、検索結果を並べ変える [Esc]で中止", idleEntries);
        row("sort by date", kCmdSortDate, "", "日付順に、検索結果を並べ変える [Esc]で中止", idleEntries);
        row("sort by count", kCmdSortCount, "", "ﾋｯﾄ行の多い順に、検索結果を並べ変える [Esc]で中止", idleEntries);
        row("preview", kCmdPreview, "F4", "選択したﾋｯﾄ行の前後をﾌﾟﾚﾋﾞｭｰ表示/非表示", always);
        row("next hit line", kCmdNextHit, "F3", "次のﾋｯﾄ行を選択", entries);
        row("previous hit line", kCmdPreviousHit, "Shift+F3", "前のﾋｯﾄ行を選択", entries);
        // This command appears in neither the menu items nor the toolbar tips compared in this
        // class, but it still needs an action with its prompt and rule.
        row("drag server", kCmdDragServer, "", "ﾄﾞﾗｯｸﾞ&ﾄﾞﾛｯﾌﾟ･ｻｰﾊﾞｰ機能のON/OFF", always);
    }
    void commandRules() {
        QFETCH(unsigned, id);
        QFETCH(QString, key);
        QFETCH(QString, prompt);
        QFETCH(QList<bool>, enabled);
        QAction* action = Action(id);
        // A missing action ends the row here, before the pointer is used.
        QVERIFY(action);
        QCOMPARE(action->shortcut().toString(), key);
        QCOMPARE(action->statusTip(), prompt);

        QList<bool> seen;
        // The two passes append in the order of the expected list: idle without and with results,
        // then searching without and with. For "zelk" that gives true, true, false, false.
        for (const bool searching : {false, true}) {
            // Clears what the previous pass or the previous row loaded, so that the first reading
            // of a pass really is without results.
            DropResults();
            SetSearching(searching);
            seen.push_back(action->isEnabled());
            // In the second pass the results arrive while the search state is on, so the list
            // shows no rows and nothing can be selected.
            LoadResults();
            seen.push_back(action->isEnabled());
            // Leaves the shared application idle for the next pass and the next row.
            SetSearching(false);
        }
        QCOMPARE((QList<bool>{seen[0], seen[1], seen[2], seen[3]}), enabled);
    }

    void checkMarksFollowTheSettings() {
        // The display types and sort orders are enabled only with results, and a disabled action
        // ignores trigger().
        LoadResults();
        Action(kCmdListType)->trigger();
        QVERIFY(Action(kCmdListType)->isChecked());
        QVERIFY(!Action(kCmdTreeType)->isChecked());
        Action(kCmdSortSize)->trigger();
        QVERIFY(Action(kCmdSortSize)->isChecked());
        QVERIFY(!Action(kCmdSortName)->isChecked());
        // A new display type drops the sort order.
        Action(kCmdTreeType)->trigger();
        QVERIFY(Action(kCmdTreeType)->isChecked());
        QVERIFY(!Action(kCmdSortSize)->isChecked());
        Action(kCmdSortCount)->trigger();
        QVERIFY(Action(kCmdSortCount)->isChecked());
        Action(kCmdTreeType)->trigger();
        // The starting state is read and not assumed. The command is triggered twice, so the
        // shared window ends as it began.
        const bool onTop = Action(kCmdAlwaysTop)->isChecked();
        Action(kCmdAlwaysTop)->trigger();
        QCOMPARE(Action(kCmdAlwaysTop)->isChecked(), !onTop);
        // Besides the check mark, the window itself must have received the flag. The cast turns
        // the masked flags into a bool that QCOMPARE can compare with !onTop.
        QCOMPARE(bool(m_app->Frame().windowFlags() & Qt::WindowStaysOnTopHint), !onTop);
        Action(kCmdAlwaysTop)->trigger();
        Action(kCmdToolBar)->trigger();
        // isHidden() tells whether the toolbar itself was hidden, whereas isVisible() would also
        // depend on its parent window.
        QVERIFY(m_app->Frame().ToolBar()->isHidden());
        QVERIFY(!Action(kCmdToolBar)->isChecked());
        Action(kCmdToolBar)->trigger();
        QVERIFY(!m_app->Frame().ToolBar()->isHidden());
    }

    // Ctrl+A folds to the file level, Ctrl+P to the path level, Ctrl+L
    // asks for the search log, Ctrl+G does nothing.
    void boundKeys() {
        LoadResults();
        // Entry 0 is a path and entry 1 a file below it. For such rows m_nOpenOrLine is 1 while
        // open and 0 while folded. The reference sees each fold, as no results are loaded in
        // between.
        CListEntryArray& entries = m_app->Document().Store().Entries();
        // Opens everything first, as folding rows that are already closed would show nothing.
        Action(kCmdShowAll)->trigger();
        QCOMPARE(entries[1].m_nOpenOrLine, 1u);
        QTest::keyClick(&m_app->Frame(), Qt::Key_A, Qt::ControlModifier);
        // Folding to files leaves the path open and closes the file, so the pair goes from 1, 1 to
        // 1, 0. Ctrl+P then closes the path too.
        QCOMPARE(entries[0].m_nOpenOrLine, 1u);
        QCOMPARE(entries[1].m_nOpenOrLine, 0u);
        QTest::keyClick(&m_app->Frame(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(entries[0].m_nOpenOrLine, 0u);

        // Set up before Ctrl+L is pressed, because the log dialog is modal and the key click
        // returns only after it closes. The empty function means that opening it is all this test
        // needs.
        CDialogDriver<CFindLogDlg> logDialog([](CFindLogDlg&) {});
        // Created after the folding keys, so that their commands are not counted and the expected
        // number starts from zero.
        QSignalSpy commands(&m_app->Frame(), &CMainFrame::commandTriggered);
        // G is only the access key of the search log item in its menu, so together with Ctrl it
        // must trigger no command.
        QTest::keyClick(&m_app->Frame(), Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(commands.size(), 0);
        QTest::keyClick(&m_app->Frame(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(logDialog.Done());
        QCOMPARE(commands.size(), 1);
        // The first front() is the first recorded signal and the second is its first argument, the
        // command's id.
        QCOMPARE(commands.front().front().toUInt(), unsigned(kCmdSearchLog));
    }

    void toolbarButtons() {
        const QList<QAction*> actions = m_app->Frame().ToolBar()->actions();
        QStringList shown;
        for (QAction* action : actions) {
            // Separators have neither tip nor icon to check, so they only mark their place in the
            // order.
            if (action->isSeparator()) {
                shown.push_back(QStringLiteral("-"));
                continue;
            }
            // The buttons are identified by their tips, whose wording differs from the menu
            // captions in places, such as "ﾌｧｲﾙ検索" for the search.
            shown.push_back(action->toolTip());
            QCOMPARE(m_app->Frame().ToolBar()->widgetForAction(action)->size(), QSize(24, 24));
            QVERIFY(!action->icon().isNull());
        }
        QCOMPARE(shown,
                 (QStringList{Utf8("一番上に表示"), Utf8("ﾀｸﾞﾌｧｲﾙを開く"), "-", Utf8("ﾌｧｲﾙ検索"), Utf8("検索を中止"),
                              "-", Utf8("ﾘｽﾄ選択ｸﾘｱ"), Utf8("ｴﾃﾞｨﾀでｵｰﾌﾟﾝ"), "-", Utf8("ﾊﾟｽへ格納"), Utf8("ﾌｧｲﾙへ格納"),
                              Utf8("全て表示"), "-", Utf8("ｵﾌﾟｼｮﾝ設定"), Utf8("ｵﾝﾗｲﾝﾍﾙﾌﾟ"), Utf8("PelMor を終了")}));
    }

    // F1 shows our page; the build tree keeps it where an installed
    // program finds it, beside bin/ in share/pelmor.
    void helpPageIsFound() {
        const QString page = FindHelpPage();
        // An empty path means that no page was found. Stopping here keeps the read below from
        // being given an empty file name.
        QVERIFY(!page.isEmpty());
        const std::string text = ReadBytes(page.toStdString());
        QVERIFY(text.find("<html lang=\"ja\">") != std::string::npos);
        // The page has to mention Ctrl+A, the key that boundKeys shows folding to files.
        QVERIFY(text.find("Ctrl</kbd>+<kbd>A") != std::string::npos);
    }

    // Without a browser F1 says so and names the page, to be opened by hand.
    void helpWithoutABrowserNamesThePage() {
        // A desktop that knows the page's type but has no application for it. It records the type
        // it was asked about, so the test can tell that the lookup took place.
        class NoBrowser : public IDesktopAssociations {
        public:
            std::string MimeTypeOf(const std::string&) override { return "text/html"; }
            bool DefaultApplication(const std::string& mimeType, CDesktopEntry&) override {
                asked = mimeType;
                return false;
            }
            std::string asked;
        } associations;
        // Has to exist before ShowHelpPage is called, since the message box would otherwise wait
        // for an answer.
        CBoxAnswerer boxes;
        ShowHelpPage(&m_app->Frame(), associations);
        QCOMPARE(associations.asked, std::string("text/html"));
        // Just one box may appear, and it must contain the word for browser as well as the full
        // path of the page.
        QCOMPARE(boxes.Texts().size(), 1);
        QVERIFY(boxes.Texts().front().contains(Utf8("ﾌﾞﾗｳｻﾞ")));
        QVERIFY(boxes.Texts().front().contains(FindHelpPage()));
    }

    // Panes 1 to 5 are as wide as "000" ... "0123...8" in the bar's font.
    void statusPanesAndPrompts() {
        QList<int> widths;
        // The labels are found by their object names, pane1 to pane5.
        for (int pane = 1; pane <= 5; ++pane) {
            auto* label = m_app->Frame().findChild<QLabel*>(QStringLiteral("pane%1").arg(pane));
            QVERIFY(label);
            widths.push_back(label->width());
        }
        // Compares each pane only with the one before it, because exact pixel widths depend on the
        // font of the machine.
        for (int i = 1; i < widths.size(); ++i) {
            QVERIFY(widths[i] > widths[i - 1]);
        }
        LoadResults();
        // Numbers are padded with spaces on the left to three, four, five and six characters in
        // panes 1 to 4, so 2 becomes "  2" and 3 becomes "   3".
        QCOMPARE(m_app->Frame().StatusText(1), QStringLiteral("  2"));
        QCOMPARE(m_app->Frame().StatusText(2), QStringLiteral("   3"));
        QCOMPARE(m_app->Frame().StatusText(3), QStringLiteral("    4"));
        QCOMPARE(m_app->Frame().StatusText(4), QStringLiteral("     1"));
    }
};

QTEST_MAIN(CommandTableTest)
#include "command_table_test.moc"
