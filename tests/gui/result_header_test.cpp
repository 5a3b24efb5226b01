// The header bar: its items for each display type and selected row, a
// dragged divider stored into the settings with the list repainted, and
// the clicks that sort or open the menu.
#include <QFontMetrics>
#include <QMenu>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <map>

#include "app/find_list.h"
#include "app/result_header.h"
#include "support/list_fixture.h"

namespace {

// Drives the header of a live result list through a ListFixture, which holds the list, its store
// and its options. Most tests show the list, fill it with sample results, then read the header's
// items or send it mouse events. Effects are checked in the header's items, in the width fields of
// the options and in the sort key of the store's entries. The items depend on the display type and
// the selected row, so an item index has a meaning only once both are set.
QStringList Captions(const CResultHeader& header) {
    QStringList captions;
    for (int i = 0; i < header.ItemCount(); ++i) {
        captions << header.ItemCaption(i);
    }
    return captions;
}

// Runs in the same item order as Captions, so index i in both lists is the same column.
QList<int> Widths(const CResultHeader& header) {
    QList<int> widths;
    for (int i = 0; i < header.ItemCount(); ++i) {
        widths << header.ItemWidth(i);
    }
    return widths;
}

// Aims at the middle of the item, away from its edges, where a press would take hold of a divider.
void ClickItem(CResultHeader& header, int item) {
    QTest::mouseClick(&header, Qt::LeftButton, Qt::NoModifier, header.ItemRect(item).center());
}

// Counts the paint events of one widget without disturbing them: the filter returns false, so the
// widget still receives each event. The count is public so that a test can zero it after its setup
// has painted.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

}  // namespace

