// Seeing the hits in the window: a wildcard's matches painted in the hit
// colour in the line rows, the hit line counts of file and path rows, and
// the preview pane (F4) that follows the selection and F3 / Shift+F3, shows
// a hit deep in a large file and a member of an archive.
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTest>

#include "app/command_ids.h"
#include "app/find_list.h"
#include "app/main_frame.h"
#include "app/pelmor_app.h"
#include "app/pelmor_view.h"
#include "app/preview_pane.h"
#include "app/profile_settings.h"
#include "support/archive_fixtures.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"
#include "support/window_search.h"

namespace {

// Runs the whole application on small trees in temporary folders and looks at what a search leaves
// on screen. StartAndSearch opens the window, searches for c?t and makes the main window active
// again, so that the F3 and F4 keys sent afterwards reach it. Tests then read the rows as text,
// count pixels of one row in exactly this hit colour, or compare the preview pane's text and hit
// line number.
const QColor kYellow(255, 255, 0);

void WriteTree(const TempDir& tree) {
    tree.WriteFile("a.txt", "one\r\ntwo cat\r\nthree\r\nfour\r\nfive cut\r\n");
    // Written in CP932 with a two-byte character before the hit, so the text is right only if the
    // file is decoded.
    tree.WriteFile("b.txt", Cp932("猫 cot\r\n"));
}

// Returns the first row whose text begins this way, or -1. ShownRows joins a row's columns with "
// | ", so a prefix may span several columns.
int RowOf(const CFindList& list, const QString& startsWith) {
    const QStringList rows = ShownRows(list);
    for (int row = 0; row < rows.size(); ++row) {
        if (rows[row].startsWith(startsWith)) return row;
    }
    return -1;
}

// How many pixel columns of the row show `colour`.
int ColumnsOf(CFindList& list, int row, const QColor& colour) {
    const QImage image = list.viewport()->grab(list.RowRect(row)).toImage();
    int count = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y) == colour) {
                ++count;
                // A column counts once, however many of its pixels match. One pixel of background
                // is enough, so the letters drawn over the colour do not lower the count.
                break;
            }
        }
    }
    return count;
}

// Starts the window and searches `tree` for the wildcard c?t.
bool StartAndSearch(CPelMorApp& app, const TempDir& tree, bool archives = false) {
    // Gives up at the first step that fails, so callers wrap the call in QVERIFY.
    if (!app.Start({}) || !QTest::qWaitForWindowActive(&app.Frame())) return false;
    WindowSearch search{QStringLiteral("c?t"), QStringLiteral("*.txt;*.zip"), tree.Path()};
    // Makes ? stand for one character; with it c?t finds cat, cut and cot.
    search.expression = true;
    search.archives = archives;
    if (!SearchFromWindow(app, search)) return false;
    app.Frame().activateWindow();
    return QTest::qWaitForWindowActive(&app.Frame());
}

}  // namespace

