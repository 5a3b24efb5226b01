// The options dialog driven from the keyboard and the mouse: it always
// opens on "ｾﾞﾙｸ"; numbers out of range are refused with the range message
// and the field focused while the live settings keep their values; Cancel
// after changes on several pages changes nothing; the Basic-like preset
// is validated and reaches the settings file; an invalid metacharacter is
// refused with 650; the archive page shows the backends and refuses a
// work folder that does not exist; Tab follows the layout and the access
// keys reach their fields.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/options_dlg.h"
#include "platform/ini_file.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"
#include "widgets/qt_text.h"

namespace {

// Opens the options dialog on a Fixture's live settings, works it with keys and clicks, and checks
// which values reach those settings. The dialog edits a working copy that takes in a page when it
// is left and is handed over on OK, so tests compare the live options before and after. Controls
// are looked up on the page shown at the time, so the tab must be clicked first, and a
// CBoxAnswerer must exist before a step that brings up a message. These constants are tab
// positions, not the page ids from 204 up.
constexpr int kFindTab = 0;
constexpr int kDisplayTab = 1;
constexpr int kLaunchTab = 2;
constexpr int kMetaTab = 3;
constexpr int kArchiveTab = 4;

// Turns the settings into the text of their INI file, so that two states can be compared in one
// step over everything Save writes. The file is read before the temporary folder goes away at the
// end of the function.
std::string Saved(const COptions& options) {
    TempDir dir;
    platform::CIniFile ini(dir / "PELMOR.INI");
    options.Save(ini);
    ini.Save();
    return dir.ReadFile("PELMOR.INI");
}

// The options dialog over live settings, shown.
struct Fixture {
    // Members are destroyed in reverse order, so the dialog goes before the options and backends
    // it was built on.
    COptions options;
    // The third entry is the only one marked as missing; the archive page test relies on it for
    // its disabled box.
    CArchiveBackends backends{{{QStringLiteral("libarchive"), true},
                               {QStringLiteral("libarchive"), true},
                               {QStringLiteral("7zz"), false},
                               {QStringLiteral("libarchive"), true},
                               {QStringLiteral("libarchive"), true},
                               {QStringLiteral("libarchive"), true},
                               {QStringLiteral("libarchive"), true}}};
    std::unique_ptr<COptionsDlg> dialog;

    // Each call builds a new dialog and drops the one before, so pointers to earlier controls are
    // no longer valid. show() rather than a modal run keeps control in the test; the wait makes
    // sure that keys and focus work.
    bool Open() {
        dialog = std::make_unique<COptionsDlg>(options, backends, nullptr);
        dialog->show();
        return WaitUntilActiveWindow(*dialog);
    }
    void ClickTab(int tab) const { QTest::mouseClick(dialog.get(), Qt::LeftButton, {}, dialog->TabRect(tab).center()); }
    // Returns null when the current page has no such control, and callers use the result
    // unchecked. Do not keep it across a change of tab.
    template <typename T>
    T* Find(const char* name) const {
        return dialog->Page()->findChild<T*>(QLatin1String(name));
    }
    // Replaces the field's content key by key, so length limits and validators act as they do for
    // a user. An empty text leaves the field empty, and the focus stays in it.
    void Type(const char* field, const QString& text) const {
        QLineEdit* edit = Find<QLineEdit>(field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    void PressEnter() const {
        // Enter goes to the control that has the focus, as from a real keyboard, and to the dialog
        // itself if none has.
        QWidget* focus = dialog->focusWidget();
        QTest::keyClick(focus ? focus : dialog.get(), Qt::Key_Return);
    }
};

}  // namespace

class OptionsDlgTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetProfileFolder(); }

    void opensOnTheFirstTabEveryTime() {
        Fixture f;
        QVERIFY(f.Open());
        QCOMPARE(f.dialog->PageId(), 204);
        f.ClickTab(kMetaTab);
        // The fourth tab shows page 207, three after the first tab's 204.
        QCOMPARE(f.dialog->PageId(), 207);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // The earlier dialog was closed on another tab; a new one must not remember that.
        QVERIFY(f.Open());
        QCOMPARE(f.dialog->CurrentTab(), kFindTab);
        QCOMPARE(f.dialog->PageId(), 204);
    }

