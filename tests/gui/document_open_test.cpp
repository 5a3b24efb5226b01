// From a hit to its document, in the window: Enter and Ctrl+Enter on rows
// start the editor at the line or the application the desktop associates
// (stand-in programs record how they were started; the desktop's
// associations come from a private XDG tree), the text output opens in the
// editor, kCmdLaunchEditor starts the editor, and rows dragged out of the list
// carry their document as a file.
#include <QAction>
#include <QMimeData>
#include <QTest>

#include <filesystem>

#include "app/command_ids.h"
#include "app/document_drag.h"
#include "app/document_opener.h"
#include "app/main_frame.h"
#include "app/pelmor_app.h"
#include "app/pelmor_doc.h"
#include "app/profile_settings.h"
#include "platform/cp932.h"
#include "support/gui_support.h"
#include "support/list_fixture.h"
#include "support/recording_program.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "widgets/qt_text.h"

namespace fs = std::filesystem;

namespace {

// A private desktop: its data and configuration folders, with the
// applications that stand-in programs play.
class FakeDesktop {
public:
    FakeDesktop() {
        const std::string root = m_dir.Path().string();
        m_env.Set("XDG_DATA_HOME", root + "/data");
        m_env.Set("XDG_CONFIG_HOME", root + "/config");
        m_env.Set("XDG_DATA_DIRS", root + "/system");
        m_env.Set("XDG_CONFIG_DIRS", root + "/system-config");
        m_env.Unset("XDG_CURRENT_DESKTOP");
        m_env.Unset("VISUAL");
        m_env.Unset("EDITOR");
    }

    // `program` becomes the desktop's default application for `mimeType`.
    void Associate(const std::string& mimeType, const std::string& id, const RecordingProgram& program,
                   const std::string& arguments) {
        m_dir.WriteFile("data/applications/" + id, "[Desktop Entry]\nType=Application\nName=" + id +
                                                       "\nExec=" + program.Path().string() + " " + arguments + "\n");
        m_defaults += mimeType + "=" + id + "\n";
        m_dir.WriteFile("config/mimeapps.list", "[Default Applications]\n" + m_defaults);
    }

private:
    TempDir m_dir;
    ScopedEnv m_env;
    std::string m_defaults;
};

std::string Cp932(const std::string& utf8) {
    std::string out;
    platform::Utf8ToCp932(utf8, out);
    return out;
}

}  // namespace

class DocumentOpenTest : public QObject {
    Q_OBJECT

private:
    // A list over results in a real folder: the text file a.txt with a hit
    // on line 120 and the PDF report.pdf with a hit on line 3.
    struct OpenFixture {
        OpenFixture() : opener(list.options, list.shell, nullptr) {
            docs = dir.Path() / "my docs";
            text = dir.WriteFile("my docs/a.txt", "text").string();
            pdf = dir.WriteFile("my docs/report.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n").string();
            const std::string path = docs.string() + "/";
            list.Fill({Path(path.c_str()), File("a.txt"), Line(120, 0, "hit"), File("report.pdf"), Line(3, 9, "hit")});
            list.ShowWithRows(6);
            opener.Attach(*list.list, list.store);
        }
        // Selects `row` and presses Enter with `modifiers`.
        void Enter(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            list.ClickRow(row);
            QTest::keyClick(list.list->viewport(), Qt::Key_Return, modifiers);
        }

        TempDir dir;
        FakeDesktop desktop;
        ListFixture list;
        CAppDocumentOpener opener;
        fs::path docs;
        std::string text;
        std::string pdf;
    };

private slots:
    void init() { ResetProfileFolder(); }

