// The tag document in the running program: a refused file leaves the
// results as they were; closing the window writes the automatic tag file
// that the next start loads; closing is refused while a search runs; a
// modified document asks first; the settings are written at exit, and
// when they cannot be, the program asks to retry.
#include <sys/stat.h>
#include <QAction>
#include <QFileDialog>
#include <QTest>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/pelmor_app.h"
#include "app/pelmor_doc.h"
#include "app/profile_settings.h"
#include "keep/tag_fixture.h"
#include "results/list_entry_store.h"
#include "results/tag_file.h"
#include "support/gui_support.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

class DocumentTest : public QObject {
    Q_OBJECT

private:
    std::filesystem::path m_profile;

    std::filesystem::path AutoTag() const { return m_profile / "_auto_.tax"; }
    std::unique_ptr<CPelMorApp> StartApp(const QStringList& arguments = {}) {
        auto app = std::make_unique<CPelMorApp>();
        if (!app->Start(arguments)) {
            return nullptr;
        }
        return app;
    }

private slots:
    void init() { m_profile = ResetProfileFolder(); }

    void refusedFileLeavesResults_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<unsigned>>("messages");
        const std::string good = HandMadeTagFile();
        const auto bytes = [](const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); };
        QTest::newRow("cut short") << bytes(good.substr(0, good.size() - 1)) << QList<unsigned>{61728};
        QTest::newRow("entry count beyond the file")
            << bytes(TagFileWith(TagField::Count, std::string("\x00\x00\x01\x00", 4))) << QList<unsigned>{61728};
        QTest::newRow("version 150") << bytes(TagFileWith(TagField::Version, std::string("\x96\x00", 2)))
                                     << QList<unsigned>{660, 61728};
        QTest::newRow("a text file") << bytes("hello, world\n") << QList<unsigned>{660, 61728};
    }
    // The good file is the automatic tag file loaded at start; the refused
    // one is opened from the recent-file list, which then drops it.
    void refusedFileLeavesResults() {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<unsigned>, messages);
        WriteBytes(AutoTag(), HandMadeTagFile());
        const std::filesystem::path refused = m_profile / "refused.tax";
        WriteBytes(refused, bytes.toStdString());
        WriteBytes(m_profile / "PELMOR.INI", "[Recent File List]\nFile1=" + refused.string() + "\n");

        std::unique_ptr<CPelMorApp> app = StartApp();
        QVERIFY(app);
        const CListEntryStore& store = app->Document().Store();
        QCOMPARE(store.Entries().GetCount(), 3u);
        const CDString log = store.Log().Text();
        QCOMPARE(app->Settings().m_recent.Paths().size(), size_t(2));

        CBoxAnswerer boxes;
        app->Frame().findChild<QAction*>(QStringLiteral("recentFile2"))->trigger();
        QStringList expected;
        for (const unsigned id : messages) {
            expected.push_back(MessageText(id));
        }
        QCOMPARE(boxes.Texts(), expected);
        QCOMPARE(store.Entries().GetCount(), 3u);
        QCOMPARE(store.Paths(), 2u);
        QVERIFY(store.Log().Text() == log);
        QCOMPARE(app->Settings().m_condition.m_strKeyword.ToStdString(), std::string("kw"));
        QCOMPARE(app->Document().PathName(), AutoTag().string());
        QCOMPARE(app->Settings().m_recent.Paths(), std::vector<std::string>{AutoTag().string()});
    }

    void closeKeepsResultsForTheNextStart() {
        const std::filesystem::path file = m_profile / "found.tax";
        WriteBytes(file, HandMadeTagFile());
        {
            std::unique_ptr<CPelMorApp> app = StartApp({QString::fromStdString(file.string())});
            QVERIFY(app);
            QCOMPARE(app->Frame().windowTitle(), QStringLiteral("found.tax - PelMor"));
            QVERIFY(!std::filesystem::exists(AutoTag()));
            QVERIFY(app->Frame().close());
            QVERIFY(std::filesystem::exists(AutoTag()));
            app->Shutdown();
        }
        std::unique_ptr<CPelMorApp> next = StartApp();
        QVERIFY(next);
        QCOMPARE(next->Frame().windowTitle(), QStringLiteral("PelMor"));
        const CListEntryStore& store = next->Document().Store();
        QCOMPARE(store.Entries().GetCount(), 3u);
        QCOMPARE(store.Lines(), 4u);
        QCOMPARE(store.Log().Text().ToStdString(), std::string(300, 'L'));
        QCOMPARE(next->Settings().m_condition.m_strKeyword.ToStdString(), std::string("kw"));
        // The histories were written at exit and read again.
        QCOMPARE(next->Settings().m_condition.m_histKeyword[0].ToStdString(), std::string("kw"));
    }

    // 開く on the file already open reads it from disk again.
    void openingTheOpenFileReadsItAgain() {
        const std::filesystem::path file = m_profile / "again.tax";
        WriteBytes(file, HandMadeTagFile());
        std::unique_ptr<CPelMorApp> app = StartApp({QString::fromStdString(file.string())});
        QVERIFY(app);
        QCOMPARE(app->Document().Store().Paths(), 2u);
        WriteBytes(file, TagFileWith(TagField::Counters, std::string("\x01\0\0\0\x07\0\0\0\x03\0\0\0\x04\0\0\0", 16)));
        CDialogDriver<QFileDialog> user(
            [&file](QFileDialog& dialog) { dialog.selectFile(QString::fromStdString(file.string())); });
        app->Frame().Action(kCmdOpen)->trigger();
        QVERIFY(user.Done());
        QCOMPARE(app->Document().Store().Paths(), 7u);
        QCOMPARE(app->Frame().windowTitle(), QStringLiteral("again.tax - PelMor"));
        QCOMPARE(app->Settings().m_recent.Paths(), std::vector<std::string>{file.string()});
    }

    void closeRefusedWhileSearching() {
        std::unique_ptr<CPelMorApp> app = StartApp();
        QVERIFY(app);
        CBoxAnswerer boxes;
        app->Shell().StartSearch();
        QVERIFY(!app->Frame().close());
        QVERIFY(app->Frame().isVisible());
        QVERIFY(!std::filesystem::exists(AutoTag()));
        QVERIFY(boxes.Texts().isEmpty());
        app->Shell().StopSearch();
        QVERIFY(app->Frame().close());
        QVERIFY(std::filesystem::exists(AutoTag()));
    }

    // Only without the automatic tag file: writing it saves the document.
    void modifiedDocumentAsksFirst() {
        std::unique_ptr<CPelMorApp> app = StartApp();
        QVERIFY(app);
        app->Settings().m_options.fDefTagAuto = 0;
        app->Document().SetModified(true);
        CBoxAnswerer boxes;
        boxes.QueueAnswer(kIdCancel);
        QVERIFY(!app->Frame().close());
        boxes.QueueAnswer(kIdNo);
        QVERIFY(app->Frame().close());
        QCOMPARE(boxes.Texts().size(), 2);
        QVERIFY(boxes.Texts().front().startsWith(CPelmorDoc::UntitledName()));
    }

    // PELMOR.INI is in the way (a folder) at exit: message 626; Retry
    // after the way is clear writes the file.
    // Saving through a link writes its target and keeps the link; a
    // target that is no regular file is refused with the reason and left
    // alone, and the document keeps its state.
    void saveGoesThroughLinksAndRefusesOtherTargets() {
        const std::filesystem::path source = m_profile / "found.tax";
        WriteBytes(source, HandMadeTagFile());
        std::unique_ptr<CPelMorApp> app = StartApp({QString::fromStdString(source.string())});
        QVERIFY(app);

        const std::filesystem::path target = m_profile / "target.tax";
        const std::filesystem::path link = m_profile / "link.tax";
        WriteBytes(target, "old");
        std::filesystem::create_symlink(target, link);
        QVERIFY(app->Document().SaveTo(link.string()));
        QVERIFY(std::filesystem::is_symlink(link));
        CTagContents saved;
        QCOMPARE(ReadTagFile(target.string(), saved), ETagRead::Ok);

        const std::filesystem::path fifo = m_profile / "fifo.tax";
        QCOMPARE(mkfifo(fifo.c_str(), 0600), 0);
        CBoxAnswerer boxes;
        boxes.QueueAnswer(kIdOk);
        QVERIFY(!app->Document().SaveTo(fifo.string()));
        QCOMPARE(boxes.Texts().size(), 1);
        QVERIFY2(boxes.Texts().front().contains(QStringLiteral("Not a regular file (a FIFO)")),
                 qPrintable(boxes.Texts().front()));
        QVERIFY(std::filesystem::is_fifo(fifo));
    }

    void settingsWriteFailureAsksToRetry() {
        std::unique_ptr<CPelMorApp> app = StartApp();
        QVERIFY(app);
        const std::filesystem::path ini = m_profile / "PELMOR.INI";
        std::filesystem::remove(ini);
        std::filesystem::create_directory(ini);
        CBoxAnswerer boxes;
        boxes.QueueAnswer(kIdRetry);
        boxes.SetBeforeAnswer([&ini](const QString&) { std::filesystem::remove(ini); });
        app->Shutdown();
        QCOMPARE(boxes.Texts(), QStringList{MessageText(626)});
        QVERIFY(std::filesystem::is_regular_file(ini));
        QVERIFY(ReadBytes(ini).find("[FindDlg]") != std::string::npos);
    }
};

QTEST_MAIN(DocumentTest)
#include "document_test.moc"