    // The values lie just outside the allowed ranges, 50 to 1000000 rows and 1 to 500 KB, and an
    // empty field counts as out of range too.
    void numbersOutOfRangeAreRefused_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString rows = QStringLiteral("50 から 1000000 の整数を入力してください。");
        const QString buffer = QStringLiteral("1 から 500 の整数を入力してください。");
        QTest::newRow("49 rows") << kDisplayTab << QStringLiteral("maxLines") << QStringLiteral("49") << rows;
        QTest::newRow("1000001 rows") << kDisplayTab << QStringLiteral("maxLines") << QStringLiteral("1000001") << rows;
        QTest::newRow("empty rows") << kDisplayTab << QStringLiteral("maxLines") << QString() << rows;
        QTest::newRow("0 KB buffer") << kFindTab << QStringLiteral("readKb") << QStringLiteral("0") << buffer;
        QTest::newRow("501 KB buffer") << kFindTab << QStringLiteral("readKb") << QStringLiteral("501") << buffer;
    }
    void numbersOutOfRangeAreRefused() {
        QFETCH(int, tab);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Fixture f;
        const std::string before = Saved(f.options);
        QVERIFY(f.Open());
        // Set up before Enter, as a modal message would otherwise wait for an answer.
        CBoxAnswerer boxes;
        f.ClickTab(tab);
        // A second, valid change on the same page shows whether a refused OK stores part of the
        // page.
        f.Find<QCheckBox>(tab == kDisplayTab ? "dragServer" : "sound")->click();  // changed too
        f.Type(field.toLatin1().constData(), typed);
        f.PressEnter();
        // Compared before the tab click below, so it covers the one message caused by Enter.
        QCOMPARE(boxes.Texts(), QStringList{message});
        QVERIFY(f.dialog->isVisible());
        QCOMPARE(f.dialog->focusWidget(), f.Find<QLineEdit>(field.toLatin1().constData()));
        // With five tabs this is the neighbour on the right, for example 2 after the display tab.
        f.ClickTab((tab + 1) % 5);  // the page is not left either
        QCOMPARE(f.dialog->CurrentTab(), tab);
        QCOMPARE(Saved(f.options), before);
    }

    void numbersInRangeAreTaken_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("readSize");
        // Each case changes one number, and the other must keep its default: 100000 rows, or 100
        // KB, which is stored in bytes as 102400.
        QTest::newRow("50 rows") << kDisplayTab << QStringLiteral("maxLines") << QStringLiteral("50") << 50 << 102400;
        QTest::newRow("1000000 rows") << kDisplayTab << QStringLiteral("maxLines") << QStringLiteral("1000000")
                                      << 1000000 << 102400;
        // Typed in KB and stored in bytes: 500 * 1024 = 512000.
        QTest::newRow("500 KB") << kFindTab << QStringLiteral("readKb") << QStringLiteral("500") << 100000 << 512000;
    }
    void numbersInRangeAreTaken() {
        QFETCH(int, tab);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, rows);
        QFETCH(int, readSize);
        Fixture f;
        QVERIFY(f.Open());
        CBoxAnswerer boxes;
        f.ClickTab(tab);
        f.Type(field.toLatin1().constData(), typed);
        f.PressEnter();
        QVERIFY(boxes.Texts().isEmpty());
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(f.options.iMaxLines, rows);
        QCOMPARE(f.options.iReadSize, readSize);
    }

    void fileEncodingIsChosenByKeyAndShownAgain() {
        Fixture f;
        QCOMPARE(f.options.iFileEncoding, 0);
        QVERIFY(f.Open());
        f.ClickTab(kFindTab);
        auto* combo = f.Find<QComboBox>("fileEncoding");
        QCOMPARE(combo->currentText(), QStringLiteral("自動判別"));
        QCOMPARE(combo->count(), 7);
        combo->setFocus();
        // Four steps down from the first choice lead to the fifth, which is stored as index 4.
        for (int i = 0; i < 4; ++i) QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), QStringLiteral("UTF-8"));
        f.PressEnter();
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(f.options.iFileEncoding, 4);

        // A new dialog reads the live options, so it shows what the first one stored.
        QVERIFY(f.Open());
        f.ClickTab(kFindTab);
        QCOMPARE(f.Find<QComboBox>("fileEncoding")->currentText(), QStringLiteral("UTF-8"));
    }

    void cancelAfterChangesOnSeveralPagesChangesNothing() {
        Fixture f;
        const std::string before = Saved(f.options);
        QVERIFY(f.Open());
        f.Find<QCheckBox>("sound")->click();
        f.Type("readKb", QStringLiteral("64"));
        f.ClickTab(kDisplayTab);
        f.Find<QCheckBox>("dir")->click();
        f.Type("maxLines", QStringLiteral("777"));
        f.ClickTab(kMetaTab);
        // The preset is applied as well, as a change that touches many fields at once.
        QTest::mouseClick(f.Find<QPushButton>("basic"), Qt::LeftButton);
        f.ClickTab(kLaunchTab);
        f.Type("editor", QStringLiteral("/usr/bin/vi"));
        // The display page was stored in the working copy on leaving it, while the live options
        // still have the old number; Cancel has to drop the copy as a whole.
        QCOMPARE(f.dialog->WorkingCopy().iMaxLines, 777);  // stored when the tab changed
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
        QCOMPARE(Saved(f.options), before);

        QVERIFY(f.Open());  // the next opening shows the live values
        f.ClickTab(kDisplayTab);
        QCOMPARE(f.Find<QLineEdit>("maxLines")->text(), QStringLiteral("100000"));
        // The box was clicked in the cancelled dialog, so this is the live state and not the one
        // shown last.
        QVERIFY(f.Find<QCheckBox>("dir")->isChecked());
    }

    void basicPresetIsValidatedAndKeptInTheSettingsFile() {
        Fixture f;
        QVERIFY(f.Open());
        f.ClickTab(kMetaTab);
        QTest::mouseClick(f.Find<QPushButton>("basic"), Qt::LeftButton);
        QCOMPARE(f.Find<QLineEdit>("meta389")->text(), QStringLiteral("AND"));
        QCOMPARE(f.Find<QLineEdit>("meta392")->text(), QStringLiteral("NOT"));
        // The preset button passes the focus on to the first field of the page.
        QCOMPARE(QApplication::focusWidget(), f.Find<QLineEdit>("meta387"));
        f.PressEnter();
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));

        // Goes the whole way through a file: saved, read by a second CIniFile and loaded into
        // fresh options, so nothing can pass just because it was still in memory.
        TempDir dir;
        platform::CIniFile ini(dir / "PELMOR.INI");
        f.options.Save(ini);
        QVERIFY(ini.Save());
        platform::CIniFile reread(dir / "PELMOR.INI");
        QVERIFY(reread.Load());
        COptions loaded;
        loaded.Load(reread, {});
        CMetaCharTable basic;
        basic.ApplyBasic();
        // Compares every entry with a table that had the preset applied directly, not only the
        // fields looked at above.
        for (int i = 0; i < CMetaCharTable::kCount; ++i) {
            QCOMPARE(loaded.metaChars.GetText(i).ToStdString(), basic.GetText(i).ToStdString());
        }

        QVERIFY(f.Open());  // and back to Standard
        f.ClickTab(kMetaTab);
        // The preset accepted before is now the live state, so going back to Standard really
        // changes something.
        QCOMPARE(f.Find<QLineEdit>("meta390")->text(), QStringLiteral("OR"));
        QTest::keyClick(f.dialog.get(), Qt::Key_K, Qt::AltModifier);
        QTRY_COMPARE(f.Find<QLineEdit>("meta390")->text(), QStringLiteral("||"));  // the button clicks shortly after
        f.PressEnter();
        QCOMPARE(f.options.metaChars.GetText(CMetaCharTable::kOr).ToStdString(), std::string("||"));
    }

    void invalidMetacharacterIsRefused() {
        Fixture f;
        QVERIFY(f.Open());
        CBoxAnswerer boxes;
        f.ClickTab(kMetaTab);
        f.Type("meta395", QStringLiteral("e"));  // the prefix must be punctuation
        f.PressEnter();
        // One message, and the live prefix checked below is still the backslash.
        QCOMPARE(boxes.Texts(), QStringList{MessageText(650)});
        QVERIFY(f.dialog->isVisible());
        QCOMPARE(f.dialog->focusWidget(), f.Find<QLineEdit>("meta395"));
        QCOMPARE(f.options.metaChars.GetText(CMetaCharTable::kPrefix).ToStdString(), std::string("\\"));
        f.Type("meta395", QStringLiteral("ab"));  // one byte at most
        // The second letter is not taken while typing, so no message is needed for it.
        QCOMPARE(f.Find<QLineEdit>("meta395")->text(), QStringLiteral("a"));
    }

    void archivePageShowsBackendsAndChecksTheFolder() {
        TempDir work;
        Fixture f;
        // The page starts with a folder that exists, so the later refusal is due to the name typed
        // in.
        f.options.strFTWorkPath = work.Path().c_str();
        QVERIFY(f.Open());
        CBoxAnswerer boxes;
        f.ClickTab(kArchiveTab);
        QVERIFY(f.Find<QCheckBox>("lha")->isEnabled());
        // ARJ belongs to the backend marked as missing in the fixture, so its box cannot be
        // changed.
        QVERIFY(!f.Find<QCheckBox>("arj")->isEnabled());
        QStringList labels;
        for (QLabel* label : f.dialog->Page()->findChildren<QLabel*>()) {
            labels << label->text();
        }
        // The missing backend is still named on the page.
        QVERIFY(labels.contains(QStringLiteral("[7zz]")));
        QVERIFY(labels.contains(QStringLiteral("[libarchive]")));

        f.Type("workPath", QString::fromStdString((work.Path() / "missing").string()));
        QTest::keyClick(f.dialog.get(), Qt::Key_S, Qt::AltModifier);  // speed first
        // The access key clicks the button a moment later, hence the waiting check.
        QTRY_VERIFY(f.Find<QRadioButton>("speed")->isChecked());
        f.PressEnter();
        QCOMPARE(boxes.Texts(), QStringList{MessageText(663)});
        QCOMPARE(f.dialog->focusWidget(), f.Find<QLineEdit>("workPath"));
        // The speed choice was valid, but the refused folder keeps the whole page from the live
        // options.
        QCOMPARE(f.options.optFTRemain, 0);

        f.Type("workPath", QString::fromStdString(work.Path().string()));
        f.Type("maxMember", QStringLiteral("64"));
        // The field counts in MB and 1 TB is 1048576 MB, so 2000000 is too much.
        f.Type("docCache", QStringLiteral("2000000"));  // over 1 TB: refused in its own field
        f.PressEnter();
        QCOMPARE(f.dialog->focusWidget(), f.Find<QLineEdit>("docCache"));
        QVERIFY(f.dialog->isVisible());
        // 0 is a valid cache size and is stored as such.
        f.Type("docCache", QStringLiteral("0"));
        f.Find<QCheckBox>("rar")->click();
        f.PressEnter();
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        // The speed choice made before the two refusals was kept in the dialog and is stored now.
        QCOMPARE(f.options.optFTRemain, 1);
        QCOMPARE(f.options.iFTMaxMember, 64);
        QCOMPARE(f.options.iDocCacheMb, 0);
        QCOMPARE(f.options.fFTRar, 0);
        QCOMPARE(f.options.fFT7z, 1);
        QCOMPARE(f.options.fFTArj, 1);  // kept while its backend is missing
    }

    void tabFollowsTheLayoutAndAccessKeysReachTheirFields() {
        Fixture f;
        QVERIFY(f.Open());
        f.ClickTab(kDisplayTab);
        QWidget* page = f.dialog->Page();
        // The object names in Tab order; "dir" comes twice because Tab goes round from Cancel to
        // the first field. The byteOffsets radio is missing because Tab stops only at the checked
        // button of a group.
        const QStringList expected{
            QStringLiteral("dir"),        QStringLiteral("file"),     QStringLiteral("dispDoc"),
            QStringLiteral("dragServer"), QStringLiteral("maxLines"), QStringLiteral("lineNumbers"),
            QStringLiteral("ok"),         QStringLiteral("cancel"),   QStringLiteral("dir")};
        f.Find<QCheckBox>("dir")->setFocus();
        // The starting field is the first entry, so the loop presses Tab one time fewer than there
        // are names.
        QStringList visited{QApplication::focusWidget()->objectName()};
        for (int i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, expected);

        // On a text field the access key only moves the focus; on a check box, as with B below, it
        // also toggles it.
        QTest::keyClick(page, Qt::Key_M, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), f.Find<QLineEdit>("maxLines"));
        const bool dispDoc = f.Find<QCheckBox>("dispDoc")->isChecked();
        QTest::keyClick(page, Qt::Key_B, Qt::AltModifier);
        QTRY_COMPARE(f.Find<QCheckBox>("dispDoc")->isChecked(), !dispDoc);
        QTest::keyClick(page, Qt::Key_P, Qt::AltModifier);  // the radio, 301 being disabled
        QTRY_VERIFY(f.Find<QRadioButton>("byteOffsets")->isChecked());
        f.PressEnter();  // OK is still the default after the focus passed it
        // 2 is the value for byte offsets, stored by Enter although no control was clicked with
        // the mouse for it.
        QCOMPARE(f.options.OptDispNum, 2);
    }
};

QTEST_MAIN(OptionsDlgTest)
#include "options_dlg_test.moc"
