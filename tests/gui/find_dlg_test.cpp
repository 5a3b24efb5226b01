// The search dialog driven from the keyboard: a keyword confirmed with
// Enter becomes the search condition and tops the histories; an invalid
// expression keeps the dialog open with the keyword focused; the
// expression box follows the keyword; the keyword field holds at most 255
// characters; the entry button offers the keyword entries.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "app/find_dlg.h"
#include "editors/keyword_entry_dlg.h"
#include "engine/keyword_registry.h"
#include "fileaccess/file_kind_flags.h"
#include "platform/ini_file.h"
#include "search/condition_request.h"
#include "search/search_session.h"
#include "settings/keyword_entry_file.h"
#include "settings/options.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"
#include "widgets/qt_text.h"

// Sends keys and clicks to a search dialog that is already shown, then compares the dialog's state
// and the condition it was built over. Constructing a Fixture does the whole setup: it loads the
// condition and the keyword entries, lets the test adjust the condition, builds the dialog and
// waits until it is on screen. Enter in a field runs the confirm callback, which decides whether
// the dialog closes as accepted or stays open. Tests that expect a refusal put a CBoxAnswerer in
// place before pressing Enter and read the message from it. Functions ending in _data supply the
// rows for the test of the same name.
class FindDlgTest : public QObject {
    Q_OBJECT

private:
    // A condition as a first start loads it (its area an existing folder),
    // `prepare` applied to it, a dialog over it, shown.
    struct Fixture {
        // Keeps the folder on disk for as long as the Fixture lives, which the confirmed searches
        // need, as a typed area that is no folder is refused.
        TempDir area;
        COptions options;
        CKeywordRegistry registry;
        CFindCondition condition;
        CFileKindFlags kinds;
        // Declared last and so destroyed first, while the condition, options and registry it was
        // built over still exist.
        std::unique_ptr<CFindDlg> dialog;

        explicit Fixture(const std::function<void(CFindCondition&)>& prepare = {}) {
            // The ini file does not exist, so the condition gets its defaults and no settings of
            // the machine running the test can leak in. One of these defaults is the file type
            // "*.txt", which the first test finds without having typed it.
            condition.LoadProfile(platform::CIniFile("/nonexistent/PELMOR.INI"), AreaPath());
            // Runs before the dialog is built, so that the box texts and histories set here are
            // what the dialog starts with. The check is needed because calling an empty
            // std::function throws.
            if (prepare) prepare(condition);
            LoadKeywordEntries({}, options.metaChars, registry);
            const auto confirm = [this](const CFindCondition& confirmed) {
                return ConfirmSearch(SearchRequestFrom(confirmed, kinds), options, registry);
            };
            dialog = std::make_unique<CFindDlg>(condition, registry, options, true, confirm);
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        }
        std::string AreaPath() const { return area.Path().string() + "/"; }
        QComboBox* Combo(const char* name) const { return dialog->findChild<QComboBox*>(QLatin1String(name)); }
        QComboBox* Keyword() const { return dialog->findChild<QComboBox*>(QStringLiteral("keyword")); }
        QLineEdit* KeywordEdit() const { return Keyword()->lineEdit(); }
        QCheckBox* Expression() const { return dialog->findChild<QCheckBox*>(QStringLiteral("expression")); }
    };

private slots:
    void keywordConfirmedWithEnter() {
        Fixture f;
        QTest::keyClicks(f.KeywordEdit(), QStringLiteral("abc"));
        // Enter goes to the line edit and not to a button, yet it has to confirm the whole dialog,
        // including the type and area that were left as loaded.
        QTest::keyClick(f.KeywordEdit(), Qt::Key_Return);

        QVERIFY(!f.dialog->isVisible());
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(f.condition.m_strKeyword.ToStdString(), std::string("abc"));
        QCOMPARE(f.condition.m_fNoKeyword, 0);
        QCOMPARE(f.condition.m_histKeyword[0].ToStdString(), std::string("abc"));
        QCOMPARE(f.condition.m_typeList.Text().ToStdString(), std::string("*.txt"));
        QCOMPARE(f.condition.m_histType[0].ToStdString(), std::string("*.txt"));
        QCOMPARE(f.condition.m_area.GetPath().ToStdString(), f.AreaPath());
        QCOMPARE(f.condition.m_histArea[0].ToStdString(), f.AreaPath());
    }

