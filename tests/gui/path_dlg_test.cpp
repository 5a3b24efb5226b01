// The path dialog driven as a user drives it: move to a folder and confirm
// it, type a folder's name, cancel; the narrowing box offered only with
// results, and confirming with it checked gives the narrowing pseudo-area.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/path_dlg.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"
#include "support/window_search.h"
#include "widgets/qt_text.h"

namespace {

// Most tests build a CPathDlg over a fresh TempDir and hand RunDriven a lambda that plays the user
// while the dialog's Run blocks. The lambda is queued first and fires inside Run's event loop,
// where it works on child widgets found by object name; Run's result then comes back to the test,
// which reads Path(). Folder areas are compared as text ending in a slash. The tests for the
// starting folder and the box's first state inspect the constructed dialog without running it.
const CDString kPseudo = "NARROW";

// Runs the dialog; once it shows, `act` plays the user.
bool RunDriven(CPathDlg& dialog, const std::function<void(CPathDlg&)>& act) {
    // Has to be queued before Run, which returns only when the dialog is finished. With the dialog
    // as context object, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog, act] {
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        act(dialog);
    });
    return dialog.Run();
}

// Gives null when the dialog has no child of that name or the box lacks the button. The name is
// the one Qt's own widget file dialog uses; a native platform dialog has no such child to find.
QPushButton* Button(CPathDlg& dialog, QDialogButtonBox::StandardButton which) {
    auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return box ? box->button(which) : nullptr;
}

// Clicks the real button instead of calling accept(), so whatever is connected to the button takes
// part in the test.
void Confirm(CPathDlg& dialog) { QTest::mouseClick(Button(dialog, QDialogButtonBox::Open), Qt::LeftButton); }

QCheckBox* NarrowBox(CPathDlg& dialog) { return dialog.findChild<QCheckBox*>(QStringLiteral("narrowing")); }

// The slash belongs to the area's form: the folder /tmp/x becomes the area "/tmp/x/".
CDString Area(const std::filesystem::path& folder) { return CDString(std::string_view(folder.string() + "/")); }

}  // namespace

class PathDlgTest : public QObject {
    Q_OBJECT

private slots:
    void folderMovedToIsTheArea() {
        TempDir tree;
        // The file matters only for its folder, which must exist before the dialog can move into
        // it.
        tree.WriteFile("資料/a.txt", "x");
        CPathDlg dialog(Area(tree.Path()), NarrowState::kUnavailable, kPseudo);
        QCOMPARE(dialog.windowTitle(), QString::fromUtf8("エリア設定"));
        const bool chosen = RunDriven(dialog, [&tree](CPathDlg& d) {
            d.setDirectory(QString::fromStdString((tree / "資料").string()));
            Confirm(d);
        });
        QVERIFY(chosen);
        // The expected text goes through Cp932 because the folder's name is not ASCII; "Sub Dir"
        // in the next test compares without it.
        QCOMPARE(dialog.Path().ToStdString(), Cp932((tree / "資料").string() + "/"));
    }

    void folderNameTypedIsTheArea() {
        TempDir tree;
        tree.WriteFile("Sub Dir/a.txt", "x");
        CPathDlg dialog(Area(tree.Path()), NarrowState::kOff, kPseudo);
        const bool chosen = RunDriven(dialog, [](CPathDlg& d) {
            auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QTest::keyClicks(name, QStringLiteral("Sub Dir"));
            // Return in the name field confirms by itself, with no click on Open; the relative
            // name typed comes back as the full folder path.
            QTest::keyClick(name, Qt::Key_Return);
        });
        QVERIFY(chosen);
        QCOMPARE(dialog.Path().ToStdString(), (tree / "Sub Dir").string() + "/");
    }

    void cancelChoosesNothing() {
        TempDir tree;
        CPathDlg dialog(Area(tree.Path()), NarrowState::kOn, kPseudo);
        QVERIFY(!RunDriven(
            dialog, [](CPathDlg& d) { QTest::mouseClick(Button(d, QDialogButtonBox::Cancel), Qt::LeftButton); }));
        // Starting from kOn makes this strict: the box is checked, yet a cancelled dialog must not
        // report the pseudo area.
        QVERIFY(dialog.Path().IsEmpty());
    }

    void emptyAreaStartsInTheCurrentDirectory() {
        TempDir tree;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QString::fromStdString(tree.Path().string())));
        CPathDlg dialog(CDString(), NarrowState::kUnavailable, kPseudo);
        // Restored before the comparison, since a failing QCOMPARE leaves the test at once and the
        // process would stay in the temporary folder. The dialog must therefore have taken its
        // folder while being constructed.
        QDir::setCurrent(before);
        // Both sides are made canonical so that a temporary folder reached through a symbolic link
        // still compares equal.
        QCOMPARE(QDir(dialog.directory()).canonicalPath(),
                 QDir(QString::fromStdString(tree.Path().string())).canonicalPath());
    }

    void narrowingBoxFollowsTheState_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("checked");
        QTest::newRow("no results") << int(NarrowState::kUnavailable) << false << false;
        QTest::newRow("results, a folder area") << int(NarrowState::kOff) << true << false;
        QTest::newRow("results, narrowing area") << int(NarrowState::kOn) << true << true;
    }
    void narrowingBoxFollowsTheState() {
        QFETCH(int, state);
        QFETCH(bool, enabled);
        QFETCH(bool, checked);
        TempDir tree;
        CPathDlg dialog(Area(tree.Path()), static_cast<NarrowState>(state), kPseudo);
        QCheckBox* box = NarrowBox(dialog);
        // The box must exist in the kUnavailable row too, where it is expected disabled rather
        // than absent.
        QVERIFY(box);
        QCOMPARE(box->isEnabled(), enabled);
        QCOMPARE(box->isChecked(), checked);
    }

    // Clicking the narrowing box turns it over; OK gives the pseudo area
    // when it ends checked, the folder when it ends unchecked.
    void narrowingBoxChoosesTheArea_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("givesPseudo");
        // Row names tell the state after the click: kOff starts unchecked, so one click checks it
        // and kPseudo is expected.
        QTest::newRow("checked") << int(NarrowState::kOff) << true;
        QTest::newRow("unchecked") << int(NarrowState::kOn) << false;
    }
    void narrowingBoxChoosesTheArea() {
        QFETCH(int, state);
        QFETCH(bool, givesPseudo);
        TempDir tree;
        CPathDlg dialog(Area(tree.Path()), static_cast<NarrowState>(state), kPseudo);
        QVERIFY(RunDriven(dialog, [](CPathDlg& d) {
            ClickButton(NarrowBox(d));
            Confirm(d);
        }));
        QCOMPARE(dialog.Path(), givesPseudo ? kPseudo : Area(tree.Path()));
    }
};

QTEST_MAIN(PathDlgTest)
#include "path_dlg_test.moc"
