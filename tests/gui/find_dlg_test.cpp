// The search dialog driven from the keyboard: a keyword confirmed with
// Enter becomes the search condition and tops the histories; an invalid
// expression keeps the dialog open with the keyword focused; the
// expression box follows the keyword; the keyword field holds at most 255
// characters; the entry button offers the keyword entries.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QTest>

#include "app/find_dlg.h"
#include "engine/keyword_registry.h"
#include "fileaccess/file_kind_flags.h"
#include "platform/ini_file.h"
#include "search/condition_request.h"
#include "search/search_session.h"
#include "settings/keyword_entry_file.h"
#include "settings/options.h"
#include "support/gui_support.h"
#include "widgets/qt_text.h"

class FindDlgTest : public QObject {
    Q_OBJECT

private:
    // A condition as a first start loads it, a dialog over it, shown.
    struct Fixture {
        COptions options;
        CKeywordRegistry registry;
        CFindCondition condition;
        CFileKindFlags kinds;
        std::unique_ptr<CFindDlg> dialog;

        Fixture() {
            condition.LoadProfile(platform::CIniFile("/nonexistent/PELMOR.INI"), "/work/area/");
            LoadKeywordEntries({}, options.metaChars, registry);
            const auto confirm = [this](const CFindCondition& confirmed) {
                return ConfirmSearch(SearchRequestFrom(confirmed, kinds), options, registry);
            };
            dialog = std::make_unique<CFindDlg>(condition, registry, options, true, confirm);
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        }
        QComboBox* Keyword() const { return dialog->findChild<QComboBox*>(QStringLiteral("keyword")); }
        QLineEdit* KeywordEdit() const { return Keyword()->lineEdit(); }
        QCheckBox* Expression() const { return dialog->findChild<QCheckBox*>(QStringLiteral("expression")); }
    };

private slots:
    void keywordConfirmedWithEnter() {
        Fixture f;
        QTest::keyClicks(f.KeywordEdit(), QStringLiteral("abc"));
        QTest::keyClick(f.KeywordEdit(), Qt::Key_Return);

        QVERIFY(!f.dialog->isVisible());
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(f.condition.m_strKeyword.ToStdString(), std::string("abc"));
        QCOMPARE(f.condition.m_fNoKeyword, 0);
        QCOMPARE(f.condition.m_histKeyword[0].ToStdString(), std::string("abc"));
        QCOMPARE(f.condition.m_typeList.Text().ToStdString(), std::string("*.txt"));
        QCOMPARE(f.condition.m_histType[0].ToStdString(), std::string("*.txt"));
        QCOMPARE(f.condition.m_area.GetPath().ToStdString(), std::string("/work/area/"));
        QCOMPARE(f.condition.m_histArea[0].ToStdString(), std::string("/work/area/"));
    }

    void invalidExpressionKeepsDialogOpen_data() {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<unsigned>("message");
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
        QVERIFY(f.Expression()->isChecked());
        QTest::keyClick(f.KeywordEdit(), Qt::Key_Return);

        QTRY_COMPARE(boxes.Texts().size(), 1);
        QVERIFY(boxes.Texts().front().startsWith(MessageText(message)));
        QVERIFY(f.dialog->isVisible());
        QCOMPARE(f.dialog->focusWidget(), static_cast<QWidget*>(f.Keyword()));
        QVERIFY(f.condition.m_histKeyword[0].IsEmpty());
        QVERIFY(f.condition.m_histType[0].IsEmpty());
    }

    void expressionBoxFollowsTheKeyword() {
        Fixture f;
        QTest::keyClicks(f.KeywordEdit(), QStringLiteral("a b"));
        QVERIFY(f.Expression()->isChecked());
        QTest::keyClick(f.KeywordEdit(), Qt::Key_Backspace);
        QTest::keyClick(f.KeywordEdit(), Qt::Key_Backspace);
        QVERIFY(!f.Expression()->isChecked());
        QCOMPARE(f.condition.fMetaChars, 0);
    }

    void keywordHoldsAtMost255Characters() {
        Fixture f;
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
        QCOMPARE(keyword->count(), f.registry.GetCount());
        const QString first = QStringLiteral("[[") + ToQString(f.registry.GetEntry(0).name) + QStringLiteral("]]");
        QCOMPARE(keyword->itemText(0), first);
        QTRY_VERIFY(keyword->view()->isVisible());
        QTest::keyClick(keyword->view(), Qt::Key_Return);
        QCOMPARE(f.KeywordEdit()->text(), first);
        QVERIFY(f.Expression()->isChecked());
    }

    void cancelLeavesHistories() {
        Fixture f;
        QTest::keyClicks(f.KeywordEdit(), QStringLiteral("zzz"));
        QTest::keyClick(f.KeywordEdit(), Qt::Key_Escape);
        QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
        QVERIFY(f.condition.m_histKeyword[0].IsEmpty());
        QVERIFY(f.condition.m_area.GetPath().IsEmpty());
    }

    void unrepresentableKeywordIsRefused() {
        Fixture f;
        CBoxAnswerer boxes;
        f.KeywordEdit()->setText(QString::fromUtf8("a\xF0\x9F\x98\x80"));
        QTest::keyClick(f.KeywordEdit(), Qt::Key_Return);
        QTRY_COMPARE(boxes.Texts().size(), 1);
        QVERIFY(f.dialog->isVisible());
        QVERIFY(f.condition.m_histKeyword[0].IsEmpty());
    }
};

QTEST_MAIN(FindDlgTest)
#include "find_dlg_test.moc"
