// The keyword registration dialog and the entry editors, driven as a user
// drives them: a new entry that refers to itself is refused with 656 and
// the dialog stays open; moving entries up and down keeps the list and
// "METASTR.INI" in the same order; Cancel after deleting leaves registry
// and file as they were; a failed write shows 626 and can be retried; the
// keyword page inserts entry references and the input helper inserts
// metacharacters; the menu's registry mode offers the entries alone; the
// plain entry lists add, insert, rename and keep their last entry.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "editors/entry_combo_page.h"
#include "editors/entry_list_page.h"
#include "editors/input_helper_page.h"
#include "editors/keyword_edit_page.h"
#include "editors/keyword_entry_dlg.h"
#include "editors/keyword_entry_dlgs.h"
#include "editors/keyword_line_edit.h"
#include "editors/plain_entry_dlgs.h"
#include "engine/metachar_table.h"
#include "platform/ini_file.h"
#include "settings/keyword_entry_file.h"
#include "settings/settings_files.h"
#include "support/gui_support.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Looked up on each call rather than kept, so a test and the dialog's default saver go by the
// current profile folder, which init() resets between tests.
std::filesystem::path EntryFile() {
    std::filesystem::path path;
    ProfileFilePath(kKeywordEntryFileName, path);
    return path;
}

// Keeps the registry's own order, so comparing the result with a list checks the sequence of the
// entries as well as their names.
QStringList Names(const CKeywordRegistry& registry) {
    QStringList names;
    for (const CKeywordEntry& entry : registry.GetEntries()) {
        names << ToQString(entry.name);
    }
    return names;
}

// The registration dialog over a registry loaded from the profile's entry
// file, writing it back on OK.
struct Fixture {
    CMetaCharTable meta;
    CKeywordRegistry registry;
    CDString keyword;
    // Declared last and so destroyed first: on OK the dialog writes its results into the keyword
    // and the registry above, which therefore have to outlive it.
    std::unique_ptr<CKeywordEntryDlg> dialog;

    // With a null pointer no file is written, and the registry gets what loading yields for a
    // freshly reset profile, the sample entries. An empty string is not null and would write an
    // empty file.
    explicit Fixture(const char* entries = nullptr) {
        if (entries) {
            WriteBytes(EntryFile(), entries);
        }
        // Has to follow the write above, since the registry is filled once here and the dialog
        // starts from it.
        LoadKeywordEntries(EntryFile(), meta, registry);
    }
    bool Open(CKeywordEntryDlg::EMode mode, CKeywordEntryDlg::EntrySaver saver = SaveProfileKeywordEntries) {
        dialog = std::make_unique<CKeywordEntryDlg>(keyword, registry, meta, mode, std::move(saver), nullptr);
        dialog->show();
        return WaitUntilActiveWindow(*dialog);
    }
    // Searched for in the current page on each call, because changing the tab changes what Page()
    // returns. On a page without an entry list findChild gives null, so List(), Rows() and
    // SelectRow() need the entry page in front.
    CEntryListPage* ListPage() const { return dialog->Page()->findChild<CEntryListPage*>(); }
    QListWidget* List() const { return ListPage()->List(); }
    QPushButton* Button(const char* name) const { return dialog->Page()->findChild<QPushButton*>(QLatin1String(name)); }
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < List()->count(); ++i) {
            rows << List()->item(i)->text();
        }
        return rows;
    }
    // A real mouse click, so focus and selection change as they do for a user. visualItemRect() is
    // in viewport coordinates, which is why the click goes to the viewport and not to the list
    // itself. The row has to exist.
    void SelectRow(int row) const {
        QListWidget* list = List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
};

