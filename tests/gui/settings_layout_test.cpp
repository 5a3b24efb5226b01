// Every settings dialog and page at its default size: each caption,
// check box, radio button and push button gets at least the room its text
// needs and lies inside its dialog, and each tab caption fits its tab.
// With PELMOR_SHOT_DIR set, each one is also saved there as a picture
// (settings_*.png) for a look by eye.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "app/options_dlg.h"
#include "app/search_method_dlg.h"
#include "editors/keyword_entry_dlg.h"
#include "editors/keyword_entry_dlgs.h"
#include "editors/plain_entry_dlgs.h"
#include "engine/entry_sequence.h"
#include "settings/keyword_entry_file.h"
#include "settings/options.h"
#include "support/gui_support.h"
#include "widgets/qt_text.h"

namespace {

// The width a control needs to show its text whole: a push button its
// text and a little room (a square arrow button is narrower than Qt's
// usual button), the others their size hint.
int NeededWidth(const QWidget* widget) {
    // The ampersand only marks the access key and takes no room of its own, so "&Find" is measured
    // as "Find". The 4 pixels are added to the text's advance width.
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        QString text = button->text();
        text.remove(QLatin1Char('&'));
        return button->fontMetrics().horizontalAdvance(text) + 4;
    }
    return widget->sizeHint().width();
}

// Controls whose text must be shown whole.
bool ShowsWholeText(const QWidget* widget) {
    // Check boxes, radio buttons and push buttons all derive from QAbstractButton, so one cast
    // covers them.
    if (qobject_cast<const QAbstractButton*>(widget)) {
        return true;
    }
    const auto* label = qobject_cast<const QLabel*>(widget);
    // A wrapping label may rightly be narrower than its text on one line, and an empty one has
    // nothing to cut off, so both are left out.
    return label && !label->wordWrap() && !label->text().isEmpty();
}

}  // namespace

// The dialogs are shown but not run modally, so control returns to the test at once and no driver
// is needed to close them. Check does the measuring; the test functions bring up the page it is to
// measure.
class SettingsLayoutTest : public QObject {
    Q_OBJECT

private:
    // Shows `dialog` at its default size, checks its controls, saves it.
    void Check(QDialog& dialog, const QString& shot) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QRect inside = dialog.rect();
        for (QWidget* widget : dialog.findChildren<QWidget*>()) {
            // Controls on pages not shown are skipped, which is why each tab has to be brought up
            // in turn.
            if (!widget->isVisible() || !ShowsWholeText(widget)) {
                continue;
            }
            // The failure text names the shot, the class and the caption. What is not a button
            // here must be a label, since ShowsWholeText lets nothing else through, so the second
            // cast cannot give null.
            const QString what =
                shot + QStringLiteral(": ") + widget->metaObject()->className() + QLatin1Char(' ') +
                (qobject_cast<QAbstractButton*>(widget) ? qobject_cast<QAbstractButton*>(widget)->text()
                                                        : qobject_cast<QLabel*>(widget)->text());
            QVERIFY2(widget->width() >= NeededWidth(widget), qPrintable(what));
            QVERIFY2(widget->height() >= widget->minimumSizeHint().height(), qPrintable(what));
            // A control's own position is relative to its parent, which may be a page, so it is
            // mapped to the dialog before the comparison.
            const QRect place(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
            QVERIFY2(inside.contains(place), qPrintable(what));
        }
        // An unset variable gives an empty array, and then no picture is written.
        const QByteArray folder = qgetenv("PELMOR_SHOT_DIR");
        if (!folder.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(folder));
            dialog.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/settings_") + shot +
                               QStringLiteral(".png"));
        }
    }

    // The captions must have consecutive message numbers in tab order: with 639 as the first, tab
    // 4 is measured with message 643. The dialog's own font is used, so the widths are comparable
    // with its tab rectangles.
    void CheckTabCaptions(const CTabDlg& dialog, unsigned firstCaption) {
        const QFontMetrics metrics(dialog.font());
        for (int tab = 0; tab < dialog.TabCount(); ++tab) {
            const QString caption = MessageText(firstCaption + static_cast<unsigned>(tab));
            QVERIFY2(metrics.horizontalAdvance(caption) <= dialog.TabRect(tab).width(), qPrintable(caption));
        }
    }

    COptions options;
    // Fixed values, so the archives page shows the same texts whatever is installed on the
    // machine.
    CArchiveBackends backends{
        {{QStringLiteral("libarchive"), true}, {QStringLiteral("libarchive"), true}, {QStringLiteral("7zz"), false}}};