    void enterStartsTheEditorAtTheLine() {
        OpenFixture f;
        const RecordingProgram editor(f.dir / "bin", "gedit");
        f.list.options.Editer = CDString(editor.Path().c_str());
        f.Enter(2);
        ProgramRecord record;
        QVERIFY(editor.TakeRecord(record));
        QCOMPARE(record.args, (std::vector<std::string>{"--encoding=CP932", "+120", f.text}));
        QCOMPARE(record.workDir, fs::canonical(f.docs).string());

        f.Enter(3, Qt::ShiftModifier);  // a file row: its first line, in its encoding
        QVERIFY(editor.TakeRecord(record));
        QCOMPARE(record.args, (std::vector<std::string>{"--encoding=CP932", "+1", f.pdf}));
        QVERIFY(f.list.ui.messages.isEmpty());
    }

    void withoutEditorSettingTheDesktopTextEditorOpens() {
        OpenFixture f;
        const RecordingProgram textEditor(f.dir / "bin", "text-editor");
        f.desktop.Associate("text/plain", "fake-text.desktop", textEditor, "--new-window %U");
        f.list.options.Editer = "";
        f.Enter(2);
        ProgramRecord record;
        QVERIFY(textEditor.TakeRecord(record));
        QCOMPARE(record.args, (std::vector<std::string>{"--new-window", f.text}));
    }

    void ctrlEnterOrADocumentOpensTheAssociatedViewer() {
        OpenFixture f;
        const RecordingProgram viewer(f.dir / "bin", "pdf-viewer");
        const RecordingProgram editor(f.dir / "bin", "gedit");
        f.desktop.Associate("application/pdf", "fake-pdf.desktop", viewer, "--page 1 %f");
        f.list.options.Editer = CDString(editor.Path().c_str());
        f.Enter(4, Qt::ControlModifier);
        ProgramRecord record;
        QVERIFY(viewer.TakeRecord(record));
        QCOMPARE(record.args, (std::vector<std::string>{"--page", "1", f.pdf}));

        f.Enter(4);  // a PDF's hit is a line of its text, not of the file: the viewer without Ctrl too
        QVERIFY(viewer.TakeRecord(record));
        QCOMPARE(record.args, (std::vector<std::string>{"--page", "1", f.pdf}));
        QVERIFY(!editor.HasRecord());
        f.Enter(2, Qt::ControlModifier);  // a text file always goes to the editor
        QVERIFY(editor.TakeRecord(record));
        QCOMPARE(record.args, (std::vector<std::string>{"--encoding=CP932", "+120", f.text}));
        QVERIFY(!viewer.HasRecord());
    }

    void aMissingEditorShowsMessage630() {
        OpenFixture f;
        f.list.options.Editer = CDString((f.dir / "no-editor").c_str());
        f.Enter(2);
        QCOMPARE(f.list.ui.messages, QStringList{MessageText(630)});
    }

