// Choosing from the main window: files dropped on the window or the result
// list open the search dialog with their names and folder; a search whose
// folder and dates were chosen with "Area..." and "Type..." is narrowed
// with a second keyword over the narrowing search; the narrowing search
// over a saved result set searches only the listed files that still exist.
#include <utime.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <ctime>

#include "app/file_cond_dlg.h"
#include "app/find_dlg.h"
#include "app/find_list.h"
#include "app/main_frame.h"
#include "app/path_dlg.h"
#include "app/pelmor_app.h"
#include "app/profile_settings.h"
#include "search/search_shell.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"
#include "support/window_search.h"

namespace {

QString Local(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The search dialog as it opens: its file type and area texts; then the
// user cancels it.
class SearchDialogWatch : public QObject {
public:
    SearchDialogWatch() {
        m_poll.setInterval(10);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<CFindDlg*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || opened) return;
            opened = true;
            type = dialog->findChild<QComboBox*>(QStringLiteral("fileType"))->currentText();
            area = dialog->findChild<QComboBox*>(QStringLiteral("area"))->currentText();
            dialog->reject();
        });
        m_poll.start();
    }
    bool opened = false;
    QString type;
    QString area;

private:
    QTimer m_poll;
};

// A drag from a file manager entering `target`, then the drop.
void Drop(QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
}

QWidget* DropTarget(CPelMorApp& app, const QString& where) {
    return where == QLatin1String("list") ? static_cast<QWidget*>(app.List().viewport())
                                          : static_cast<QWidget*>(&app.Frame());
}

// Fills the open search dialog: the keyword typed; the area chosen with
// "Area..." (a folder moved to, or the narrowing search ticked); with
// `today`, "Type..." restricts the search to today's files.
void ChooseInSearchDialog(CFindDlg& dialog, const QString& keyword, const std::filesystem::path& folder, bool today) {
    CDialogDriver<CPathDlg> area([&folder](CPathDlg& d) {
        if (folder.empty()) {
            ClickButton(d.findChild<QCheckBox*>(QStringLiteral("narrowing")));
        } else {
            d.setDirectory(Local(folder));
        }
    });
    ClickButton(dialog.findChild<QPushButton*>(QStringLiteral("areaButton")));
    QVERIFY(area.Done());
    if (today) {
        CDialogDriver<CFileCondDlg> type(
            [](CFileCondDlg& d) { ClickButton(d.findChild<QRadioButton*>(QStringLiteral("today"))); });
        ClickButton(dialog.findChild<QPushButton*>(QStringLiteral("typeButton")));
        QVERIFY(type.Done());
    }
    QLineEdit* edit = dialog.findChild<QComboBox*>(QStringLiteral("keyword"))->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, keyword);
}

// One search from the window chosen as above; true once it has ended.
bool ChooseAndSearch(CPelMorApp& app, const QString& keyword, const std::filesystem::path& folder, bool today) {
    QSignalSpy ended(&app, &CPelMorApp::searchEnded);
    CDialogDriver<CFindDlg> user([&](CFindDlg& d) { ChooseInSearchDialog(d, keyword, folder, today); });
    app.Frame().activateWindow();
    if (!QTest::qWaitForWindowActive(&app.Frame())) return false;
    QTest::keyClick(&app.Frame(), Qt::Key_F, Qt::ControlModifier);
    return user.Done() && (!ended.isEmpty() || ended.wait(20000));
}

void SetWriteTime(const std::filesystem::path& file, std::time_t when) {
    const utimbuf times{when, when};
    QCOMPARE(::utime(file.c_str(), &times), 0);
}

void MakeOld(const std::filesystem::path& file) { SetWriteTime(file, std::time(nullptr) - 10 * 86400); }

// Noon of today: "today" ends at 23:59:00, so a file written in the last
// seconds of a day is not one of today's.
void MakeTodays(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    QVERIFY(::localtime_r(&now, &local));
    local.tm_hour = 12;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    SetWriteTime(file, std::mktime(&local));
}

// The file names of the file rows shown (tree display: name | size | attributes).
QStringList ShownFiles(const CFindList& list) {
    QStringList files;
    for (const QString& row : ShownRowsWithoutDates(list)) {
        if (row.contains(QStringLiteral(".txt | "))) files << row.section(QStringLiteral(" | "), 0, 0);
    }
    return files;
}

}  // namespace

class WindowChoicesTest : public QObject {
    Q_OBJECT

private:
    std::filesystem::path m_profile;

private slots:
    void init() { m_profile = ResetProfileFolder(); }