// In every test the tree is declared before the application, so the application is destroyed first
// and its files exist as long as it does.
class HitsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test, so settings saved by one, such as the open preview, do not reach the
    // next.
    void init() { ResetProfileFolder(); }

    void wildcardMatchesArePaintedInTheHitColour() {
        TempDir tree;
        WriteTree(tree);
        CPelMorApp app;
        QVERIFY(StartAndSearch(app, tree));
        CFindList& list = app.List();
        // A selected row may be drawn in other colours, which would spoil the pixel count.
        app.List().ClearSelection();
        const int two = RowOf(list, QStringLiteral("2: | two cat"));
        const int five = RowOf(list, QStringLiteral("5: | five cut"));
        // Lists all rows when it fails, to show what the search found instead.
        QVERIFY2(two >= 0 && five >= 0, qPrintable(ShownRows(list).join(QLatin1Char('\n'))));
        // Exactly the matched words are painted: "cat", "cut".
        const QFontMetrics metrics(list.font());
        // The coloured width must equal the width of the matched word, so colouring one letter too
        // many or too few fails.
        QCOMPARE(ColumnsOf(list, two, kYellow), metrics.horizontalAdvance(QStringLiteral("cat")));
        QCOMPARE(ColumnsOf(list, five, kYellow), metrics.horizontalAdvance(QStringLiteral("cut")));
        const int file = RowOf(list, QStringLiteral("a.txt"));
        QVERIFY(file >= 0);
        QCOMPARE(ColumnsOf(list, file, kYellow), 0);
    }

    void fileAndPathRowsShowTheirHitLineCounts() {
        TempDir tree;
        WriteTree(tree);
        CPelMorApp app;
        QVERIFY(StartAndSearch(app, tree));
        // The file times differ from run to run, so the date column is left out.
        const QStringList rows = ShownRowsWithoutDates(app.List());
        // The path's 3 is the sum of its files, 2 in a.txt and 1 in b.txt. value() gives an empty
        // string for a missing row, so too few rows fail the check instead of stopping the
        // program.
        QVERIFY2(rows.value(0).startsWith(QStringLiteral("3 | ")), qPrintable(rows.value(0)));
        QVERIFY2(rows.value(1).startsWith(QStringLiteral("a.txt | 2 | ")), qPrintable(rows.value(1)));
        // Rows 2 and 3 are the two lines of a.txt, so b.txt comes at row 4.
        QVERIFY2(rows.value(4).startsWith(QStringLiteral("b.txt | 1 | ")), qPrintable(rows.value(4)));
    }

    void previewFollowsTheSelectionAndF3() {
        TempDir tree;
        WriteTree(tree);
        {
            // The block ends the first application before the second one starts on the same
            // profile folder.
            CPelMorApp app;
            QVERIFY(StartAndSearch(app, tree));
            CPreviewPane& pane = *app.View().Preview();
            QVERIFY(!pane.isVisible());
            QTest::keyClick(&app.Frame(), Qt::Key_F4);
            QVERIFY(pane.isVisible());
            QCOMPARE(app.Settings().m_options.fPreview, 1);

            CFindList& list = app.List();
            // With nothing selected, F3 starts from the top of the list.
            list.ClearSelection();
            QTest::keyClick(&app.Frame(), Qt::Key_F3);
            QCOMPARE(pane.HitLineNumber(), 2u);
            QVERIFY(pane.toPlainText().contains(QStringLiteral("2  two cat")));
            QVERIFY(pane.toPlainText().contains(QStringLiteral("1  one")));
            QTest::keyClick(&app.Frame(), Qt::Key_F3);
            QCOMPARE(pane.HitLineNumber(), 5u);
            QTest::keyClick(&app.Frame(), Qt::Key_F3);  // the next file's line
            QVERIFY(pane.toPlainText().contains(QString::fromUtf8("猫 cot")));
            QTest::keyClick(&app.Frame(), Qt::Key_F3);  // no line row after it: stays
            QVERIFY(pane.toPlainText().contains(QString::fromUtf8("猫 cot")));
            // Goes back over the file boundary, from b.txt to the last hit of a.txt.
            QTest::keyClick(&app.Frame(), Qt::Key_F3, Qt::ShiftModifier);
            QCOMPARE(pane.HitLineNumber(), 5u);
            // A file row shows the file's first lines, no line marked.
            QTest::keyClick(&list, Qt::Key_Home);
            QTest::keyClick(&list, Qt::Key_Down);
            // 0 stands for no hit line; real lines count from 1.
            QCOMPARE(pane.HitLineNumber(), 0u);
            QVERIFY(pane.toPlainText().startsWith(QStringLiteral("1  one")));
            QVERIFY(app.Frame().close());
            app.Shutdown();
        }
        // The pane is kept open for the next start.
        CPelMorApp next;
        QVERIFY(next.Start({}));
        QVERIFY(QTest::qWaitForWindowExposed(&next.Frame()));
        // Nothing has been searched in this run, so the pane's state can only come from the saved
        // settings.
        QVERIFY(next.View().Preview()->isVisible());
        QTest::keyClick(&next.Frame(), Qt::Key_F4);
        QVERIFY(!next.View().Preview()->isVisible());
        QCOMPARE(next.Settings().m_options.fPreview, 0);
    }

    void previewShowsAHitDeepInALargeFile() {
        TempDir tree;
        std::string big;
        // Makes about 5.5 MB of text before the only hit.
        for (int n = 1; n <= 200000; ++n) big += "line " + std::to_string(n) + " of filler text\r\n";
        big += "the cat at the end\r\n";
        tree.WriteFile("big.txt", big);
        CPelMorApp app;
        QVERIFY(StartAndSearch(app, tree));
        QTest::keyClick(&app.Frame(), Qt::Key_F4);
        QTest::keyClick(&app.Frame(), Qt::Key_F3);
        CPreviewPane& pane = *app.View().Preview();
        QCOMPARE(pane.HitLineNumber(), 200001u);
        const QStringList lines = pane.toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 11);  // ten before, none after
        QCOMPARE(lines.first(), QStringLiteral("199991  line 199991 of filler text"));
        QCOMPARE(lines.last(), QStringLiteral("200001  the cat at the end"));
    }

    void previewShowsAnArchiveMember() {
        TempDir tree;
        WriteStoredZip(tree.Path() / "docs.zip", {{"in/m.txt", "first\r\nsecond cat\r\n"}});
        CPelMorApp app;
        QVERIFY(StartAndSearch(app, tree, true));
        QTest::keyClick(&app.Frame(), Qt::Key_F4);
        QTest::keyClick(&app.Frame(), Qt::Key_F3);
        CPreviewPane& pane = *app.View().Preview();
        QCOMPARE(pane.HitLineNumber(), 2u);
        // The whole member fits in the pane, with CR LF turned into plain line breaks and nothing
        // after the last line.
        QCOMPARE(pane.toPlainText(), QStringLiteral("1  first\n2  second cat"));
    }
};

QTEST_MAIN(HitsTest)
#include "hits_test.moc"
