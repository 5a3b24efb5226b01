// The colour dialog: it shows the settings' colours, changes one through
// the colour chooser, and OK (a click or Enter) gives them to the settings
// and the list at once while Cancel (a click or Esc) leaves everything as
// it was.
#include <QApplication>
#include <QColorDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/colour_dialog.h"
#include "app/find_list.h"
#include "support/list_fixture.h"

namespace {

// Answers the colour chooser that the dialog is about to open with `colour`.
void AnswerChooser(const QColor& colour) {
    // The zero timer fires only once an event loop runs, which is the chooser's own modal loop.
    // This must therefore be called before the click that opens the chooser, because that click
    // does not return until the chooser closes. The colour is captured by value since this
    // function has returned by then.
    QTimer::singleShot(0, [colour] {
        auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        QVERIFY(chooser);
        chooser->setCurrentColor(colour);
        chooser->accept();
    });
}

// Matches the caption exactly, so an access key mark in a button's text would have to be part of
// `caption` as well.
QPushButton* Button(QDialog& dialog, const QString& caption) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == caption) {
            return button;
        }
    }
    return nullptr;
}

// The dialog the code under test runs modally, once it is on screen; a
// failing check leaves the lambda early, and the guard then closes the
// dialog so that the test ends.
class OpenDialog {
public:
    // Has to be built inside a timer callback while the modal dialog runs. Before that there is no
    // active modal widget, and one of another class casts to null.
    OpenDialog() : m_dialog(qobject_cast<CColorDlg*>(QApplication::activeModalWidget())) {
        if (m_dialog && !QTest::qWaitForWindowExposed(m_dialog)) {
            m_dialog = nullptr;
        }
    }
    // After OK, Enter or Esc the dialog is already hidden and keeps its result. Only one that is
    // still showing is rejected, which lets the blocked RunColourDialog call return.
    ~OpenDialog() {
        if (m_dialog && m_dialog->isVisible()) {
            m_dialog->reject();
        }
    }
    CColorDlg* operator->() const { return m_dialog; }
    CColorDlg& operator*() const { return *m_dialog; }
    explicit operator bool() const { return m_dialog != nullptr; }

private:
    CColorDlg* m_dialog;
};

// The colour of the list's empty area below its rows.
QColor ListBackground(CFindList& list) {
    // Takes the sample in the middle of the width and two pixels above the bottom edge, so the
    // rows must leave that spot free. The position comes from the image's own size, which keeps it
    // inside the picture when the screen is scaled.
    const QImage image = list.viewport()->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() - 2);
}

}  // namespace