    void draggedRowsCarryTheirDocument() {
        OpenFixture f;
        CFindList& list = *f.list.list;
        std::vector<std::unique_ptr<QMimeData>> drags;
        list.SetDragRunner([&drags](QMimeData* data) { drags.emplace_back(data); });
        auto drag = [&](int row, Qt::KeyboardModifiers modifiers, int distance) {
            const QPoint from = list.RowRect(row).center();
            QTest::mousePress(list.viewport(), Qt::LeftButton, modifiers, from);
            QMouseEvent move(QEvent::MouseMove, from + QPoint(distance, 0), list.viewport()->mapToGlobal(from),
                             Qt::NoButton, Qt::LeftButton, modifiers);
            QCoreApplication::sendEvent(list.viewport(), &move);
            QTest::mouseRelease(list.viewport(), Qt::LeftButton, modifiers, from + QPoint(distance, 0));
        };
        const int far = QApplication::startDragDistance() + 1;

        drag(2, Qt::NoModifier, 0);  // press and release only select
        QVERIFY(drags.empty());
        QCOMPARE(list.SelectedEntry(), std::optional<uint32_t>(2));

        drag(2, Qt::NoModifier, far);  // a line row carries its file
        QCOMPARE(drags.size(), size_t(1));
        QCOMPARE(drags[0]->urls(), QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(f.text))});
        QCOMPARE(drags[0]->text(), QString::fromStdString(f.text));

        drag(0, Qt::NoModifier, far);  // a path row is not dragged
        f.list.options.fDragServer = 0;
        drag(3, Qt::NoModifier, far);  // nor anything while dragging is off
        QCOMPARE(drags.size(), size_t(1));
        QCOMPARE(list.SelectedEntry(), std::optional<uint32_t>(3));
        f.list.options.fDragServer = 1;

        // Ctrl at the press asks for mode 2; no document gives message 631.
        std::vector<std::pair<uint32_t, bool>> asked;
        list.SetDragDocument([&asked](uint32_t entry, bool ctrl) {
            asked.emplace_back(entry, ctrl);
            return CDString();
        });
        drag(4, Qt::ControlModifier, far);
        drag(3, Qt::NoModifier, far);
        QCOMPARE(asked, (std::vector<std::pair<uint32_t, bool>>{{4, true}, {3, false}}));
        QCOMPARE(drags.size(), size_t(1));
        QCOMPARE(f.list.ui.messages, (QStringList{MessageText(631), MessageText(631)}));
    }

    void dragDataKeepsTheBytesOfTheName() {
        TempDir dir;
        // A Japanese name on disk in UTF-8, and a folder copied from Windows
        // whose name is CP932 bytes.
        const std::string japanese = dir.WriteFile("日本 語/報告 #1.txt", "x").string();
        const std::string raw = dir.WriteFile("\x95\x5C/a b.txt", "x").string();
        std::unique_ptr<QMimeData> data(MakeDocumentDragData(CDString(Cp932(japanese).c_str())));
        QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(japanese))});
        QCOMPARE(data->text(), QString::fromStdString(japanese));
        QVERIFY(data->data(QStringLiteral("text/uri-list")).endsWith("\r\n"));

        data.reset(MakeDocumentDragData(CDString(raw.c_str())));
        const QByteArray list = data->data(QStringLiteral("text/uri-list"));
        QCOMPARE(list, "file://" + QByteArray::fromStdString(dir.Path().string()).toPercentEncoding("/") +
                           "/%95%5C/a%20b.txt\r\n");
    }

    void textOutputAndTheEditorCommandStartTheEditor() {
        TempDir dir;
        const RecordingProgram editor(dir / "bin", "gedit");
        CBoxAnswerer boxes;
        CPelMorApp app;
        QVERIFY(app.Start({}));
        QVERIFY(QTest::qWaitForWindowActive(&app.Frame()));
        app.Settings().m_options.Editer = CDString(editor.Path().c_str());
        auto entries = std::make_unique<CListEntryArray>();
        FillEntries(*entries, {Path("/doc/"), File("a.txt"), Line(12, 0, "abc")});
        app.Document().Store().ReplaceResults(std::move(entries), 1, 1, 1, 1, CDString());
        app.RefreshCommands();

        QTest::keyClick(&app.Frame(), Qt::Key_T, Qt::ControlModifier);
        ProgramRecord record;
        QVERIFY(editor.TakeRecord(record));
        const std::string output = app.Settings().ProfileDir() + "/_tagtxt_.txt";
        QCOMPARE(record.args, (std::vector<std::string>{"--encoding=CP932", "+1", output}));  // CP932, no line
        QVERIFY(ReadBytes(output).find("/doc/a.txt(12):abc") != std::string::npos);

        app.Frame().Action(kCmdLaunchEditor)->trigger();
        QVERIFY(editor.TakeRecord(record));
        QVERIFY(record.args.empty());

        app.Settings().m_options.Editer = CDString((dir / "missing").c_str());
        app.Frame().Action(kCmdLaunchEditor)->trigger();
        QCOMPARE(boxes.Texts(), QStringList{MessageText(625)});
        QVERIFY(!editor.HasRecord());
    }
};

QTEST_MAIN(DocumentOpenTest)
#include "document_open_test.moc"