class ResultHeaderTest : public QObject {
    Q_OBJECT
private slots:
    void itemsFollowTypeAndSelectedRow_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("row");  // -1: no selection
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<int>>("widths");
        const int tree = static_cast<int>(EDisplayType::Tree);
        const int byPath = static_cast<int>(EDisplayType::ByPath);
        const int list = static_cast<int>(EDisplayType::List);
        const int byFile = static_cast<int>(EDisplayType::ByFile);
        // Default widths: cxDown 25, cxTreePath 25, cxTreeFile 33, cxTreeLine 49, cxListLine 25,
        // cxPathPath 25, cxPathLine 41, cxFileFile 25, cxFileLine 41, cxName 200, cxSize 95,
        // cxDate 110, cxAttr 120, cxPath 280, cxLine 70, cxCount 45.
        QTest::newRow("tree, nothing selected") << tree << -1 << QStringList{""} << QList<int>{25};
        // In the tree the blank first item widens with the kind of row: 25 for a path, 33 for a
        // file, 49 for a line. Path is 5000 wide here because it comes last; where other columns
        // follow it, as in the file row of the by-file type, it takes 280 from cxPath.
        QTest::newRow("tree, path") << tree << 0 << QStringList{"", "件数", "Path"} << QList<int>{25, 45, 5000};
        QTest::newRow("tree, file") << tree << 1 << QStringList{"", "Name", "件数", "Size", "Date", "Attr"}
                                    << QList<int>{33, 200, 45, 95, 110, 120};
        QTest::newRow("tree, line") << tree << 2 << QStringList{"", "Line", "Text"} << QList<int>{49, 70, 5000};
        QTest::newRow("by path, path") << byPath << 0 << QStringList{"", "Path"} << QList<int>{25, 5000};
        QTest::newRow("by path, line") << byPath << 1 << QStringList{"", "Name", "Line", "Text"}
                                       << QList<int>{41, 200, 70, 5000};
        // Unlike the tree, which shows just the blank item without a selection, the list type has
        // its full set of columns from the start.
        QTest::newRow("list, nothing selected")
            << list << -1 << QStringList{"", "Path", "Name", "Line", "Text"} << QList<int>{25, 280, 200, 70, 5000};
        QTest::newRow("by file, file") << byFile << 0 << QStringList{"", "Name", "件数", "Path", "Size", "Date", "Attr"}
                                       << QList<int>{25, 200, 45, 280, 95, 110, 120};
        QTest::newRow("by file, line") << byFile << 1 << QStringList{"", "Line", "Text"} << QList<int>{41, 70, 5000};
    }

    void itemsFollowTypeAndSelectedRow() {
        QFETCH(int, type);
        QFETCH(int, row);
        QFETCH(QStringList, captions);
        QFETCH(QList<int>, widths);
        ListFixture fixture;
        fixture.ShowWithRows(12);
        fixture.Fill(SampleResults());
        fixture.list->SetDisplayType(static_cast<EDisplayType>(type));
        // A negative row cannot be clicked, so the selection is cleared outright instead of
        // relying on what filling and the type change left behind.
        if (row < 0) {
            fixture.list->ClearSelection();
        } else {
            fixture.ClickRow(row);
        }
        const CResultHeader& header = *fixture.list->Header();
        QCOMPARE(Captions(header), captions);
        QCOMPARE(Widths(header), widths);
    }

    void hiddenHeaderCatchesUpWhenShown() {
        ListFixture fixture;
        fixture.ShowWithRows(12);
        fixture.Fill(SampleResults());
        fixture.list->SetHeaderVisible(false);
        QVERIFY(fixture.list->Header()->isHidden());
        // Row 1 is a file in the tree, the type in force when none is set. It is selected while
        // the header is hidden, so the captions below are right only if showing the header brings
        // its items up to date.
        fixture.ClickRow(1);
        fixture.list->SetHeaderVisible(true);
        QCOMPARE(Captions(*fixture.list->Header()), (QStringList{"", "Name", "件数", "Size", "Date", "Attr"}));
        QVERIFY(fixture.list->Header()->geometry().height() >= CResultHeader::kHeight);
    }

    void draggedDividerIsStoredAndListRepaints() {
        ListFixture fixture;
        fixture.ShowWithRows(12);
        fixture.Fill(SampleResults());
        fixture.list->SetDisplayType(EDisplayType::ByFile);
        fixture.ClickRow(0);
        CResultHeader& header = *fixture.list->Header();
        // Watches the viewport, because a scroll area's contents are painted there and not on the
        // list widget itself.
        PaintCounter listPaints(fixture.list->viewport());
        QCoreApplication::processEvents();
        // Events still pending from the setup are handled first and their paints forgotten, so a
        // later count above zero comes from the drag.
        listPaints.paints = 0;

        // QRect's right edge is the item's last pixel, so one more to the right is the first pixel
        // past it, and 8 down keeps the point inside the bar.
        const QPoint divider = header.ItemRect(1).topRight() + QPoint(1, 8);  // after Name
        QTest::mousePress(&header, Qt::LeftButton, Qt::NoModifier, divider);
        // Built by hand to state that the left button is held: a move changes no button, hence
        // NoButton, while the set of pressed buttons is LeftButton.
        QMouseEvent move(QEvent::MouseMove, QPointF(divider + QPoint(30, 0)),
                         header.mapToGlobal(QPointF(divider + QPoint(30, 0))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&header, &move);
        QTest::mouseRelease(&header, Qt::LeftButton, Qt::NoModifier, divider + QPoint(30, 0));
        // Repaints asked for with update() arrive through the event loop, so the counter sees them
        // only after this.
        QCoreApplication::processEvents();

        const COptions defaults;
        // Moving the divider 30 pixels right turns 200 into 230. The blank item before Name and
        // the Path column after it must keep their defaults, so the drag does not take width from
        // them.
        QCOMPARE(fixture.options.cxName, defaults.cxName + 30);
        QCOMPARE(fixture.options.cxFileFile, defaults.cxFileFile);
        QCOMPARE(fixture.options.cxPath, defaults.cxPath);
        QCOMPARE(header.ItemWidth(1), defaults.cxName + 30);
        QVERIFY(listPaints.paints > 0);
        QCOMPARE(fixture.store.Entries().m_nSortKey, kSortNone);  // a drag is no click

        // The width serves every type that has the column.
        fixture.list->SetDisplayType(EDisplayType::Tree);
        fixture.ClickRow(1);
        QCOMPARE(header.ItemWidth(1), defaults.cxName + 30);
    }

    // The default widths show whole what their columns hold in the list's
    // default font: seven-digit line numbers, the date, a size beyond
    // 4 GB, an archive member's name, a folder path of some depth.
    void defaultWidthsFitWhatTheyHold_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("line number") << "cxLine"
                                     << "9999999:";
        QTest::newRow("date") << "cxDate"
                              << "23/11/14 22:13";
        QTest::newRow("size") << "cxSize"
                              << "*4294967295";
        QTest::newRow("archive member") << "cxName"
                                        << "docs-1999.lzh/readme.txt";
        QTest::newRow("attributes and encoding") << "cxAttr"
                                                 << "A [ISO-2022-JP]";
        QTest::newRow("path") << "cxPath" << QString::fromUtf8("/home/user/documents/報告書/2024年度/");
    }
    void defaultWidthsFitWhatTheyHold() {
        QFETCH(QString, column);
        QFETCH(QString, text);
        const std::map<QString, int COptions::*> keys = {{"cxLine", &COptions::cxLine}, {"cxDate", &COptions::cxDate},
                                                         {"cxSize", &COptions::cxSize}, {"cxName", &COptions::cxName},
                                                         {"cxPath", &COptions::cxPath}, {"cxAttr", &COptions::cxAttr}};
        ListFixture fixture;
        // Nothing is shown or filled here: a new fixture's options supply the default, and at()
        // throws for a column name missing from the map.
        const int width = fixture.options.*keys.at(column);
        // A text column starts 6 pixels into its width and is cut when wider.
        const int needed = QFontMetrics(fixture.list->font()).horizontalAdvance(text) + 6;
        QVERIFY2(needed <= width, qPrintable(QStringLiteral("%1 needs %2, has %3").arg(text).arg(needed).arg(width)));
    }

    // A double-click on a divider fits that column to the widest text of
    // the rows in view, narrower or wider, and stores the width.
    void doubleClickedDividerFitsTheColumn_data() {
        QTest::addColumn<int>("startWidth");
        // The two starts lie on either side of the fitted width, so one row makes the column grow
        // and the other makes it shrink.
        QTest::newRow("too narrow") << 20;
        QTest::newRow("too wide") << 600;
    }
    void doubleClickedDividerFitsTheColumn() {
        QFETCH(int, startWidth);
        ListFixture fixture;
        // Set before the list is shown and filled, so the double-click starts from this width and
        // not from the default 200.
        fixture.options.cxName = startWidth;
        fixture.ShowWithRows(12);
        fixture.Fill(SampleResults());
        fixture.list->SetDisplayType(EDisplayType::ByFile);
        fixture.ClickRow(0);
        CResultHeader& header = *fixture.list->Header();
        QCOMPARE(header.ItemCaption(1), QStringLiteral("Name"));
        QTest::mouseDClick(&header, Qt::LeftButton, Qt::NoModifier, header.ItemRect(1).topRight() + QPoint(1, 8));

        const QFontMetrics metrics(fixture.list->font());
        int widest = 0;
        for (int row = 0; row < fixture.list->RowCount(); ++row) {
            // Line rows are passed over because their first text belongs to another column; in the
            // other rows of this type the first text is the name.
            if (fixture.store.Entries().GetEntryKind(fixture.list->RowEntry(row)) != kEntryLine) {
                widest = std::max(widest, metrics.horizontalAdvance(fixture.list->RowTexts(row).front()));
            }
        }
        // Without at least one measured name the bounds below would say nothing about fitting.
        QVERIFY(widest > 0);
        QVERIFY(fixture.options.cxName >= widest + 6);
        // Allows up to 4 pixels of slack beyond the 6 before the text: a widest name of 120 pixels
        // accepts widths from 126 to 130.
        QVERIFY(fixture.options.cxName <= widest + 10);
        QCOMPARE(header.ItemWidth(1), fixture.options.cxName);
    }

    void clicksSortOrOpenTheMenu() {
        ListFixture fixture;
        fixture.ShowWithRows(12);
        fixture.Fill(SampleResults());
        const CListEntryArray& entries = fixture.store.Entries();
        CResultHeader& header = *fixture.list->Header();

        fixture.ClickRow(1);   // tree, file: Name 件数 Size Date Attr
        ClickItem(header, 5);  // Attr never sorts
        QCOMPARE(entries.m_nSortKey, kSortNone);
        // The blank item is number 0, so 件数 is 2 and Date is 4. Each click on another sortable
        // column replaces the key.
        ClickItem(header, 2);
        QCOMPARE(entries.m_nSortKey, kSortCount);
        ClickItem(header, 4);
        QCOMPARE(entries.m_nSortKey, kSortDate);

        fixture.list->SetDisplayType(EDisplayType::List);
        ClickItem(header, 2);  // Name: setup, メモ, 空, 報告書 by their codes
        QCOMPARE(entries.m_nSortKey, kSortName);
        QCOMPARE(entries.m_bAscending, 1);
        // Rows come back as entry numbers: setup is 8, メモ 5, 空 2 and 報告書 3, while store order is
        // 2, 3, 5, 8.
        QCOMPARE(fixture.Rows(), (std::vector<uint32_t>{8, 5, 2, 3}));
        // A second click on the same column keeps the key and turns the direction round.
        ClickItem(header, 2);
        QCOMPARE(entries.m_bAscending, 0);
        ClickItem(header, 1);  // Path: back to store order
        QCOMPARE(entries.m_nSortKey, kSortNone);
        // Taking the sort key away must also undo the descending order left by the last click.
        QCOMPARE(fixture.Rows(), (std::vector<uint32_t>{2, 3, 5, 8}));

        ClickItem(header, 0);
        // The menu has to be open when the click returns, so the header may not open it with a
        // blocking exec(), which would hold the test at the click.
        QVERIFY(fixture.list->PopupMenu()->isVisible());
        // The menu's top left corner meets the header's bottom left corner, in screen coordinates
        // because a popup is a window of its own.
        QCOMPARE(fixture.list->PopupMenu()->pos(), header.mapToGlobal(QPoint(0, header.height())));
        // Closed before the fixture goes, as an open popup keeps hold of mouse and keyboard input.
        fixture.list->PopupMenu()->hide();
    }
};

QTEST_MAIN(ResultHeaderTest)
#include "result_header_test.moc"