    void droppedFilesOpenTheSearchDialog_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("on the result list") << "list";
        QTest::newRow("on the window") << "window";
    }
    void droppedFilesOpenTheSearchDialog() {
        QFETCH(QString, target);
        TempDir tree;
        tree.WriteFile("Report.TXT", "x");
        tree.WriteFile("メモ.doc", "y");
        CPelMorApp app;
        QVERIFY(app.Start({}));
        SearchDialogWatch user;
        Drop(DropTarget(app, target),
             {QUrl::fromLocalFile(Local(tree / "Report.TXT")), QUrl::fromLocalFile(Local(tree / "メモ.doc"))});
        QTRY_VERIFY(user.opened);
        QCOMPARE(user.type, QString::fromUtf8("Report.TXT;メモ.doc"));  // names as they are
        QCOMPARE(user.area, Local(tree.Path()) + QLatin1Char('/'));
        QCOMPARE(app.Settings().m_condition.m_histArea[0].ToStdString(), tree.Path().string() + "/");
    }

    void droppedFolderSearchesAllItsFiles() {
        TempDir tree;
        tree.WriteFile("Docs/a.txt", "x");
        CPelMorApp app;
        QVERIFY(app.Start({}));
        SearchDialogWatch user;
        Drop(&app.Frame(), {QUrl::fromLocalFile(Local(tree / "Docs"))});
        QTRY_VERIFY(user.opened);
        QCOMPARE(user.type, QStringLiteral("*.*"));
        QCOMPARE(user.area, Local(tree / "Docs") + QLatin1Char('/'));
    }

    void remoteItemsAreLeftOutWithAWord() {
        TempDir tree;
        tree.WriteFile("a.txt", "x");
        CPelMorApp app;
        QVERIFY(app.Start({}));
        SearchDialogWatch user;
        Drop(app.List().viewport(),
             {QUrl(QStringLiteral("https://example.com/b.txt")), QUrl::fromLocalFile(Local(tree / "a.txt"))});
        QTRY_VERIFY(user.opened);
        QCOMPARE(user.type, QStringLiteral("a.txt"));
        QVERIFY(app.Frame().StatusText(kPaneText).contains(QString::fromUtf8("無視")));

        // Only remote items: nothing opens, the condition stays.
        SearchDialogWatch none;
        Drop(app.List().viewport(), {QUrl(QStringLiteral("sftp://host/c.txt"))});
        QCoreApplication::processEvents();
        QVERIFY(!none.opened);
        QCOMPARE(app.Settings().m_condition.m_strType.ToStdString(), std::string("a.txt"));
    }

    // From a fresh start: the folder from "Area...", today's files from
    // "Type...", a search, then a second keyword over the narrowing search.
    void folderAndDateChosenThenNarrowed() {
        TempDir tree;
        tree.WriteFile("new.txt", "alpha beta\n");
        tree.WriteFile("new2.txt", "alpha gamma\n");
        tree.WriteFile("old.txt", "alpha gamma\n");
        tree.WriteFile("other.txt", "gamma only\n");
        MakeOld(tree / "old.txt");
        MakeTodays(tree / "new.txt");
        MakeTodays(tree / "new2.txt");
        CPelMorApp app;
        QVERIFY(app.Start({}));
        QVERIFY(QTest::qWaitForWindowActive(&app.Frame()));

        QVERIFY(ChooseAndSearch(app, QStringLiteral("alpha"), tree.Path(), true));
        QCOMPARE(ShownFiles(app.List()), (QStringList{"new.txt", "new2.txt"}));

        QVERIFY(ChooseAndSearch(app, QStringLiteral("gamma"), {}, false));
        QCOMPARE(ShownFiles(app.List()), QStringList{"new2.txt"});
        QVERIFY(app.Settings().m_condition.m_area.GetPath().IsEmpty());
    }

    void narrowingOverASavedResultSetSkipsVanishedFiles() {
        TempDir tree;
        tree.WriteFile("a.txt", "alpha beta\n");
        tree.WriteFile("b.txt", "alpha gamma\n");
        tree.WriteFile("c.txt", "alpha gamma\n");
        tree.WriteFile("d.txt", "gamma only\n");
        {
            CPelMorApp app;
            QVERIFY(app.Start({}));
            QVERIFY(QTest::qWaitForWindowActive(&app.Frame()));
            QVERIFY(SearchFromWindow(app, {QStringLiteral("alpha"), QStringLiteral("*.txt"), tree.Path()}));
            QCOMPARE(ShownFiles(app.List()), (QStringList{"a.txt", "b.txt", "c.txt"}));
            QVERIFY(app.Frame().close());
            app.Shutdown();
        }
        std::filesystem::remove(tree / "c.txt");
        CPelMorApp next;
        QVERIFY(next.Start({}));
        QVERIFY(QTest::qWaitForWindowActive(&next.Frame()));
        QCOMPARE(ShownFiles(next.List()), (QStringList{"a.txt", "b.txt", "c.txt"}));
        QVERIFY(ChooseAndSearch(next, QStringLiteral("gamma"), {}, false));
        QCOMPARE(ShownFiles(next.List()), QStringList{"b.txt"});
    }
};

QTEST_MAIN(WindowChoicesTest)
#include "window_choices_test.moc"