    void invalidExpressionKeepsDialogOpen_data() {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<unsigned>("message");
        // The first two rows break the expression syntax and share message 613; a well-formed
        // reference to an entry that is not registered has its own message, 656.
        QTest::newRow("unclosed group") << QStringLiteral("a && (b") << 613u;
        QTest::newRow("two words without operator") << QStringLiteral("a b") << 613u;
        QTest::newRow("unknown entry") << QStringLiteral("[[nosuch]]") << 656u;
    }
    void invalidExpressionKeepsDialogOpen() {
        QFETCH(QString, keyword);
        QFETCH(unsigned, message);
        Fixture f;
        CBoxAnswerer boxes;
        QTest::keyClicks(f.KeywordEdit(), keyword);
        // The typed operators, space or brackets have to tick the box first; only then is the
        // keyword checked as an expression, which this test depends on.
        QVERIFY(f.Expression()->isChecked());
        QTest::keyClick(f.KeywordEdit(), Qt::Key_Return);

        // Retries for a while instead of comparing once, since the message may be recorded only
        // after further events have been processed.
        QTRY_COMPARE(boxes.Texts().size(), 1);
        QVERIFY(boxes.Texts().front().startsWith(MessageText(message)));
        QVERIFY(f.dialog->isVisible());
        QCOMPARE(f.dialog->focusWidget(), static_cast<QWidget*>(f.Keyword()));
        // A refused search must leave no trace in the histories. Index 0 may be read on an empty
        // history and gives an empty string.
        QVERIFY(f.condition.m_histKeyword[0].IsEmpty());
        QVERIFY(f.condition.m_histType[0].IsEmpty());
    }

    void expressionBoxFollowsTheKeyword() {
        Fixture f;
        QTest::keyClicks(f.KeywordEdit(), QStringLiteral("a b"));
        QVERIFY(f.Expression()->isChecked());
        // The first Backspace leaves "a" with a trailing space, the second leaves "a" alone. Only
        // that last text is certain to need no expression, so the box is checked after both.
        QTest::keyClick(f.KeywordEdit(), Qt::Key_Backspace);
        QTest::keyClick(f.KeywordEdit(), Qt::Key_Backspace);
        QVERIFY(!f.Expression()->isChecked());
        QCOMPARE(f.condition.fMetaChars, 0);
    }

    void keywordHoldsAtMost255Characters() {
        Fixture f;
        // Types 300 characters, of which the last 45 have to be dropped; the confirmed keyword is
        // then checked to have the same 255.
        QTest::keyClicks(f.KeywordEdit(), QString(300, QLatin1Char('x')));
        QCOMPARE(f.KeywordEdit()->text().size(), 255);
        QTest::keyClick(f.KeywordEdit(), Qt::Key_Return);
        QCOMPARE(f.condition.m_strKeyword.GetLength(), 255u);
    }

    void entryButtonOffersReferences() {
        Fixture f;
        QVERIFY(f.registry.GetCount() > 0);
        QTest::mouseClick(f.dialog->findChild<QToolButton*>(QStringLiteral("keywordEntries")), Qt::LeftButton);
        QComboBox* keyword = f.Keyword();
        // The list holds one item for each registered entry and nothing from the history.
        QCOMPARE(keyword->count(), f.registry.GetCount());
        const QString first = QStringLiteral("[[") + ToQString(f.registry.GetEntry(0).name) + QStringLiteral("]]");
        QCOMPARE(keyword->itemText(0), first);
        QTRY_VERIFY(keyword->view()->isVisible());
        QTest::keyClick(keyword->view(), Qt::Key_Return);
        QCOMPARE(f.KeywordEdit()->text(), first);
        QVERIFY(f.Expression()->isChecked());
    }

