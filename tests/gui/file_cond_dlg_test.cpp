// The file conditions dialog driven by clicks and keys: the date choice
// follows the buttons and the user's typing (but not the texts the dialog
// writes itself), its three messages keep it open with the right field
// selected, OK hands the values over and Cancel leaves every value as it
// was.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <ctime>

#include "app/file_cond_dlg.h"
#include "support/gui_support.h"
#include "widgets/qt_text.h"

namespace {

// Object names of the six kind check boxes, used to flip each of them once.
const char* const kKindBoxes[] = {"systemFiles",   "hiddenFiles", "programFiles",
                                  "documentFiles", "otherFiles",  "documentFormats"};

// Uses the program's own formatter, so expected texts have the same form as those the dialog
// writes into its fields.
QString DateText(std::time_t t) { return QString::fromStdString(FormatDateText(t)); }

// The date of the last Sunday (today when it is one).
QString SundayText(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    // tm_wday counts from Sunday as 0: on a Wednesday it is 3 and three days are taken off, on a
    // Sunday nothing is.
    return DateText(now - local.tm_wday * 86400);
}

}  // namespace

class FileCondDlgTest : public QObject {
    Q_OBJECT

private:
    struct Fixture {
        CFileKindFlags kinds;
        CDateCondition dates;
        // Built over the two values above and declared after them, so it is destroyed before they
        // are.
        std::unique_ptr<CFileCondDlg> dialog;

        // May be called again to open a new dialog over the current values; the old one is
        // destroyed then. Starting values have to be set beforehand. It returns void because
        // QVERIFY leaves the function it stands in with a plain return.
        void Open() {
            dialog = std::make_unique<CFileCondDlg>(kinds, dates);
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        }
        // Gives null when no child has both this name and this type, so a misspelt name shows up
        // as a crash in the calling test.
        template <typename T>
        T* Child(const char* name) const {
            return dialog->findChild<T*>(QLatin1String(name));
        }
        QRadioButton* Radio(const char* name) const { return Child<QRadioButton>(name); }
        QLineEdit* Field(const char* name) const { return Child<QLineEdit>(name); }
        // Looks for the common button base class, so the same call serves radio buttons, check
        // boxes and push buttons.
        void Click(const char* name) const { ClickButton(Child<QAbstractButton>(name)); }
        // The user replaces a field's text.
        void Type(const char* field, const QString& text) const {
            // Uses real keys because QLineEdit reports typing through textEdited but stays silent
            // there for setText(), and the date choice depends on who changed the text. An empty
            // text just leaves the field cleared.
            QLineEdit* edit = Field(field);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, text);
        }
        QStringList Texts() const {
            return {Field("startDate")->text(), Field("startTime")->text(), Field("endDate")->text(),
                    Field("endTime")->text()};
        }
    };