// Each test builds its own ListFixture, so all start from black text, a 192,192,192 background and
// 255,255,0 for hits. The tests that run the dialog modally queue their user actions first and
// check settings and list after it returns.
class ColourDialogTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheSettingsColours() {
        ListFixture fixture;
        CColorDlg dialog(fixture.options, *fixture.list);
        dialog.show();
        CColorListBox& list = *dialog.ColourList();
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.item(0)->text(), QStringLiteral("テキストカラー"));
        QCOMPARE(list.Colour(0), QColor(0, 0, 0));
        QCOMPARE(list.item(1)->text(), QStringLiteral("背景色"));
        QCOMPARE(list.Colour(1), QColor(192, 192, 192));
        QCOMPARE(list.item(2)->text(), QStringLiteral("ヒット文字"));
        QCOMPARE(list.Colour(2), QColor(255, 255, 0));
        QVERIFY(dialog.ChangeButton()->isEnabled());
        // The change button needs a selected row to act on, so it follows the selection.
        list.clearSelection();
        QVERIFY(!dialog.ChangeButton()->isEnabled());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("ｶﾗｰ設定"));
    }

    void okAppliesTheChangedColour() {
        ListFixture fixture;
        fixture.ShowWithRows(6);
        fixture.Fill({Path("/a/")});
        // Taken before the change as a baseline, so that the same sample after OK proves a
        // repaint. Six rows of height with one entry leave the bottom empty.
        QCOMPARE(ListBackground(*fixture.list), QColor(192, 192, 192));
        // Queued before RunColourDialog, which blocks until the dialog closes. Capturing by
        // reference works because the fixture outlives that call.
        QTimer::singleShot(0, [&] {
            OpenDialog dialog;
            QVERIFY(dialog);
            dialog->ColourList()->setCurrentRow(1);
            AnswerChooser(QColor(10, 200, 30));
            QTest::mouseClick(dialog->ChangeButton(), Qt::LeftButton);
            // The dialog's own list shows the new colour before OK is pressed.
            QCOMPARE(dialog->ColourList()->Colour(1), QColor(10, 200, 30));
            QTest::mouseClick(Button(*dialog, QStringLiteral("OK")), Qt::LeftButton);
        });
        QVERIFY(RunColourDialog(fixture.options, *fixture.list, fixture.list.get()));
        // The settings hold a colour as decimal text, red, green and blue joined by commas:
        // QColor(10, 200, 30) becomes "10,200,30".
        QCOMPARE(fixture.options.bkColor.ToStdString(), std::string("10,200,30"));
        QCOMPARE(fixture.options.frColor.ToStdString(), std::string("0,0,0"));
        QCOMPARE(fixture.list->BackColour(), QColor(10, 200, 30));
        QCOMPARE(ListBackground(*fixture.list), QColor(10, 200, 30));
    }

    void okAppliesTheHitColour() {
        ListFixture fixture;
        QTimer::singleShot(0, [&] {
            OpenDialog dialog;
            QVERIFY(dialog);
            dialog->ColourList()->setCurrentRow(2);
            AnswerChooser(QColor(0, 255, 255));
            QTest::mouseClick(dialog->ChangeButton(), Qt::LeftButton);
            // Enter goes to the colour list and not to a button, so this covers accepting the
            // dialog while the list has the focus.
            QTest::keyClick(dialog->ColourList(), Qt::Key_Return);
        });
        QVERIFY(RunColourDialog(fixture.options, *fixture.list, fixture.list.get()));
        QCOMPARE(fixture.options.hitBkColor.ToStdString(), std::string("0,255,255"));
        QCOMPARE(fixture.options.bkColor.ToStdString(), std::string("192,192,192"));
        QCOMPARE(fixture.list->HitBackColour(), QColor(0, 255, 255));
    }

    void cancelKeepsSettingsAndList() {
        ListFixture fixture;
        QTimer::singleShot(0, [&] {
            OpenDialog dialog;
            QVERIFY(dialog);
            AnswerChooser(QColor(255, 0, 0));
            // A double-click: the first click, then the second one.
            QWidget* rows = dialog->ColourList()->viewport();
            // visualItemRect is in viewport coordinates, which is why the clicks below go to the
            // viewport and not to the list widget.
            const QPoint first = dialog->ColourList()->visualItemRect(dialog->ColourList()->item(0)).center();
            QTest::mouseClick(rows, Qt::LeftButton, Qt::NoModifier, first);
            QTest::mouseDClick(rows, Qt::LeftButton, Qt::NoModifier, first);
            QCOMPARE(dialog->ColourList()->Colour(0), QColor(255, 0, 0));
            // A second change, this time through the button, so that Cancel has two altered rows
            // to discard: 0 in red and 2 in magenta.
            dialog->ColourList()->setCurrentRow(2);
            AnswerChooser(QColor(255, 0, 255));
            QTest::mouseClick(dialog->ChangeButton(), Qt::LeftButton);
            QTest::keyClick(dialog->ColourList(), Qt::Key_Escape);
        });
        // A cancelled run returns false, and both changed colours must still have their old values
        // in the settings and in the list.
        QVERIFY(!RunColourDialog(fixture.options, *fixture.list, fixture.list.get()));
        QCOMPARE(fixture.options.frColor.ToStdString(), std::string("0,0,0"));
        QCOMPARE(fixture.options.hitBkColor.ToStdString(), std::string("255,255,0"));
        QCOMPARE(fixture.list->TextColour(), QColor(0, 0, 0));
        QCOMPARE(fixture.list->HitBackColour(), QColor(255, 255, 0));
    }
};

// Supplies main() with the QApplication that widgets need. The .moc include follows because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(ColourDialogTest)
#include "colour_dialog_test.moc"
