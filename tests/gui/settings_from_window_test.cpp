// The settings dialogs reached from the window, as a user reaches them:
// a keyword entry added with "ｷｰﾜｰﾄﾞ登録編集", used as "[[name]]" in a
// search, the operators switched to the Basic-like preset, the editor,
// a jump parameter and the row limit changed in "ｵﾌﾟｼｮﾝ設定", and every
// change found again after a restart; Cancel in both dialogs leaves the
// settings files byte for byte as they were; the search dialog's
// "Method..." and "Key..." open their dialogs and take back what OK gives.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/command_ids.h"
#include "app/find_dlg.h"
#include "app/find_list.h"
#include "app/main_frame.h"
#include "app/options_dlg.h"
#include "app/pelmor_app.h"
#include "app/pelmor_view.h"
#include "app/profile_settings.h"
#include "app/search_method_dlg.h"
#include "editors/entry_combo_page.h"
#include "editors/entry_list_page.h"
#include "editors/keyword_entry_dlg.h"
#include "editors/keyword_entry_dlgs.h"
#include "editors/plain_entry_dlgs.h"
#include "engine/key_expression.h"
#include "engine/search_method.h"
#include "search/search_session.h"
#include "settings/settings_files.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"
#include "support/window_search.h"
#include "widgets/qt_text.h"

namespace {

// Zero-based positions in the options dialog, used with TabRect. They follow the page order find,
// display, launch, metachars, archives, so a page inserted before one of them shifts these
// numbers.
constexpr int kDisplayTab = 1;
constexpr int kLaunchTab = 2;
constexpr int kMetaTab = 3;

std::filesystem::path ProfileFile(const char* name) {
    std::filesystem::path path;
    ProfileFilePath(name, path);
    return path;
}

// The search is recursive and matches both type and object name, so a control nested in a page is
// found from the dialog as well. No match gives null, which makes the object names used in these
// tests a contract with the dialogs.
template <typename T>
T* Child(QWidget& parent, const char* name) {
    return parent.findChild<T*>(QLatin1String(name));
}

// When the button opens a modal dialog, the call returns only after that dialog has closed, so a
// driver for it must exist before the click.
void Click(QWidget& parent, const char* button) {
    QTest::mouseClick(Child<QPushButton>(parent, button), Qt::LeftButton);
}

// Key events take the same path as a user's typing. Selecting and deleting first is what makes the
// typed text the whole content; otherwise 777 would be inserted into the number already there.
void Retype(QWidget* field, const QString& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// The tabs are areas of the dialog itself and not child widgets, so the click goes to the dialog
// at the centre of the tab's rectangle.
void ClickTab(CTabDlg& dialog, int tab) {
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, dialog.TabRect(tab).center());
}

// The frame is asked for only once Start has succeeded.
bool StartApp(CPelMorApp& app) { return app.Start({}) && QTest::qWaitForWindowActive(&app.Frame()); }

}  // namespace