private slots:
    void firstOpeningShowsNoneWithTodaysTextsDisabled() {
        Fixture f;
        f.Open();
        const QString today = DateText(std::time(nullptr));
        QVERIFY(f.Radio("none")->isChecked());
        QCOMPARE(f.Texts(), (QStringList{today, "00:00", today, "23:59"}));
        QVERIFY(!f.Field("startDate")->isEnabled());
        QVERIFY(!f.Field("endTime")->isEnabled());
        QVERIFY(f.Child<QCheckBox>("documentFiles")->isChecked());
        QVERIFY(!f.Child<QCheckBox>("systemFiles")->isChecked());

        QTest::keyClick(f.dialog.get(), Qt::Key_Return);
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(f.dates.choice, DateChoice::kNone);
        // With "none" chosen the start handed over is 0, even though the disabled fields still
        // show today's date.
        QCOMPARE(f.dates.GetDateFrom(), std::time_t(0));
    }

    void choiceFollowsButtonsAndTyping() {
        Fixture f;
        f.Open();
        const std::time_t now = std::time(nullptr);
        f.Click("yesterday");
        QCOMPARE(f.Texts(), (QStringList{DateText(now - 86400), "00:00", DateText(now - 86400), "23:59"}));
        QVERIFY(f.Field("startDate")->isEnabled());
        QVERIFY(f.Radio("yesterday")->isChecked());

        f.Click("thisWeek");
        // The week starts on Sunday and ends today, so on a Sunday both dates are the same.
        QCOMPARE(f.Texts(), (QStringList{SundayText(now), "00:00", DateText(now), "23:59"}));
        QVERIFY(f.Radio("thisWeek")->isChecked());

        // The user's typing switches to "any"...
        f.Type("endTime", QStringLiteral("12:00"));
        QVERIFY(f.Radio("any")->isChecked());
        // ...the texts a button writes do not.
        f.Click("today");
        // The preset rewrites the 12:00 typed above as 23:59 and still keeps its own button
        // checked.
        QVERIFY(f.Radio("today")->isChecked());
        QCOMPARE(f.Texts(), (QStringList{DateText(now), "00:00", DateText(now), "23:59"}));

        f.Click("none");
        QVERIFY(!f.Field("startTime")->isEnabled());
        f.Click("any");
        QVERIFY(f.Field("startTime")->isEnabled());
        // A start today no later than now at any time of day (a later one is refused).
        f.Type("startTime", QStringLiteral("0:00"));
        f.Click("ok");
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(f.dates.choice, DateChoice::kAny);
        // The text is kept as typed, without being filled up to "00:00".
        QCOMPARE(f.dates.texts.startTime, std::string("0:00"));
        std::time_t from = 0;
        // The expected time comes from reading today's date with the same "0:00", so the check
        // does not depend on the time zone of the machine.
        QVERIFY(ReadDateBound(FormatDateText(now), "0:00", DateBoundKind::kStart, from));
        QCOMPARE(f.dates.GetDateFrom(), from);
    }

    void messagesKeepTheDialogOpen_data() {
        QTest::addColumn<bool>("clearKinds");
        QTest::addColumn<QString>("field");  // the field the user types into
        QTest::addColumn<QString>("text");
        QTest::addColumn<unsigned>("message");
        QTest::addColumn<QString>("selected");  // the field selected afterwards
        // One day ahead: together with the start time 00:00 this lies after the present moment at
        // any hour.
        const QString tomorrow = DateText(std::time(nullptr) + 86400);
        QTest::newRow("no kind") << true << QString() << QString() << 632u << QString();
        QTest::newRow("start later than now") << false << "startDate" << tomorrow << 651u << "startDate";
        // The start date is emptied while the end fields keep today's texts; this gives 652, the
        // same message as an unreadable date or time.
        QTest::newRow("end without start") << false << "startDate" << QString() << 652u << "startDate";
        QTest::newRow("31 April") << false << "endDate"
                                  << "26/04/31" << 652u << "endDate";
        QTest::newRow("hour 24") << false << "startTime"
                                 << "24:00" << 652u << "startTime";
    }
    void messagesKeepTheDialogOpen() {
        QFETCH(bool, clearKinds);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(unsigned, message);
        QFETCH(QString, selected);
        Fixture f;
        f.Open();
        CBoxAnswerer boxes;
        if (clearKinds) {
            // Switching these off leaves no kind chosen, as the other three boxes start unchecked.
            f.Click("documentFiles");  // the three kinds on by default
            f.Click("otherFiles");
            f.Click("documentFormats");
        } else {
            // The fields are disabled under "none", so "any" has to be chosen before anything can
            // be typed.
            f.Click("any");
            f.Type(field.toLatin1().constData(), text);
        }
        f.Click("ok");

        // Polled, so the box may also come up after the click has returned.
        QTRY_COMPARE(boxes.Texts().size(), 1);
        QCOMPARE(boxes.Texts().front(), MessageText(message));
        QVERIFY(f.dialog->isVisible());
        if (!selected.isEmpty()) {
            QLineEdit* edit = f.Field(selected.toLatin1().constData());
            QTRY_COMPARE(f.dialog->focusWidget(), static_cast<QWidget*>(edit));
            // The whole text is selected, so the user can type the correction straight over it.
            // For the emptied start date both sides are empty.
            QCOMPARE(edit->selectedText(), edit->text());
        }
        QCOMPARE(f.dates.choice, DateChoice::kNone);  // nothing handed over
        // The kinds stay at their defaults even in the row that cleared the boxes: a refused OK
        // hands over neither part.
        QCOMPARE(f.kinds.GetKindMask(), CFileKindFlags().GetKindMask());
    }

    void cancelRestoresEveryValue() {
        Fixture f;
        // Differs from the defaults, with system files on and document files off, so a Cancel that
        // merely reset the values would be noticed.
        f.kinds = {1, 0, 1, 0, 1};
        f.dates.ChoosePreset(DatePreset::kYesterday, std::time(nullptr));
        // Confirmed up front, so the test starts from a complete choice other than the "none" of a
        // new condition.
        QVERIFY(f.dates.Confirm(std::time(nullptr)).Ok());
        // Copies made before the dialog opens, as it works on the fixture's own objects.
        const CFileKindFlags kinds = f.kinds;
        const CDateCondition dates = f.dates;
        f.Open();
        for (const char* name : kKindBoxes) {
            f.Click(name);
        }
        f.Click("thisWeek");
        // Typing after "thisWeek" also moves the choice to "any", so buttons, texts and check
        // boxes have all changed by the time Escape is pressed.
        f.Type("startDate", QStringLiteral("20/01/01"));
        QTest::keyClick(f.dialog.get(), Qt::Key_Escape);
        QCOMPARE(f.dialog->result(), int(QDialog::Rejected));

        QCOMPARE(f.kinds.GetKindMask(), kinds.GetKindMask());
        QCOMPARE(f.dates.choice, dates.choice);
        QCOMPARE(f.dates.dateFrom, dates.dateFrom);
        QCOMPARE(f.dates.dateTo, dates.dateTo);
        QCOMPARE(f.dates.texts.startDate, dates.texts.startDate);
        // The next opening shows the old values.
        f.Open();
        QVERIFY(f.Radio("yesterday")->isChecked());
        QCOMPARE(f.Field("startDate")->text(), ToQString(dates.texts.startDate));
        QVERIFY(f.Child<QCheckBox>("systemFiles")->isChecked());
        QVERIFY(!f.Child<QCheckBox>("documentFiles")->isChecked());
    }

    void okHandsTheKindsOver() {
        Fixture f;
        f.Open();
        f.Click("programFiles");
        f.Click("documentFiles");
        f.Click("documentFormats");
        f.Click("ok");
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(f.kinds.fProgFile, 1);
        QCOMPARE(f.kinds.fDocFile, 0);
        QCOMPARE(f.kinds.fDocFormat, 0);
        // Program files were switched on and other files were on from the start; these two remain,
        // giving 4 + 16 = 20.
        QCOMPARE(f.kinds.GetKindMask(), 4u | 16u);
    }
};

QTEST_MAIN(FileCondDlgTest)
#include "file_cond_dlg_test.moc"
