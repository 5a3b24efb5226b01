// The search dialog's choosing buttons driven by clicks: "Type..." edits
// the file kinds and the date choice, "Area..." puts the chosen folder or
// the narrowing search on top of the area list, the two small buttons list
// the keyword entry references and the file type entries (and those lists
// are not replaced by the histories when they drop down).
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/file_cond_dlg.h"
#include "app/find_dlg.h"
#include "app/path_dlg.h"
#include "engine/keyword_registry.h"
#include "fileaccess/file_kind_flags.h"
#include "platform/ini_file.h"
#include "search/condition_request.h"
#include "search/search_session.h"
#include "settings/options.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"
#include "support/window_search.h"
#include "widgets/qt_text.h"

// Clicks the buttons of a shown search dialog and reads the outcome from its widgets and from the
// objects it was built over. A test first fills the Fixture's condition, options and registry,
// then calls Open, which builds the dialog over them, and only then clicks. A dialog opened by a
// click is worked by a driver created before that click, and the test asks the driver afterwards
// whether it is done. Because the Fixture holds the condition and the file kinds itself, a test
// can check what a choice changed there without confirming the search.
class FindDlgChoicesTest : public QObject {
    Q_OBJECT

private:
    struct Fixture {
        COptions options;
        CKeywordRegistry registry;
        CFindCondition condition;
        CFileKindFlags kinds;
        std::unique_ptr<CFindDlg> dialog;

        // Pushes from the highest number down, because the last push ends up at index 0: with
        // three areas the pushes run 2, 1, 0 and the list reads "/area0/", "/area1/", "/area2/".
        // The current area is then "/area0/", the newest one.
        explicit Fixture(int areas = 1) {
            for (int i = areas - 1; i >= 0; --i) {
                condition.m_histArea.Push(CDString(std::string_view("/area" + std::to_string(i) + "/")));
            }
            condition.m_strArea = condition.m_histArea[0];
        }
        void Open(bool results) {
            // Reads the kinds through the Fixture at the moment of confirming, so a change made in
            // "Type..." after Open is part of the request. The captured pointer also means that a
            // Fixture has to stay where it was built while its dialog lives.
            const auto confirm = [this](const CFindCondition& confirmed) {
                return ConfirmSearch(SearchRequestFrom(confirmed, kinds), options, registry);
            };
            dialog = std::make_unique<CFindDlg>(condition, registry, options, true, confirm);
            dialog->SetFileKinds(kinds);
            dialog->SetResultsPresent(results);
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        }
        template <typename T>
        T* Child(const char* name) const {
            // Both the object name and the type have to match; otherwise the result is null and
            // the caller's next access fails.
            return dialog->findChild<T*>(QLatin1String(name));
        }
        QComboBox* AreaList() const { return Child<QComboBox>("area"); }
        QStringList AreaItems() const {
            QStringList items;
            for (int i = 0; i < AreaList()->count(); ++i) items << AreaList()->itemText(i);
            return items;
        }
        void Click(const char* name) const { ClickButton(Child<QAbstractButton>(name)); }
    };

    static QString Pseudo() { return QString::fromUtf8("絞り込み検索"); }

private slots:
    void typeButtonEditsKindsAndDates() {
        Fixture f;
        f.Open(false);
        // The driver has to exist before the click, since the checks right after the click expect
        // the file kind dialog to have been worked through already.
        CDialogDriver<CFileCondDlg> user([](CFileCondDlg& d) {
            ClickButton(d.findChild<QRadioButton*>(QStringLiteral("today")));
            ClickButton(d.findChild<QCheckBox*>(QStringLiteral("programFiles")));
        });
        f.Click("typeButton");
        QVERIFY(user.Done());
        QCOMPARE(f.condition.m_dates.choice, DateChoice::kToday);
        // A start date other than 0 shows that "today" was turned into a real date range and not
        // just stored as a choice.
        QVERIFY(f.condition.m_dates.GetDateFrom() != 0);
        QCOMPARE(f.kinds.fProgFile, 1);
    }

    void areaButtonPutsTheFolderOnTop() {
        TempDir tree;
        // Starts with 21 areas, "/area0/" to "/area20/". The chosen folder would make 22, but the
        // list is expected to stay at 21, so the oldest entry has to go and "/area19/" becomes the
        // last.
        Fixture f(21);
        f.Open(false);
        CDialogDriver<CPathDlg> user([&tree](CPathDlg& d) {
            QVERIFY(!d.findChild<QCheckBox*>(QStringLiteral("narrowing"))->isEnabled());
            d.setDirectory(QString::fromStdString(tree.Path().string()));
        });
        f.Click("areaButton");
        QVERIFY(user.Done());
        const QStringList items = f.AreaItems();
        QCOMPARE(items.size(), 21);
        QCOMPARE(items.front(), QString::fromStdString(tree.Path().string() + "/"));
        QCOMPARE(items.back(), QStringLiteral("/area19/"));  // "/area20/" dropped
        QCOMPARE(f.AreaList()->currentIndex(), 0);
    }

    void cancelledPathDialogChangesNothing() {
        Fixture f(3);
        f.Open(true);
        // Selects an item other than the first, so that a cancelled dialog resetting the selection
        // to the top would be noticed.
        f.AreaList()->setCurrentIndex(2);
        // The rejection is queued before the click because it has to run while the path dialog is
        // open. The cast makes sure that no other kind of modal window is closed by mistake.
        QTimer::singleShot(50, [] {
            if (auto* d = qobject_cast<CPathDlg*>(QApplication::activeModalWidget())) d->reject();
        });
        f.Click("areaButton");
        QCOMPARE(f.AreaItems(), (QStringList{"/area0/", "/area1/", "/area2/"}));
        QCOMPARE(f.AreaList()->currentIndex(), 2);
    }