// Each test runs a real CPelMorApp and works its dialogs with CDialogDriver objects. A driver
// polls on a timer, so it also runs inside the event loop of the modal dialog that the test's own
// click or trigger has opened.
class SettingsFromWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function but not between two app instances in one function, so a
    // restart within a test finds the files of the run before it.
    void init() { ResetProfileFolder(); }

    // The first instance is destroyed at the end of the inner block, so what the second one knows
    // of the changes can only come from the profile folder.
    void changesMadeFromTheWindowSurviveARestart() {
        {
            CPelMorApp app;
            QVERIFY(StartApp(app));

            // A new keyword entry, saved by the registration dialog's OK.
            CDialogDriver<CNewKeywordEntryDlg> newEntry(
                [](CNewKeywordEntryDlg& dialog) {
                    QTest::keyClicks(dialog.NameEdit(), QStringLiteral("makers"));
                    QTest::keyClicks(Child<QPlainTextEdit>(dialog, "content"), QStringLiteral("canon || epson"));
                    Click(dialog, "first");
                },
                false);
            // Both drivers must be alive before the action is triggered. This one's act clicks
            // "newEntry" and stays on the stack while the nested dialog is open; the other
            // driver's timer then fires in that dialog's event loop. Each reacts only to its own
            // dialog type, so they don't disturb each other.
            CDialogDriver<CKeywordEntryDlg> registration(
                [](CKeywordEntryDlg& dialog) {
                    Click(*dialog.Page(), "newEntry");
                    Click(*dialog.Page(), "ok");
                },
                false);
            app.Frame().Action(kCmdKeywordEdit)->trigger();
            QVERIFY(registration.Done());
            QVERIFY(newEntry.Done());
            // Only there to receive Lookup's second result; its value is not checked.
            int position = -1;
            QCOMPARE(app.Settings().m_registry.Lookup("makers", position).ToStdString(), std::string("canon || epson"));
            // Read while the app is still running, so the entry must have been written by the
            // dialog's OK and not at shutdown.
            QVERIFY(ReadBytes(ProfileFile("METASTR.INI")).find("makers=canon || epson") != std::string::npos);

            // The entry used in a search.
            TempDir docs;
            // The search means (canon || epson) && ink. a.txt and b.txt each have one maker and
            // ink; c.txt has canon but no ink. If the entry were put in without grouping and &&
            // bound tighter, canon alone would be enough and c.txt would show up.
            docs.WriteFile("a.txt", "canon ink\n");
            docs.WriteFile("b.txt", "epson ink\n");
            docs.WriteFile("c.txt", "canon paper\n");
            QVERIFY(SearchFromWindow(
                app, {QStringLiteral("[[makers]] && ink"), QStringLiteral("*.txt"), docs.Path(), true, false, true}));
            // The condition keeps the reference as typed, not the text it stands for.
            QCOMPARE(app.Settings().m_condition.m_strKeyword.ToStdString(), std::string("[[makers]] && ink"));
            // Joined into one string so that a name is found in whichever row it stands, and a
            // failure prints the whole list.
            const QString rows = ShownRows(app.View().List()).join(u'\n');
            QVERIFY2(rows.contains(QStringLiteral("a.txt")) && rows.contains(QStringLiteral("b.txt")) &&
                         !rows.contains(QStringLiteral("c.txt")),
                     qPrintable(rows));
            const CConfirmedSearch* search = app.Session().LastSearch();
            QVERIFY(search != nullptr && search->Keyword() != nullptr);
            // The compiled expression must hold both words of the entry, which shows that the
            // reference was resolved before the search and not looked for literally.
            const std::string compiled = search->Keyword()->expression.Dump();
            QVERIFY2(compiled.find("canon") != std::string::npos && compiled.find("epson") != std::string::npos,
                     compiled.c_str());

            // Row limit, editor, a jump parameter and the Basic-like preset.
            CDialogDriver<CNewEntryDlg> newParameter(
                [](CNewEntryDlg& dialog) {
                    QTest::keyClicks(dialog.NameEdit(), QStringLiteral("+%L %F"));
                    Click(dialog, "first");
                },
                false);
            // Page() gives the page of the current tab, so it is asked for again after each
            // ClickTab. The one "ok", clicked on the last page, has to store the changes made on
            // the earlier pages too.
            CDialogDriver<COptionsDlg> options(
                [](COptionsDlg& dialog) {
                    ClickTab(dialog, kDisplayTab);
                    Retype(Child<QLineEdit>(*dialog.Page(), "maxLines"), QStringLiteral("777"));
                    ClickTab(dialog, kLaunchTab);
                    Retype(Child<QLineEdit>(*dialog.Page(), "editor"), QStringLiteral("/usr/bin/vi"));
                    Click(*dialog.Page(), "newEntry");
                    ClickTab(dialog, kMetaTab);
                    Click(*dialog.Page(), "basic");
                    Click(*dialog.Page(), "ok");
                },
                false);
            app.Frame().Action(kCmdOptions)->trigger();
            QVERIFY(options.Done());
            QVERIFY(newParameter.Done());
            // The running program takes the new limit at once; the same value is checked again
            // after the restart.
            QCOMPARE(app.Settings().m_options.iMaxLines, 777);
            app.Frame().close();
            app.Shutdown();
        }
        CPelMorApp again;
        QVERIFY(StartApp(again));
        const COptions& options = again.Settings().m_options;
        QCOMPARE(options.iMaxLines, 777);
        QCOMPARE(options.Editer.ToStdString(), std::string("/usr/bin/vi"));
        // Guards the back() below, which is undefined on an empty list. The new parameter is
        // expected at the end.
        QVERIFY(!options.ExeParam.empty());
        QCOMPARE(options.ExeParam.back().ToStdString(), std::string("+%L %F"));
        QCOMPARE(options.metaChars.GetText(CMetaCharTable::kAnd).ToStdString(), std::string("AND"));
        QCOMPARE(options.metaChars.GetText(CMetaCharTable::kOr).ToStdString(), std::string("OR"));
        int position = -1;
        // The entry still reads "canon || epson" although the OR operator is now the word OR:
        // switching the preset does not rewrite the stored entry text.
        QCOMPARE(again.Settings().m_registry.Lookup("makers", position).ToStdString(), std::string("canon || epson"));
    }

    // The reference bytes come from two complete runs. A further run that changes nothing must
    // reproduce them, so a difference at the end points to the cancelled dialogs.
    void cancelLeavesTheSettingsFilesAsTheyWere() {
        for (int run = 0; run < 2; ++run) {  // the second one reopens the automatic tag file
            CPelMorApp app;
            QVERIFY(StartApp(app));
            app.Frame().close();
            app.Shutdown();
        }
        const std::string settings = ReadBytes(ProfileFile("PELMOR.INI"));
        const std::string entries = ReadBytes(ProfileFile("METASTR.INI"));
        // Without this, a settings file that was never written could make the final comparison
        // pass on two empty strings.
        QVERIFY(!settings.empty());
        {
            CPelMorApp app;
            QVERIFY(StartApp(app));
            CDialogDriver<COptionsDlg> options(
                [](COptionsDlg& dialog) {
                    // Changes are made on two pages before cancelling, so Cancel has to drop those
                    // of a page no longer shown as well.
                    ClickTab(dialog, kDisplayTab);
                    Retype(Child<QLineEdit>(*dialog.Page(), "maxLines"), QStringLiteral("9999"));
                    Child<QCheckBox>(*dialog.Page(), "dir")->click();
                    ClickTab(dialog, kMetaTab);
                    Click(*dialog.Page(), "basic");
                    Click(*dialog.Page(), "cancel");
                },
                false);
            app.Frame().Action(kCmdOptions)->trigger();
            QVERIFY(options.Done());
            // "second" is the button that removes the entry: the list goes from four rows to
            // three.
            CDialogDriver<CChangeKeywordEntryDlg> removal(
                [](CChangeKeywordEntryDlg& dialog) { Click(dialog, "second"); }, false);
            CDialogDriver<CKeywordEntryDlg> registration(
                [](CKeywordEntryDlg& dialog) {
                    QListWidget* list = dialog.Page()->findChild<CEntryListPage*>()->List();
                    // The change dialog works on the current row, so one is chosen first. It is
                    // modal, so by the time the count is compared the removal has been done.
                    list->setCurrentRow(0);
                    Click(*dialog.Page(), "changeEntry");
                    QCOMPARE(list->count(), 3);
                    Click(*dialog.Page(), "cancel");
                },
                false);
            app.Frame().Action(kCmdKeywordEdit)->trigger();
            QVERIFY(registration.Done());
            QVERIFY(removal.Done());
            QCOMPARE(ReadBytes(ProfileFile("METASTR.INI")), entries);
            // The dialog's list had three rows, yet the registry still has four entries: the
            // removal must not reach the registry before OK.
            QCOMPARE(app.Settings().m_registry.GetCount(), 4);
            app.Frame().close();
            app.Shutdown();
        }
        // Compared after the app has shut down and been destroyed, so writes made on the way out
        // are covered too.
        QCOMPARE(ReadBytes(ProfileFile("PELMOR.INI")), settings);
        QCOMPARE(ReadBytes(ProfileFile("METASTR.INI")), entries);
    }

    // Values are carried out of the driver in local variables and compared after the dialog has
    // closed. A failed QVERIFY or QCOMPARE inside a lambda returns from that lambda only, not from
    // the test.
    void searchDialogButtonsOpenTheirDialogs() {
        CPelMorApp app;
        QVERIFY(StartApp(app));
        CFindCondition& condition = app.Settings().m_condition;
        const std::vector<CDString> attributesBefore = condition.m_methodEnt.GetAttributeStrings();
        std::string changedAttribute;
        bool ignoreCaseBefore = false;
        QString keywordAfter;
        CDialogDriver<CFindDlg> search(
            [&](CFindDlg& dialog) {
                // Finds the box through the active modal widget, so it may be called only while
                // the method dialog is in front.
                auto ignoreCase = [] {
                    auto* methods = qobject_cast<CSearchMethodDlg*>(QApplication::activeModalWidget());
                    return Child<QCheckBox>(*methods->Page(), "c359");
                };
                // Cancel after a change hands nothing back.
                CDialogDriver<CSearchMethodDlg> cancelled(
                    [&](CSearchMethodDlg& methods) {
                        ignoreCase()->click();
                        Click(methods, "cancel");
                    },
                    false);
                Click(dialog, "methodButton");
                QVERIFY(cancelled.Done());
                QVERIFY(condition.m_methodEnt.GetAttributeStrings() == attributesBefore);
                // OK hands the changed entry back.
                CDialogDriver<CSearchMethodDlg> confirmed(
                    [&](CSearchMethodDlg& methods) {
                        // The starting state is remembered and the end compared with its opposite,
                        // so the test holds whichever way the default stands.
                        ignoreCaseBefore = ignoreCase()->isChecked();
                        ignoreCase()->click();
                        // The Japanese page offers kana folding.
                        QCheckBox* kana = Child<QCheckBox>(*methods.Page(), "c361");
                        // The box must start unchecked because click() toggles it; only then does
                        // the click turn kana folding on.
                        QVERIFY(kana->isVisible() && kana->isEnabled() && !kana->isChecked());
                        kana->click();
                        Click(methods, "ok");
                    },
                    false);
                Click(dialog, "methodButton");
                QVERIFY(confirmed.Done());
                const int selected = condition.m_methodEnt.GetSelected();
                changedAttribute =
                    condition.m_methodEnt.GetAttributeStrings()[static_cast<std::size_t>(selected)].ToStdString();
                // The search dialog's own combo box must follow the entry selected in the method
                // dialog.
                QCOMPARE(Child<QComboBox>(dialog, "method")->currentIndex(), selected);

                // "Key...": the reference to the selected entry replaces
                // the keyword.
                Child<QComboBox>(dialog, "keyword")->setEditText(QStringLiteral("abc"));
                CDialogDriver<CKeywordEntryDlg> keywords(
                    [](CKeywordEntryDlg& entries) {
                        QListWidget* list = entries.Page()->findChild<CEntryListPage*>()->List();
                        // Row 1 of the list is taken to be entry 1 of the registry, which supplies
                        // the expected name at the end of the test.
                        list->setCurrentRow(1);
                        Click(*entries.Page(), "insert");
                        Click(*entries.Page(), "ok");
                    },
                    false);
                Click(dialog, "keyButton");
                QVERIFY(keywords.Done());
                keywordAfter = Child<QComboBox>(dialog, "keyword")->currentText();
                // Ends the search dialog without starting a search; the keyword and the attributes
                // have been read by then.
                Click(dialog, "cancel");
            },
            false);
        app.Frame().Action(kCmdZelk)->trigger();
        QVERIFY(search.Done());
        CMethodAttributes parsed;
        CMethodAttributes::Parse(changedAttribute, parsed);
        QCOMPARE(parsed.ignoreCase, !ignoreCaseBefore);
        QVERIFY(parsed.katakanaVariants);
        QCOMPARE(keywordAfter,
                 QStringLiteral("[[") + ToQString(app.Settings().m_registry.GetEntry(1).name) + QStringLiteral("]]"));
    }
};

QTEST_MAIN(SettingsFromWindowTest)
#include "settings_from_window_test.moc"