// Both fields are cleared first because keyClicks() adds at the cursor. That lets one dialog be
// filled twice, as after a refusal, without the earlier text staying in front of the new one.
void TypeEntry(CEntryDlgFrame& dialog, const QString& name, const QString& content) {
    dialog.NameEdit()->clear();
    QTest::keyClicks(dialog.NameEdit(), name);
    auto* contentEdit = dialog.findChild<QPlainTextEdit*>(QStringLiteral("content"));
    contentEdit->clear();
    QTest::keyClicks(contentEdit, content);
}

// The buttons are found by object name. In the dialogs driven here "first" takes the entry over
// and "second" deletes it when changing an entry. An unknown name gives null.
QPushButton* DialogButton(QDialog& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(QLatin1String(name));
}

}  // namespace

class EntryEditorsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so an entry file written by
    // one test is not loaded by the next.
    void init() { ResetProfileFolder(); }

    void newEntryReferringToItselfIsRefused() {
        Fixture f("[MetaString]\nprinters=canon || epson\n");
        QVERIFY(f.Open(CKeywordEntryDlg::kRegistryMode));
        CBoxAnswerer boxes;
        bool stayedOpen = false;
        // The driver has to be in place before the click on "newEntry": the dialog is worked
        // through during that click, and the results are checked right after it.
        CDialogDriver<CNewKeywordEntryDlg> user(
            [&](CNewKeywordEntryDlg& dialog) {
                // The content names the entry being created, which is not in the registry yet, so
                // the check has to compare against the typed name and not just against existing
                // entries.
                TypeEntry(dialog, QStringLiteral("self"), QStringLiteral("a || [[self]]"));
                QTest::mouseClick(DialogButton(dialog, "first"), Qt::LeftButton);
                // Read inside the steps, because by the time the click on "newEntry" returns the
                // dialog has closed in either case.
                stayedOpen = dialog.isVisible();
                // The same dialog now gets a reference to a different, existing entry. Its
                // acceptance shows that 656 is about the self-reference and not about references
                // in general.
                TypeEntry(dialog, QStringLiteral("makers"), QStringLiteral("[[printers]] || ricoh"));
                QTest::mouseClick(DialogButton(dialog, "first"), Qt::LeftButton);
            },
            false);
        QTest::mouseClick(f.Button("newEntry"), Qt::LeftButton);
        QVERIFY(user.Done());
        QVERIFY(stayedOpen);
        QCOMPARE(boxes.Texts(), QStringList{MessageText(656)});
        QCOMPARE(f.Rows(), (QStringList{QStringLiteral("printers = canon || epson"),
                                        QStringLiteral("makers = [[printers]] || ricoh")}));
        // The new entry went to the end of the list, after "printers", and became the current row.
        QCOMPARE(f.List()->currentRow(), 1);
        QCOMPARE(f.registry.GetCount(), 1);  // the live registry waits for OK
        // Return in the list works as OK: the dialog's working list goes into the live registry at
        // this point.
        QTest::keyClick(f.List(), Qt::Key_Return);
        QCOMPARE(Names(f.registry), (QStringList{QStringLiteral("printers"), QStringLiteral("makers")}));
    }

    void movesKeepListAndFileInTheSameOrder() {
        Fixture f("[MetaString]\na=1\nb=2\nc=3\nd=4\n");
        QVERIFY(f.Open(CKeywordEntryDlg::kRegistryMode));
        f.SelectRow(0);
        // The first row has nowhere to go up to, so its button is disabled.
        QVERIFY(!f.Button("entryUp")->isEnabled());
        // Three moves carry "a" from row 0 to row 3, giving b, c, d, a. This works without
        // selecting again because the selection travels with the moved entry.
        QTest::mouseClick(f.Button("entryDown"), Qt::LeftButton);
        QTest::mouseClick(f.Button("entryDown"), Qt::LeftButton);
        QTest::mouseClick(f.Button("entryDown"), Qt::LeftButton);
        QVERIFY(!f.Button("entryDown")->isEnabled());
        // Row 1 of b, c, d, a is "c"; one step up gives c, b, d, a.
        f.SelectRow(1);
        QTest::mouseClick(f.Button("entryUp"), Qt::LeftButton);
        const QStringList rows = f.Rows();
        QCOMPARE(rows, (QStringList{QStringLiteral("c = 3"), QStringLiteral("b = 2"), QStringLiteral("d = 4"),
                                    QStringLiteral("a = 1")}));
        QCOMPARE(f.List()->currentRow(), 0);
        QTest::mouseClick(f.Button("ok"), Qt::LeftButton);

        // A second registry read from disk, so the comparison tests what was written and not what
        // the dialog or the live registry holds in memory.
        CKeywordRegistry reread;
        LoadKeywordEntries(EntryFile(), f.meta, reread);
        QStringList fromFile;
        for (const CKeywordEntry& entry : reread.GetEntries()) {
            // Built in the "name = content" form of the list rows, so both lists can be compared
            // directly, order included.
            fromFile << ToQString(entry.name) + QStringLiteral(" = ") + ToQString(entry.content);
        }
        QCOMPARE(fromFile, rows);
    }

    void cancelAfterDeletingChangesNothing() {
        Fixture f("[MetaString]\na=1\nb=2\n");
        // Taken before the dialog opens, so that any write during the session would show up as a
        // difference at the end.
        const std::string before = ReadBytes(EntryFile());
        QVERIFY(f.Open(CKeywordEntryDlg::kRegistryMode));
        // Row 0 is deleted twice: first "a", then "b", which has moved up into its place. Each
        // turn has its own driver because each opens a new dialog.
        for (int i = 0; i < 2; ++i) {
            CDialogDriver<CChangeKeywordEntryDlg> user(
                [](CChangeKeywordEntryDlg& dialog) {
                    QTest::mouseClick(DialogButton(dialog, "second"), Qt::LeftButton);
                },
                false);
            f.SelectRow(0);
            QTest::mouseClick(f.Button("changeEntry"), Qt::LeftButton);
            QVERIFY(user.Done());
        }
        QCOMPARE(f.List()->count(), 0);
        // With no rows left there is no current one, and the change button has to go off with it,
        // as there is nothing for it to open.
        QCOMPARE(f.List()->currentRow(), -1);
        QVERIFY(!f.Button("changeEntry")->isEnabled());
        // Escape works as Cancel. Both deletions touched the dialog's working list alone, so
        // registry and file still hold "a" and "b".
        QTest::keyClick(f.List(), Qt::Key_Escape);
        QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
        QCOMPARE(Names(f.registry), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(ReadBytes(EntryFile()), before);
    }

    void deletingEverythingEmptiesTheFile() {
        Fixture f("[MetaString]\na=1\n");
        QVERIFY(f.Open(CKeywordEntryDlg::kRegistryMode));
        CDialogDriver<CChangeKeywordEntryDlg> user(
            [](CChangeKeywordEntryDlg& dialog) { QTest::mouseClick(DialogButton(dialog, "second"), Qt::LeftButton); },
            false);
        f.SelectRow(0);
        QTest::mouseClick(f.Button("changeEntry"), Qt::LeftButton);
        QTest::mouseClick(f.Button("ok"), Qt::LeftButton);
        QCOMPARE(f.registry.GetCount(), 0);
        platform::CIniFile ini(EntryFile());
        // The file itself still has to load; it is the section that disappears once its last entry
        // is gone.
        QVERIFY(ini.Load());
        QVERIFY(!ini.HasSection("MetaString"));
    }

    void failedWriteIsToldAndRetried() {
        Fixture f("[MetaString]\na=1\n");
        int writes = 0;
        // The first call only counts and reports failure, since 1 > 1 is false and the real saver
        // is not reached. The second call, with the count at 2, writes the file.
        QVERIFY(f.Open(CKeywordEntryDlg::kRegistryMode, [&writes](const CKeywordRegistry& registry) {
            return ++writes > 1 && SaveProfileKeywordEntries(registry);
        }));
        CBoxAnswerer boxes;
        // Queued before OK is pressed, because the message box appears while that key press is
        // being handled.
        boxes.QueueAnswer(kIdRetry);
        QTest::keyClick(f.List(), Qt::Key_Return);
        QCOMPARE(boxes.Texts(), QStringList{MessageText(626)});
        // One failure and one retry: the saver ran twice, the message came once, and the dialog
        // closed after the successful write.
        QCOMPARE(writes, 2);
        QVERIFY(!f.dialog->isVisible());
    }

    void changeKeepsItsOwnNameButNotAnothers() {
        Fixture f("[MetaString]\na=1\nb=2\n");
        QVERIFY(f.Open(CKeywordEntryDlg::kRegistryMode));
        CBoxAnswerer boxes;
        bool stayedOpen = false;
        CDialogDriver<CChangeKeywordEntryDlg> user(
            [&](CChangeKeywordEntryDlg& dialog) {
                // The dialog is open on "b"; "a" belongs to the other row, so the name is refused
                // with 648.
                TypeEntry(dialog, QStringLiteral("a"), QStringLiteral("one"));
                QTest::mouseClick(DialogButton(dialog, "first"), Qt::LeftButton);
                stayedOpen = dialog.isVisible();
                // Leaving by Cancel keeps "b = 2" in the list, so the second round starts from an
                // unchanged entry.
                QTest::mouseClick(DialogButton(dialog, "cancel"), Qt::LeftButton);
            },
            false);
        f.SelectRow(1);
        QTest::mouseClick(f.Button("changeEntry"), Qt::LeftButton);
        QVERIFY(user.Done());
        QVERIFY(stayedOpen);
        QCOMPARE(boxes.Texts(), QStringList{MessageText(648)});

        CDialogDriver<CChangeKeywordEntryDlg> again(
            [](CChangeKeywordEntryDlg& dialog) {
                // The name stays "b" and the content changes. A duplicate check that did not leave
                // out the entry being edited would refuse this.
                TypeEntry(dialog, QStringLiteral("b"), QStringLiteral("two"));
                QTest::keyClick(dialog.NameEdit(), Qt::Key_Return);
            },
            false);
        // No row is selected again: row 1 is still current after the cancelled dialog.
        QTest::mouseClick(f.Button("changeEntry"), Qt::LeftButton);
        QVERIFY(again.Done());
        QCOMPARE(f.Rows(), (QStringList{QStringLiteral("a = 1"), QStringLiteral("b = two")}));
    }

    void keywordPageInsertsTheSelectedEntry() {
        Fixture f;  // the four sample entries
        f.keyword = CDString("abc");
        QVERIFY(f.Open(CKeywordEntryDlg::kKeywordMode));
        auto* edit = f.dialog->Page()->findChild<CKeywordLineEdit*>(QStringLiteral("keyword"));
        QCOMPARE(edit->text(), QStringLiteral("abc"));
        // The whole keyword starts out selected, so an inserted reference replaces "abc" instead
        // of being added to it.
        QCOMPARE(edit->selectedText(), QStringLiteral("abc"));
        f.SelectRow(0);  // the keyword field loses the focus, not its selection
        QTest::keyClick(f.dialog.get(), Qt::Key_I, Qt::AltModifier);
        // Polled, so the insertion may also finish in events handled after the key press. The
        // field ends up holding just the reference.
        QTRY_COMPARE(edit->text(), Utf8("[[株式会社]]"));
        // The inserted text is selected in turn, which is why the typed "x" below replaces it
        // whole.
        QCOMPARE(edit->selectedText(), edit->text());
        QTest::keyClicks(edit, QStringLiteral("x"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(ToQString(f.keyword), QStringLiteral("x"));
    }

    void keywordFieldHoldsAtMost256Bytes() {
        Fixture f;
        QVERIFY(f.Open(CKeywordEntryDlg::kKeywordMode));
        auto* edit = f.dialog->Page()->findChild<CKeywordLineEdit*>(QStringLiteral("keyword"));
        for (int i = 0; i < 200; ++i) {  // typed one by one, two bytes each
            // The character is sent as the event's text, because keyClicks() works with Latin-1
            // characters and cannot type this one. The key code merely accompanies it.
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_A, QString(QChar(0x3042)), Qt::NoModifier);
        }
        // 256 bytes at two bytes each leave room for 128 characters; the other 72 of the 200 key
        // presses add nothing.
        QCOMPARE(edit->text().size(), 128);
    }

    void inputHelperInsertsMetacharacters_data() {
        QTest::addColumn<bool>("basic");
        QTest::addColumn<QString>("expected");
        // The operator comes with a space on each side, so "abc" becomes "abc && " with a trailing
        // space, ready for the next word.
        QTest::newRow("standard") << false << QStringLiteral("abc && ");
        QTest::newRow("basic-like") << true << QStringLiteral("abc AND ");
    }
    void inputHelperInsertsMetacharacters() {
        QFETCH(bool, basic);
        QFETCH(QString, expected);
        Fixture f;
        if (basic) {
            // Applied before Open(), so the dialog is built over the basic-like table.
            f.meta.ApplyBasic();
        }
        f.keyword = CDString("abc");
        QVERIFY(f.Open(CKeywordEntryDlg::kKeywordMode));
        // The second tab is clicked where it is drawn. This replaces the current page, so widgets
        // of the first page have to be looked up again later.
        QTest::mouseClick(f.dialog.get(), Qt::LeftButton, {}, f.dialog->TabRect(1).center());
        auto* page = qobject_cast<CInputHelperPage*>(f.dialog->Page());
        QVERIFY(page);
        QCOMPARE(page->KeywordEdit()->text(), QStringLiteral("abc"));
        QCOMPARE(page->KeywordEdit()->selectedText(), QStringLiteral("abc"));

        QTest::mouseClick(page->MetaButton(CMetaCharTable::kAnd), Qt::LeftButton);  // box off: help only
        QCOMPARE(page->KeywordEdit()->text(), QStringLiteral("abc"));
        QCOMPARE(page->Information()->text(), MessageText(602));
        QTest::mouseClick(page->InsertBox(), Qt::LeftButton);
        // Ticking the box drops the selection and puts the cursor after "abc". With the text still
        // selected, the next metacharacter would replace the keyword.
        QCOMPARE(page->KeywordEdit()->cursorPosition(), 3);
        QVERIFY(!page->KeywordEdit()->hasSelectedText());
        QTest::mouseClick(page->MetaButton(CMetaCharTable::kAnd), Qt::LeftButton);
        QCOMPARE(page->KeywordEdit()->text(), expected);
        // A single-character wildcard goes in without spaces around it, directly after the
        // operator: "abc && ?".
        QTest::mouseClick(page->MetaButton(CMetaCharTable::kAnyChar), Qt::LeftButton);
        QCOMPARE(page->KeywordEdit()->text(), expected + QStringLiteral("?"));
        // The field has the focus again after a button click, so the user can go on typing at
        // once.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page->KeywordEdit()));

        // The keyword travels back to the first page and out on OK.
        QTest::keyClick(page->KeywordEdit(), Qt::Key_Tab, Qt::ControlModifier);
        // Ctrl+Tab went from the second tab back round to the first; its field is looked up anew
        // and has to show the text built on the other page.
        auto* edit = f.dialog->Page()->findChild<CKeywordLineEdit*>(QStringLiteral("keyword"));
        QCOMPARE(edit->text(), expected + QStringLiteral("?"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(ToQString(f.keyword), expected + QStringLiteral("?"));
    }

    void registryModeOffersTheEntriesAlone() {
        Fixture f;
        f.keyword = CDString("kept");
        QVERIFY(f.Open(CKeywordEntryDlg::kRegistryMode));
        auto* edit = f.dialog->Page()->findChild<CKeywordLineEdit*>(QStringLiteral("keyword"));
        // The keyword field exists in this mode too but stays hidden, so the lookup succeeds and
        // visibility is what has to be tested.
        QVERIFY(!edit->isVisible());
        QVERIFY(!f.Button("insert")->isVisible());
        // Neither a click at the second tab's place nor Ctrl+Tab may leave the entry page here;
        // both are tried before the tab is checked.
        QTest::mouseClick(f.dialog.get(), Qt::LeftButton, {}, f.dialog->TabRect(1).center());
        QTest::keyClick(f.List(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(f.dialog->CurrentTab(), 0);
        QCOMPARE(f.dialog->PageId(), 218);
        QTest::keyClick(f.List(), Qt::Key_Return);
        // OK in this mode leaves the caller's keyword alone, although the hidden field is part of
        // the page.
        QCOMPARE(ToQString(f.keyword), QStringLiteral("kept"));
    }

    void plainEntryListAddsInsertsRenamesAndKeepsOne() {
        CEntryComboPage page(nullptr);
        page.SetCaption(QStringLiteral("types"), true);
        // The selection starts on index 1, "*.c", which decides where the inserted entry lands.
        page.SetEntries({CDString("*.txt"), CDString("*.c")}, 1);
        page.show();
        // Active before the dialog opens, so that the page's own activation
        // cannot arrive after the dialog's and leave the dialog inactive.
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        auto* newButton = page.findChild<QPushButton*>(QStringLiteral("newEntry"));
        auto* changeButton = page.findChild<QPushButton*>(QStringLiteral("changeEntry"));
        bool emptyRefused = false;
        CDialogDriver<CNewEntryDlg> insert(
            [&](CNewEntryDlg& dialog) {
                // Blanks alone do not count as a name, so the button stays disabled. They are not
                // stripped either: the entry stored below is "  *.md", with both spaces.
                QTest::keyClicks(dialog.NameEdit(), QStringLiteral("  "));
                emptyRefused = !DialogButton(dialog, "first")->isEnabled();
                QTest::keyClicks(dialog.NameEdit(), QStringLiteral("*.md"));
                QVERIFY(WaitUntilActiveWindow(dialog));  // access keys act in the active window
                QTest::keyClick(dialog.NameEdit(), Qt::Key_I, Qt::AltModifier);
            },
            false);
        QTest::mouseClick(newButton, Qt::LeftButton);
        QVERIFY(emptyRefused);
        std::vector<CDString> entries;
        int selection = -1;
        page.GetEntries(entries, selection);
        QCOMPARE(entries.size(), 3u);
        QCOMPARE(entries[1].ToStdString(), std::string("  *.md"));
        QCOMPARE(selection, 1);

        // Three turns on three entries: the first two delete, and in the third the delete button
        // is disabled because one entry is left.
        for (int i = 0; i < 3; ++i) {  // delete down to the last one
            bool deletable = false;
            CDialogDriver<CChangeEntryDlg> remove(
                [&](CChangeEntryDlg& dialog) {
                    deletable = DialogButton(dialog, "second")->isEnabled();
                    // The last turn has to use "cancel", since a click on a disabled button would
                    // leave the dialog open.
                    QTest::mouseClick(DialogButton(dialog, deletable ? "second" : "cancel"), Qt::LeftButton);
                },
                false);
            QTest::mouseClick(changeButton, Qt::LeftButton);
            QVERIFY(remove.Done());
            QCOMPARE(deletable, i < 2);
        }
        page.GetEntries(entries, selection);
        // The vector still held three entries from the first call, so a size of 1 also shows that
        // GetEntries() replaces its contents instead of adding to them.
        QCOMPARE(entries.size(), 1u);
        QCOMPARE(selection, 0);
    }
};

QTEST_MAIN(EntryEditorsTest)
#include "entry_editors_test.moc"
