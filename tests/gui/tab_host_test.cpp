// The page host: tabs as wide as the rules say, a click on a tab or
// Ctrl+Tab / Ctrl+Shift+Tab / Ctrl+PgDn / Ctrl+PgUp switching pages, a
// click beyond the last tab doing nothing, a page that refuses to be
// stored keeping its tab, and Enter and Esc inside a page acting for the
// dialog.
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "support/gui_support.h"
#include "widgets/tab_dlg.h"

namespace {

// A page with one field; its text is what it stores.
class CFieldPage : public CChildDlg {
public:
    // The two buttons come from CChildDlg's own helpers; the tests never click them and reach OK
    // and Cancel by Enter and Esc typed into the field.
    CFieldPage(int id, QWidget* host) : CChildDlg(id, host) {
        field = new QLineEdit(this);
        QPushButton* ok = MakeOkButton();
        QPushButton* cancel = MakeCancelButton();
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(field);
        layout->addWidget(ok);
        layout->addWidget(cancel);
    }
    QLineEdit* field;
};

// A host of `tabs` field pages over a placeholder of a given size; a page
// holding "stay" refuses to be stored.
class CTestHost : public CTabDlg {
public:
    // Page ids are 100 plus the tab number, here and in SelectTab, so the first page is 100 and
    // belongs to tab 0.
    CTestHost(int tabs, QSize placeholder) : CTabDlg(nullptr) {
        (new QVBoxLayout(this))->addWidget(PageArea());
        Placeholder()->setFixedSize(placeholder);
        SetupTabs(tabs, false);
        ShowFirstPage(100, std::make_unique<CFieldPage>(100, this));
    }
    // The cast holds because this host makes no other kind of page. Call this again after a switch
    // instead of keeping the pointer: each switch brings in a new page with a new field.
    QLineEdit* Field() const { return static_cast<CFieldPage*>(Page())->field; }

    QStringList stored;

protected:
    // With `store` false the page is filled from its id; with true its text is taken. A refusal
    // returns before the push, so `stored` lists accepted pages only, in the order they were left.
    bool ExchangePage(bool store) override {
        if (!store) {
            Field()->setText(QStringLiteral("page %1").arg(PageId()));
            return true;
        }
        if (Field()->text() == QStringLiteral("stay")) {
            return false;
        }
        stored.push_back(Field()->text());
        return true;
    }
    // A negative tab is what TabAt gives for a point beyond the last one (-1). The current tab is
    // turned down too, so choosing it again neither stores nor rebuilds its page.
    bool SelectTab(int tab) override {
        if (tab < 0 || tab == CurrentTab()) {
            return false;
        }
        return SwitchPage(tab, 100 + tab, std::make_unique<CFieldPage>(100 + tab, this));
    }
    int DrawTabCaption(QPainter& painter, int tab, const QRect& box, bool) override {
        return DrawCentredCaption(painter, QStringLiteral("tab %1").arg(tab), box);
    }
};

// A QVERIFY in the constructor would return from the constructor alone, so the outcome is kept in
// `ok` for the test body to check.
struct Shown {
    explicit Shown(QWidget& widget) {
        widget.show();
        ok = QTest::qWaitForWindowExposed(&widget);
    }
    bool ok;
};

}  // namespace

class TabHostTest : public QObject {
    Q_OBJECT

private slots:
    void tabsShareTheFrameWidth_data() {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("frameWidth");
        QTest::addColumn<int>("tabWidth");
        // The first two rows equal the frame width over the tab count plus one: 300 / 3 = 100 and
        // 300 / 4 = 75. For five tabs that would give 55, but 60 is expected, and 5 * 60 = 300
        // still fits into 330.
        QTest::newRow("two tabs over 300") << 2 << 300 << 100;
        QTest::newRow("three tabs over 300") << 3 << 300 << 75;
        QTest::newRow("five tabs over 330") << 5 << 330 << 60;
    }
    void tabsShareTheFrameWidth() {
        QFETCH(int, tabs);
        QFETCH(int, frameWidth);
        QFETCH(int, tabWidth);
        // The frame lies two pixels outside the placeholder on each side.
        CTestHost host(tabs, QSize(frameWidth - 4, 120));
        Shown shown(host);
        QVERIFY(shown.ok);
        for (int tab = 0; tab < tabs; ++tab) {
            QCOMPARE(host.TabRect(tab).width(), tabWidth);
            // TabAt has to be the inverse of TabRect: the click tests below aim at these centres.
            QCOMPARE(host.TabAt(host.TabRect(tab).center()), tab);
        }
        // The step from one tab to the next equals the width, so neighbours neither overlap nor
        // leave a gap.
        QCOMPARE(host.TabRect(1).left() - host.TabRect(0).left(), tabWidth);
        // The selected tab stands one pixel higher.
        QCOMPARE(host.TabRect(0).top(), host.TabRect(1).top() - 1);
    }