    // With results, the narrowing search is chosen in the path dialog; the
    // next "Area..." finds it on and can turn it off for a folder.
    void narrowingChosenThroughTheAreaButton() {
        TempDir tree;
        Fixture f(2);
        f.Open(true);
        CDialogDriver<CPathDlg> narrow([](CPathDlg& d) {
            auto* box = d.findChild<QCheckBox*>(QStringLiteral("narrowing"));
            QVERIFY(box->isEnabled() && !box->isChecked());
            ClickButton(box);
        });
        f.Click("areaButton");
        QVERIFY(narrow.Done());
        QCOMPARE(f.AreaItems(), (QStringList{Pseudo(), "/area0/", "/area1/"}));
        QCOMPARE(f.AreaList()->currentText(), Pseudo());

        CDialogDriver<CPathDlg> folder([&tree](CPathDlg& d) {
            auto* box = d.findChild<QCheckBox*>(QStringLiteral("narrowing"));
            QVERIFY(box->isChecked());
            ClickButton(box);
            d.setDirectory(QString::fromStdString(tree.Path().string()));
        });
        f.Click("areaButton");
        QVERIFY(folder.Done());
        QCOMPARE(f.AreaList()->currentIndex(), 0);
        QCOMPARE(f.AreaList()->currentText(), QString::fromStdString(tree.Path().string() + "/"));
        // The narrowing item stays in the list below the folder; it is neither removed when
        // another area is chosen nor, further down, added a second time.
        QCOMPARE(f.AreaItems().count(Pseudo()), 1);

        // Back to narrowing: the item already listed is selected again.
        CDialogDriver<CPathDlg> again(
            [](CPathDlg& d) { ClickButton(d.findChild<QCheckBox*>(QStringLiteral("narrowing"))); });
        f.Click("areaButton");
        QVERIFY(again.Done());
        QCOMPARE(f.AreaList()->currentText(), Pseudo());
        QCOMPARE(f.AreaItems().count(Pseudo()), 1);

        // The box still shows the narrowing item when the search is confirmed. The history has to
        // keep "/area0/" on top: neither the narrowing item nor the folder that was chosen in
        // between but never searched may enter it.
        QTest::keyClicks(f.Child<QComboBox>("keyword")->lineEdit(), QStringLiteral("abc"));
        f.Click("zelk");
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QVERIFY(f.condition.m_area.GetPath().IsEmpty());  // the run searches the results
        QCOMPARE(f.condition.m_histArea[0].ToStdString(), std::string("/area0/"));
    }

    void keywordEntryButtonListsTheReferences_data() {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::newRow("standard set") << "["
                                      << "]";
        QTest::newRow("redefined braces") << "{"
                                          << "}";
    }
    void keywordEntryButtonListsTheReferences() {
        QFETCH(QString, open);
        QFETCH(QString, close);
        Fixture f;
        // The references are built from the block characters in the options, so these are set
        // before the dialog opens. With "{" and "}" the second entry has to read "{{code}}", with
        // the standard set "[[code]]".
        f.options.metaChars.SetText(CMetaCharTable::kBlockOpen, open.toLatin1().constData());
        f.options.metaChars.SetText(CMetaCharTable::kBlockClose, close.toLatin1().constData());
        f.registry.Add({Cp932("社名").c_str(), "a|b"});
        f.registry.Add({"code", "x"});
        f.condition.m_histKeyword.Push("history");
        f.Open(false);
        QVERIFY(!f.Child<QCheckBox>("expression")->isChecked());

        f.Click("keywordEntries");
        auto* keyword = f.Child<QComboBox>("keyword");
        const QString first = open + open + QString::fromUtf8("社名") + close + close;
        QCOMPARE(keyword->count(), 2);
        QCOMPARE(keyword->itemText(0), first);
        QCOMPARE(keyword->itemText(1), open + open + QStringLiteral("code") + close + close);
        QTRY_VERIFY(keyword->view()->isVisible());  // dropped as filled, not as the history
        QCOMPARE(keyword->count(), 2);
        // Return takes the row that is current in the open list, here the first, and picking a
        // reference also has to tick the expression box, which was checked to be off before.
        QTest::keyClick(keyword->view(), Qt::Key_Return);
        QCOMPARE(keyword->currentText(), first);
        QVERIFY(f.Child<QCheckBox>("expression")->isChecked());
        QCOMPARE(f.condition.fMetaChars, 1);
    }

    void typeEntryButtonListsTheFileTypeEntries() {
        Fixture f;
        f.options.FindFileEnt = {"*.txt;*.doc", "*.htm"};
        f.condition.m_histType.Push("*.old");
        f.Open(false);
        f.Click("typeEntries");
        auto* type = f.Child<QComboBox>("fileType");
        QTRY_VERIFY(type->view()->isVisible());
        QCOMPARE(type->count(), 2);
        QCOMPARE(type->itemText(0), QStringLiteral("*.txt;*.doc"));
        // Down moves from "*.txt;*.doc" in row 0 to "*.htm" in row 1, and Return takes it.
        QTest::keyClick(type->view(), Qt::Key_Down);
        QTest::keyClick(type->view(), Qt::Key_Return);
        QCOMPARE(type->currentText(), QStringLiteral("*.htm"));
        // Dropped by hand, the list shows the history again.
        type->showPopup();
        QCOMPARE(type->itemText(0), QStringLiteral("*.old"));
        type->hidePopup();
    }
};

QTEST_MAIN(FindDlgChoicesTest)
#include "find_dlg_choices_test.moc"