    // One Enter confirms exactly the text the box shows: the preset
    // keyword as it stands, a prefix or another case of a history entry
    // as typed (nothing is completed from the history).
    void enterConfirmsTheTextShown_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("history");  // oldest first; the newest is preset
        QTest::addColumn<QString>("typed");        // empty: the preset is kept
        QTest::addColumn<QString>("confirmed");
        // An empty typed text leaves the box alone, so Enter has to confirm "LANG", the newest of
        // the two entries.
        QTest::newRow("preset keyword") << "keyword" << QStringList{"older", "LANG"} << ""
                                        << "LANG";
        // An editable QComboBox completes inline and ignores case by default, which would turn
        // "LA" or "lang" into "LANG" while typing. These rows fail if that completion is active.
        QTest::newRow("prefix of an entry") << "keyword" << QStringList{"LANG"} << "LA"
                                            << "LA";
        QTest::newRow("entry in another case") << "keyword" << QStringList{"LANG"} << "lang"
                                               << "lang";
        QTest::newRow("short word before a longer entry") << "keyword" << QStringList{"dpkg"} << "dp"
                                                          << "dp";
        QTest::newRow("file type prefix") << "fileType" << QStringList{"*.txt;*.ini"} << "*.t"
                                          << "*.t";
    }
    void enterConfirmsTheTextShown() {
        QFETCH(QString, box);
        QFETCH(QStringList, history);
        QFETCH(QString, typed);
        QFETCH(QString, confirmed);
        const bool keyword = box == QLatin1String("keyword");
        Fixture f([&](CFindCondition& condition) {
            // The last text pushed becomes the newest entry, and the same text is then preset in
            // the box, as it would be after an earlier search.
            for (const QString& text : history) {
                (keyword ? condition.m_histKeyword : condition.m_histType).Push(ToCp932Lossy(text));
            }
            (keyword ? condition.m_strKeyword : condition.m_strType) = ToCp932Lossy(history.back());
            if (keyword) condition.m_strType = "*.txt";
        });
        QLineEdit* edit = f.Combo(box.toLatin1().constData())->lineEdit();
        edit->setFocus();
        if (!typed.isEmpty()) {
            // Selecting the preset first makes the typed text replace it; otherwise "LA" would be
            // added to "LANG".
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            QCOMPARE(edit->text(), typed);
        }
        QTest::keyClick(edit, Qt::Key_Return);

        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QVERIFY(!f.dialog->isVisible());
        const CDString& result = keyword ? f.condition.m_strKeyword : f.condition.m_strType;
        QCOMPARE(ToQString(result), confirmed);
    }

    // The arrow keys open the history instead of putting an entry into the
    // box unseen; an entry picked from the list replaces the text.
    void historyEntryReplacesTheTextOnlyWhenPicked() {
        // "beta" is pushed last and so stands above "alpha" in the list. The first Down only opens
        // the list, the second moves from "beta" to "alpha", and Return puts that into the box.
        Fixture f([](CFindCondition& condition) {
            condition.m_histKeyword.Push("alpha");
            condition.m_histKeyword.Push("beta");
        });
        f.KeywordEdit()->selectAll();
        QTest::keyClicks(f.KeywordEdit(), QStringLiteral("mine"));
        QTest::keyClick(f.KeywordEdit(), Qt::Key_Down);
        QCOMPARE(f.KeywordEdit()->text(), QStringLiteral("mine"));
        QTRY_VERIFY(f.Keyword()->view()->isVisible());
        QTest::keyClick(f.Keyword()->view(), Qt::Key_Down);
        QTest::keyClick(f.Keyword()->view(), Qt::Key_Return);
        QCOMPARE(f.KeywordEdit()->text(), QStringLiteral("alpha"));
        QTest::keyClick(f.KeywordEdit(), Qt::Key_Return);
        QCOMPARE(f.condition.m_strKeyword.ToStdString(), std::string("alpha"));
    }

    // After each of the four choosing dialogs the keyword box has the
    // focus again, so that Enter searches.
    void focusComesBackToTheKeyword_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("Area...") << "areaButton";
        QTest::newRow("Type...") << "typeButton";
        QTest::newRow("Method...") << "methodButton";
        QTest::newRow("Key...") << "keyButton";
    }
    void focusComesBackToTheKeyword() {
        QFETCH(QString, button);
        Fixture f;
        // The Fixture's constructor does not hand over the file kinds, so this is done here before
        // the "Type..." row opens the dialog that edits them.
        f.dialog->SetFileKinds(f.kinds);
        QTest::keyClicks(f.KeywordEdit(), QStringLiteral("word"));
        bool closed = false;
        QTimer poll;
        // The four buttons open different dialogs, so the timer looks for any visible modal dialog
        // other than the search dialog and rejects it. It fires while the click is still waiting
        // for that dialog to close, which is why it is started before the click. The timer is
        // destroyed before the flag and the Fixture its handler refers to.
        connect(&poll, &QTimer::timeout, [&] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (modal && modal != f.dialog.get() && modal->isVisible()) {
                closed = true;
                modal->reject();
            }
        });
        poll.start(10);
        ClickButton(f.dialog->findChild<QPushButton*>(button));
        // Without this check the test could pass even if the button had opened nothing, as the
        // focus might then never have left the keyword.
        QVERIFY(closed);
        QCOMPARE(f.dialog->focusWidget(), static_cast<QWidget*>(f.Keyword()));
        // Enter is sent to whatever widget has the focus, as a user's key press would be, and not
        // to the keyword box by name.
        QTest::keyClick(f.dialog->focusWidget(), Qt::Key_Return);
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(f.condition.m_strKeyword.ToStdString(), std::string("word"));
    }

    // A double-click on an entry in "Key..." inserts its reference; the
    // keyword comes back and one Enter searches it.
    void doubleClickedEntryIsInsertedAndSearched() {
        Fixture f;
        QVERIFY(f.registry.GetCount() > 0);
        const QString reference = QStringLiteral("[[") + ToQString(f.registry.GetEntry(0).name) + QStringLiteral("]]");
        CDialogDriver<CKeywordEntryDlg> user(
            [](CKeywordEntryDlg& d) {
                QListWidget* list = nullptr;
                // The dialog may hold more than one list, so the visible one is taken; if several
                // are visible, the last one found wins.
                for (QListWidget* candidate : d.findChildren<QListWidget*>()) {
                    if (candidate->isVisible()) list = candidate;
                }
                QVERIFY(list && list->count() > 0);
                // A double-click as the platform delivers it: press, release, double-click.
                const QPoint item = list->visualItemRect(list->item(0)).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item);
                ClickButton(d.findChild<QPushButton*>(QStringLiteral("ok")));
            },
            false);
        ClickButton(f.dialog->findChild<QPushButton*>(QStringLiteral("keyButton")));
        QVERIFY(user.Done());
        // The reference has to appear exactly once, although the entry received a click as well as
        // a double-click.
        QCOMPARE(f.KeywordEdit()->text(), reference);
        QTest::keyClick(f.dialog->focusWidget(), Qt::Key_Return);
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(ToQString(f.condition.m_strKeyword), reference);
    }

    // A file type is a name pattern: a '/' is refused with a message.
    // A typed area is taken when it is a folder (its '/' added) and
    // refused with message 663 when it is not.
    void typedTypeAndAreaAreChecked_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("area");     // "<sub>": a folder below the fixture's area
        QTest::addColumn<QString>("refusal");  // empty: accepted
        QTest::newRow("slash in the type") << "docs/*.txt"
                                           << ""
                                           << "'/'";
        QTest::newRow("typed folder") << "*.txt"
                                      << "<sub>"
                                      << "";
        // The expected text is looked up by number, so the row does not depend on the wording of
        // message 663.
        QTest::newRow("missing folder") << "*.txt"
                                        << "/nonexistent/folder" << MessageText(663);
    }
    void typedTypeAndAreaAreChecked() {
        QFETCH(QString, type);
        QFETCH(QString, area);
        QFETCH(QString, refusal);
        Fixture f;
        CBoxAnswerer boxes;
        // The folder is created for each row, though only the "typed folder" row uses it. Its path
        // is not known until the Fixture exists, which is why the row carries "<sub>" instead.
        const std::filesystem::path sub = f.area.Path() / "sub";
        std::filesystem::create_directory(sub);
        QTest::keyClicks(f.KeywordEdit(), QStringLiteral("word"));
        f.Combo("fileType")->lineEdit()->setText(type);
        // An empty column leaves the area as the Fixture loaded it, an existing folder, so the
        // slash in the type is the only reason for a refusal in that row.
        if (!area.isEmpty()) {
            f.Combo("area")->lineEdit()->setText(area == QLatin1String("<sub>") ? QString::fromStdString(sub.string())
                                                                                : area);
        }
        QTest::keyClick(f.KeywordEdit(), Qt::Key_Return);
        if (refusal.isEmpty()) {
            QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
            // The path was typed without a slash at its end, so ".../sub" has to come back as
            // ".../sub/". Only the "typed folder" row gets here, which is why the comparison can
            // name the folder directly.
            QCOMPARE(f.condition.m_area.GetPath().ToStdString(), sub.string() + "/");
            QVERIFY(boxes.Texts().isEmpty());
            return;
        }
        QTRY_COMPARE(boxes.Texts().size(), 1);
        // Looks for the expected text anywhere in the message, because for the slash row it is
        // only a fragment, the quoted '/'.
        QVERIFY2(boxes.Texts().front().contains(refusal), qPrintable(boxes.Texts().front()));
        QVERIFY(f.dialog->isVisible());
        QVERIFY(f.condition.m_histType[0].IsEmpty());
    }

    // Every access key of the dialog is its own: Alt+S ticks the
    // subdirectories alone, Alt+E the expression box.
    void accessKeysAreDistinct() {
        Fixture f;
        QStringList keys;
        // Collects the character after the first '&' of each label and button, in upper case, so
        // "&s" and "&S" count as the same key. Texts without '&', or with it as the last
        // character, add nothing.
        for (const QWidget* widget : f.dialog->findChildren<QWidget*>()) {
            QString text;
            if (const auto* label = qobject_cast<const QLabel*>(widget)) text = label->text();
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) text = button->text();
            const qsizetype amp = text.indexOf(QLatin1Char('&'));
            if (amp >= 0 && amp + 1 < text.size()) keys << text.mid(amp + 1, 1).toUpper();
        }
        QVERIFY(keys.contains(QStringLiteral("S")));
        // A set drops duplicates, so the sizes differ as soon as two widgets share a key: S, E, S
        // would give 2 against 3.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());

        auto* subDirs = f.dialog->findChild<QCheckBox*>(QStringLiteral("subDirs"));
        // The starting states are remembered so that the test checks for a change and does not
        // depend on the defaults of the two boxes.
        const bool subDirsBefore = subDirs->isChecked();
        const bool expressionBefore = f.Expression()->isChecked();
        // Qt delivers shortcuts only in the active window, and being exposed on screen does not
        // yet mean that the window is active.
        QVERIFY(WaitUntilActiveWindow(*f.dialog));
        // A mnemonic clicks its box with a short animation.
        QTest::keyClick(f.dialog.get(), Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(subDirs->isChecked(), !subDirsBefore);
        QCOMPARE(f.Expression()->isChecked(), expressionBefore);
        QTest::keyClick(f.dialog.get(), Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(f.Expression()->isChecked(), !expressionBefore);
        QCOMPARE(subDirs->isChecked(), !subDirsBefore);
    }

    void cancelLeavesHistories() {
        Fixture f;
        QTest::keyClicks(f.KeywordEdit(), QStringLiteral("zzz"));
        QTest::keyClick(f.KeywordEdit(), Qt::Key_Escape);
        QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
        QVERIFY(f.condition.m_histKeyword[0].IsEmpty());
        // The loaded area is shown in the dialog, but the condition's search path is filled only
        // by confirming, so it has to be still empty after Escape.
        QVERIFY(f.condition.m_area.GetPath().IsEmpty());
    }

    void unrepresentableKeywordIsRefused() {
        Fixture f;
        CBoxAnswerer boxes;
        // The second character is a four-byte UTF-8 sequence, which code page 932 cannot
        // represent. The search has to be refused with a message instead of running with a
        // replaced character, and the keyword must not enter the history.
        f.KeywordEdit()->setText(QString::fromUtf8("a\xF0\x9F\x98\x80"));
        QTest::keyClick(f.KeywordEdit(), Qt::Key_Return);
        QTRY_COMPARE(boxes.Texts().size(), 1);
        QVERIFY(f.dialog->isVisible());
        QVERIFY(f.condition.m_histKeyword[0].IsEmpty());
    }
};

QTEST_MAIN(FindDlgTest)
#include "find_dlg_test.moc"
