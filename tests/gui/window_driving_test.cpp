// The main window as people drive it: a new search is a result set of its
// own (Save asks for a name, proposed without wildcards); Esc during a
// search closes an open menu or dialog before it stops anything; closing
// during a search says why it is refused; the list keeps every hit up to
// its limit and says so when the limit stops a run; a maximized window
// comes back maximized; a narrow window keeps the status text.
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

#include "app/main_frame.h"
#include "app/pelmor_app.h"
#include "app/pelmor_doc.h"
#include "app/profile_settings.h"
#include "app/shell_ui.h"
#include "app/status_panes.h"
#include "keep/tag_fixture.h"
#include "results/list_entry_store.h"
#include "search/search_shell.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"
#include "support/window_search.h"
#include "widgets/qt_text.h"

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

std::string Lines(int count, const char* line) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += line;
    }
    return text;
}

}  // namespace

class WindowDrivingTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetProfileFolder(); }

    // Results of a new search replace an opened tag file's results in the
    // window only: the title drops the file's name and Ctrl+S asks for a
    // name (proposed from the keyword without its wildcard characters)
    // instead of overwriting the file.
    void newSearchIsUntitledAndSaveAsksForAName() {
        TempDir tree;
        tree.WriteFile("a.txt", "one x*y? line\n");
        const std::string tagFile = (tree / "kept.tax").string();
        WriteBytes(tagFile, HandMadeTagFile());
        CPelMorApp app;
        QVERIFY(app.Start({QString::fromStdString(tagFile)}));
        QVERIFY(app.Frame().windowTitle().startsWith(QStringLiteral("kept")));

        QVERIFY(SearchFromWindow(app, {.keyword = QStringLiteral("x*y?"), .area = tree.Path()}));
        QCOMPARE(app.Document().Store().Lines(), 1u);
        QCOMPARE(app.Frame().windowTitle(), QStringLiteral("PelMor"));

        QString proposed;
        CDialogDriver<QFileDialog> saveAs(
            [&proposed](QFileDialog& d) {
                proposed = QFileInfo(d.selectedFiles().value(0)).fileName();
                d.reject();
            },
            false);
        app.Frame().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&app.Frame()));
        QTest::keyClick(&app.Frame(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(saveAs.Done());
        QCOMPARE(proposed, QStringLiteral("x_y_.tax"));
        QCOMPARE(ReadBytes(tagFile), HandMadeTagFile());
    }

    // While a search runs, Esc in an open menu or dialog closes it and the
    // search goes on; Esc in the window itself stops the search.
    void escClosesWhatIsOpenBeforeItStopsASearch_data() {
        QTest::addColumn<QString>("open");
        QTest::newRow("menu") << "menu";
        QTest::newRow("dialog") << "dialog";
    }
    void escClosesWhatIsOpenBeforeItStopsASearch() {
        QFETCH(QString, open);
        CQtShellUi ui;
        CSearchShell shell{ui};
        ui.SetShell(shell);
        CMainFrame frame;
        ui.SetFrame(&frame);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        ui.WatchEscape(true);
        shell.StartSearch();

        QWidget* opened = nullptr;
        QDialog dialog(&frame);
        if (open == QLatin1String("menu")) {
            QMenu* menu = frame.menuBar()->actions().front()->menu();
            menu->popup(frame.mapToGlobal(QPoint(10, 10)));
            opened = menu;
        } else {
            dialog.open();
            opened = &dialog;
        }
        QTRY_VERIFY(opened->isVisible());
        QTest::keyClick(opened, Qt::Key_Escape);
        QTRY_VERIFY(!opened->isVisible());
        QVERIFY(shell.IsSearching());

        QTest::keyClick(&frame, Qt::Key_Escape);
        QVERIFY(!shell.IsSearching());
        ui.WatchEscape(false);
    }

    void closingDuringASearchSaysWhy() {
        CPelMorApp app;
        QVERIFY(app.Start({}));
        app.Shell().StartSearch();
        QVERIFY(!app.Frame().close());
        QVERIFY(app.Frame().isVisible());
        QVERIFY(app.Frame().StatusText(kPaneText).contains(Utf8("検索中は終了できません")));
        app.Shell().StopSearch();
    }

    // With the settings of a first start every hit line is listed; a run
    // the limit stops says so in a box, naming the limit.
    void listLimitKeepsHitsAndTellsWhenItStops_data() {
        QTest::addColumn<int>("limit");  // 0: the first start's setting
        QTest::addColumn<int>("hits");
        QTest::addColumn<int>("listed");
        QTest::newRow("first start, 20000 hits") << 0 << 20000 << 20000;
        QTest::newRow("limit 50 reached") << 50 << 60 << 50;
    }
    void listLimitKeepsHitsAndTellsWhenItStops() {
        QFETCH(int, limit);
        QFETCH(int, hits);
        QFETCH(int, listed);
        TempDir tree;
        tree.WriteFile("many.txt", Lines(hits, "a hit line\n"));
        CPelMorApp app;
        QVERIFY(app.Start({}));
        if (limit > 0) {
            app.Settings().m_options.iMaxLines = limit;
        }
        CBoxAnswerer boxes;
        QVERIFY(SearchFromWindow(app, {.keyword = QStringLiteral("hit"), .area = tree.Path()}, 60000));
        QCOMPARE(app.Document().Store().Lines(), uint32_t(listed));
        if (listed == hits) {
            QVERIFY(boxes.Texts().isEmpty());
            return;
        }
        QCOMPARE(boxes.Texts().size(), 1);
        QVERIFY(boxes.Texts().front().startsWith(MessageText(654)));
        QVERIFY(boxes.Texts().front().contains(QStringLiteral(" %1 ").arg(limit)));
    }

    // The window as it was left: maximized comes back maximized; the
    // normal size is the one it had before it was maximized.
    void maximizedWindowComesBackMaximized() {
        QSize normal;
        {
            CPelMorApp app;
            QVERIFY(app.Start({}));
            app.Frame().resize(450, 350);
            QTRY_COMPARE(app.Frame().size(), QSize(450, 350));
            normal = app.Frame().size();
            app.Frame().showMaximized();
            QTRY_VERIFY(app.Frame().isMaximized());
            QVERIFY(app.Frame().close());
        }
        CPelMorApp again;
        QVERIFY(again.Start({}));
        QTRY_VERIFY(again.Frame().isMaximized());
        again.Frame().showNormal();
        QTRY_VERIFY(!again.Frame().isMaximized());
        QCOMPARE(again.Frame().size(), normal);
        QCOMPARE(again.Settings().m_options.fMaximized, 1);
        QVERIFY(again.Frame().close());
        QCOMPARE(again.Settings().m_options.fMaximized, 0);
    }

    // In a narrow window the counters give way, from the keyword pane
    // leftwards, and pane 0 keeps room for its text.
    void narrowWindowKeepsTheStatusText_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("keywordPaneShown");
        QTest::newRow("400 px") << 400 << false;
        QTest::newRow("first start's 520 px") << 520 << true;
        QTest::newRow("1000 px") << 1000 << true;
    }
    void narrowWindowKeepsTheStatusText() {
        QFETCH(int, width);
        QFETCH(bool, keywordPaneShown);
        CPelMorApp app;
        QVERIFY(app.Start({}));
        app.Frame().resize(width, 300);
        QTRY_COMPARE(app.Frame().width(), width);
        QCoreApplication::processEvents();
        QWidget* text = app.Frame().statusBar()->findChild<QWidget*>(QStringLiteral("pane0"));
        auto* keyword = app.Frame().statusBar()->findChild<QLabel*>(QStringLiteral("pane5"));
        QTRY_VERIFY(text->width() >= CStatusPanes::kMinTextWidth);
        QCOMPARE(keyword->isVisible(), keywordPaneShown);
        for (int pane = 1; pane <= 4; ++pane) {
            QVERIFY(app.Frame().statusBar()->findChild<QLabel*>(QStringLiteral("pane%1").arg(pane))->isVisible());
        }
    }
};

QTEST_MAIN(WindowDrivingTest)
#include "window_driving_test.moc"