private slots:
    void init() { ResetProfileFolder(); }

    void optionsPages() {
        const char* names[] = {"options_find", "options_display", "options_launch", "options_metachars",
                               "options_archives"};
        for (int tab = 0; tab < 5; ++tab) {
            // A new dialog for each tab, so that each page is measured at the default size and not
            // at one left by the tab before.
            COptionsDlg dialog(options, backends, nullptr);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTest::mouseClick(&dialog, Qt::LeftButton, {}, dialog.TabRect(tab).center());
            // Makes sure the click really switched the page; otherwise one page could be measured
            // repeatedly under different names.
            QCOMPARE(dialog.CurrentTab(), tab);
            Check(dialog, QLatin1String(names[tab]));
            CheckTabCaptions(dialog, 639);
        }
    }

    void methodDialog() {
        CSearchMethodList methods;
        methods.SetDefaults();
        for (int choice = 0; choice < 2; ++choice) {
            CSearchMethodDlg dialog(methods, nullptr);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTest::mouseClick(&dialog, Qt::LeftButton, {}, dialog.TabRect(choice).center());
            QCOMPARE(dialog.CurrentTab(), choice);
            Check(dialog, choice == 0 ? QStringLiteral("method_japanese") : QStringLiteral("method_english"));
        }
    }

    void keywordDialog() {
        CKeywordRegistry registry;
        LoadKeywordEntries({}, options.metaChars, registry);
        CDString keyword("abc");
        for (int tab = 0; tab < 2; ++tab) {
            CKeywordEntryDlg dialog(keyword, registry, options.metaChars, CKeywordEntryDlg::kKeywordMode, {}, nullptr);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTest::mouseClick(&dialog, Qt::LeftButton, {}, dialog.TabRect(tab).center());
            Check(dialog, tab == 0 ? QStringLiteral("keyword_entries") : QStringLiteral("keyword_helper"));
            // Two tabs, so messages 616 and 617 are measured.
            CheckTabCaptions(dialog, 616);
        }
        // The other mode is measured on the page it opens with, without a click on a tab.
        CKeywordEntryDlg registryMode(keyword, registry, options.metaChars, CKeywordEntryDlg::kRegistryMode, {},
                                      nullptr);
        Check(registryMode, QStringLiteral("keyword_registry_mode"));
    }

    void entryDialogs() {
        std::vector<CDString> names{CDString("*.txt;*.ini")};
        // Declared before the dialogs that work on it, so it is destroyed after them.
        CStringEntries entries(names);
        CNewEntryDlg newEntry(entries, 0, nullptr);
        Check(newEntry, QStringLiteral("entry_new"));
        CChangeEntryDlg changeEntry(entries, 0, true, nullptr);
        Check(changeEntry, QStringLiteral("entry_change"));
        CKeywordRegistry registry;
        LoadKeywordEntries({}, options.metaChars, registry);
        CNewKeywordEntryDlg newKeyword(registry, options.metaChars, 0, nullptr);
        Check(newKeyword, QStringLiteral("keyword_entry_new"));
        CChangeKeywordEntryDlg changeKeyword(registry, options.metaChars, 0, false, nullptr);
        Check(changeKeyword, QStringLiteral("keyword_entry_change"));
    }
};

QTEST_MAIN(SettingsLayoutTest)
#include "settings_layout_test.moc"