    void clickAndKeysSwitchPages() {
        CTestHost host(3, QSize(300, 100));
        Shown shown(host);
        QVERIFY(shown.ok);
        QCOMPARE(host.Field()->text(), QStringLiteral("page 100"));

        QTest::mouseClick(&host, Qt::LeftButton, {}, host.TabRect(2).center());
        QCOMPARE(host.CurrentTab(), 2);
        QCOMPARE(host.PageId(), 102);
        QCOMPARE(host.Field()->text(), QStringLiteral("page 102"));
        // One entry only: leaving page 100 stored it, while filling page 102 stored nothing.
        QCOMPARE(host.stored, QStringList{QStringLiteral("page 100")});
        // The new page's field takes the focus, so typing goes on there without another click.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(host.Field()));

        QTest::keyClick(host.Field(), Qt::Key_Tab, Qt::ControlModifier);  // wraps round
        QCOMPARE(host.CurrentTab(), 0);
        QTest::keyClick(host.Field(), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(host.CurrentTab(), 1);
        // Qt reports Shift+Tab as Key_Backtab, so the backward switch arrives as this key and not
        // as Key_Tab.
        QTest::keyClick(host.Field(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(host.CurrentTab(), 0);
        // Wraps the other way, from tab 0 to the last tab, 2.
        QTest::keyClick(host.Field(), Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(host.CurrentTab(), 2);
        QCOMPARE(host.Field()->text(), QStringLiteral("page 102"));
    }

    void clickBeyondTheLastTabDoesNothing() {
        CTestHost host(2, QSize(300, 100));
        Shown shown(host);
        QVERIFY(shown.ok);
        const QRect last = host.TabRect(1);
        // QRect::right() is the last pixel inside the tab, so this point lies 10 pixels past it,
        // at the height of the tabs.
        const QPoint beyond(last.right() + 10, last.center().y());
        QCOMPARE(host.TabAt(beyond), -1);
        QTest::mouseClick(&host, Qt::LeftButton, {}, beyond);
        QCOMPARE(host.CurrentTab(), 0);
        QVERIFY(host.stored.isEmpty());
    }

    void refusingPageKeepsItsTab() {
        CTestHost host(3, QSize(300, 100));
        Shown shown(host);
        QVERIFY(shown.ok);
        host.Field()->setText(QStringLiteral("stay"));
        QTest::mouseClick(&host, Qt::LeftButton, {}, host.TabRect(1).center());
        QTest::keyClick(host.Field(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(host.CurrentTab(), 0);
        // The typed text still stands, so the page was neither replaced nor filled again; either
        // would show "page" and a number.
        QCOMPARE(host.Field()->text(), QStringLiteral("stay"));
        QTest::keyClick(host.Field(), Qt::Key_Return);  // OK refused as well
        QVERIFY(host.isVisible());
    }

    void enterAndEscInAPageActForTheDialog() {
        CTestHost host(2, QSize(300, 100));
        Shown shown(host);
        QVERIFY(shown.ok);
        QTest::keyClick(host.Field(), Qt::Key_Return);
        QCOMPARE(host.result(), int(QDialog::Accepted));
        QCOMPARE(host.stored, QStringList{QStringLiteral("page 100")});

        CTestHost other(2, QSize(300, 100));
        Shown again(other);
        QVERIFY(again.ok);
        // A second host is needed because Enter has already finished the first. Esc must leave
        // `stored` empty, unlike Enter.
        QTest::keyClick(other.Field(), Qt::Key_Escape);
        // Rejected is also the result a QDialog starts with, so this check is the one that proves
        // Esc closed it.
        QVERIFY(!other.isVisible());
        QCOMPARE(other.result(), int(QDialog::Rejected));
        QVERIFY(other.stored.isEmpty());
    }
};

QTEST_MAIN(TabHostTest)
#include "tab_host_test.moc"
