// Opening documents end to end with stand-in programs that record how
// they were started: the editor with and without a line jump, the
// association rules, the editor fallbacks, hostile document names, and
// programs that cannot start.
#include "opening/document_opener.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fileaccess/archive_manager.h"
#include "keep/entry_table.h"
#include "opening_fakes.h"
#include "platform/cp932.h"
#include "settings/options.h"
#include "support/archive_fixtures.h"
#include "support/recording_program.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using Words = std::vector<std::string>;

// Builds an association directly, without a .desktop file; name, icon and file keep their
// defaults.
CDesktopEntry Application(const std::string& exec, bool terminal = false) {
    CDesktopEntry entry;
    entry.exec = exec;
    entry.terminal = terminal;
    return entry;
}

class DocumentOpenerTest : public ::testing::Test {
protected:
    // Made anew for each step, so that changes a test has made to options, associations and vars
    // are in place when the opener is built. The launcher decides whether programs really start
    // (spawner) or are only noted (recorder).
    CDocumentOpener Opener(platform::IProgramLauncher& launcher) {
        return CDocumentOpener(options, shell, {launcher, associations, MapEnv(vars)});
    }
    // Opens with the real launcher and gives what the editor recorded.
    ProgramRecord OpenWith(const RecordingProgram& editor, const std::string& document, uint32_t line,
                           bool forced = true, text::EJapaneseEncoding encoding = text::EJapaneseEncoding::kCp932) {
        // The full path is set, so the jump parameters must be found by the last part of the path,
        // such as gedit.
        options.Editer = CDString(editor.Path().c_str());
        EXPECT_TRUE(Opener(spawner).OpenDocument(CDString(document), line, forced, encoding));
        ProgramRecord record;
        // Taking a record also uses it up, so a later HasRecord tells of a new start.
        EXPECT_TRUE(editor.TakeRecord(record));
        return record;
    }
    // The folder name has a space, so every path made here would break if it were split into
    // words.
    std::string Doc(const std::string& name) { return dir.WriteFile("my docs/" + name, "text").string(); }

    TempDir dir;
    RecordingUi ui;
    // Refers to ui, which must therefore be declared before it.
    CSearchShell shell{ui};
    COptions options;
    TableAssociations associations;
    platform::CSpawnLauncher spawner;
    RecordingLauncher recorder;
    // Each opener looks at these variables instead of the real environment; TERMINAL, VISUAL and
    // EDITOR are unset unless a test adds them.
    std::map<std::string, std::string> vars{{"PATH", "/usr/bin:/bin"}};
};

TEST_F(DocumentOpenerTest, TheEditorGetsItsEncodingOptionTheLineJumpOfItsNameAndThePath) {
    const std::string doc = Doc("a.txt");
    using text::EJapaneseEncoding;
    struct Case {
        const char* editor;
        uint32_t line;
        EJapaneseEncoding encoding;
        Words args;
    };
    // The default jump parameters, each with its editor's own encoding
    // option (as its --help gives it).
    const Case cases[] = {
        {"gedit", 120, EJapaneseEncoding::kCp932, {"--encoding=CP932", "+120", doc}},
        {"gedit", 0, EJapaneseEncoding::kEucJp, {"--encoding=EUC-JP", "+1", doc}},  // a file row: its first line
        {"kate", 7, EJapaneseEncoding::kUtf16Le, {"--encoding=UTF-16LE", "--line=7", doc}},
        {"mousepad", 7, EJapaneseEncoding::kIso2022Jp, {"--encoding=ISO-2022-JP", "--line=7", doc}},
        {"vim", 9, EJapaneseEncoding::kEucJp, {"-c", "e ++enc=euc-jp", "+9", doc}},
        {"emacs", 9, EJapaneseEncoding::kUtf8, {"--eval", "(setq coding-system-for-read 'utf-8)", "+9", doc}},
        {"GEdit", 5, EJapaneseEncoding::kCp932, {"--encoding=CP932", "+5", doc}},  // names compare without case
        {"my-editor", 120, EJapaneseEncoding::kCp932, {doc}},                      // not listed: the path only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        const RecordingProgram editor(dir / "bin", c.editor);
        const ProgramRecord record = OpenWith(editor, doc, c.line, true, c.encoding);
        EXPECT_EQ(record.args, c.args);
        // The program reports its folder with links resolved, so the expected path is resolved as
        // well.
        EXPECT_EQ(record.workDir, fs::canonical(dir / "my docs").string());
        // The editor must not share the standard input of the program that starts it.
        EXPECT_EQ(record.input, "/dev/null");
    }
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(DocumentOpenerTest, ParametersWithoutEncodingMarkKeepTheirOldMeaning) {
    // As an older settings file holds them: no line, no jump words.
    options.ExeParam = {CDString("gedit +")};
    const std::string doc = Doc("a.txt");
    const RecordingProgram editor(dir / "bin", "gedit");
    EXPECT_EQ(OpenWith(editor, doc, 0).args, (Words{doc}));
    EXPECT_EQ(OpenWith(editor, doc, 4, true, text::EJapaneseEncoding::kEucJp).args, (Words{"+4", doc}));
}

TEST_F(DocumentOpenerTest, AnyNameReachesTheProgramAsOneUnchangedArgument) {
    const RecordingProgram editor(dir / "bin", "gedit");
    // These hold quotes, shell characters, a leading dash, a backslash with a line feed, and
    // Japanese text. Any shell or extra unquoting on the way would change at least one of them.
    const std::string names[] = {
        "-n 'single' \"double\" $HOME `id` ;|&*?.txt",
        "--help",
        "\\back\\slash\n.txt",
        "日本語 文書.TXT",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string doc = Doc(name);
        std::string cp932;
        // The opener is given the path in CP932, while the program must receive the UTF-8 name
        // that is on disk. For the plain ASCII names both are the same bytes.
        ASSERT_TRUE(platform::Utf8ToCp932(doc, cp932));
        EXPECT_EQ(OpenWith(editor, cp932, 3).args, (Words{"--encoding=CP932", "+3", doc}));
    }
}

TEST_F(DocumentOpenerTest, AWindowsNamedFolderIsReachedByItsOwnBytes) {
    // A folder copied from Windows: its name on disk is CP932 (not UTF-8).
    const std::string raw = "\x95\x5C";
    const std::string doc = dir.WriteFile(raw + "/a.txt", "text").string();
    const RecordingProgram editor(dir / "bin", "gedit");
    // The opposite of the test before: here the CP932 bytes are themselves the name on disk, so
    // converting them to UTF-8 would name a file that doesn't exist.
    EXPECT_EQ(OpenWith(editor, doc, 0).args, (Words{"--encoding=CP932", "+1", doc}));
}

TEST_F(DocumentOpenerTest, ARelativePathGoesAsAnAbsoluteOne) {
    // Passed on as it stands, this name would look like an option to the editor; as an absolute
    // path it begins with a slash.
    const std::string doc = Doc("-rel.txt");
    const RecordingProgram editor(dir / "bin", "gedit");
    const fs::path old = fs::current_path();
    // The current folder belongs to the whole process, so it is put back before the check. Doc has
    // to run first, since it creates this folder.
    fs::current_path(dir / "my docs");
    const ProgramRecord record = OpenWith(editor, "-rel.txt", 0);
    fs::current_path(old);
    EXPECT_EQ(record.args, (Words{"--encoding=CP932", "+1", fs::canonical(doc).string()}));
}

TEST_F(DocumentOpenerTest, AnEditorThatCannotStartShowsItsMessage) {
    const RecordingProgram textApp(dir / "bin", "text-app");
    // A working fallback is on offer, so that the check at the end can show it was not used.
    associations.applications["text/plain"] = Application(textApp.Path().string() + " %f");
    // One setting names a missing program, the other can't be split into words at all; both must
    // end in the same messages.
    for (const std::string& setting : {(dir / "no-such-editor").string(), std::string("'unclosed")}) {
        SCOPED_TRACE(setting);
        ui.boxes.clear();
        options.Editer = CDString(setting.c_str());
        EXPECT_FALSE(Opener(spawner).OpenDocument(CDString(Doc("a.txt").c_str()), 3, true));
        // Opening a document and starting the editor alone report the failure with different
        // messages, 630 and 625.
        EXPECT_EQ(ui.boxes, Words{LoadedText(630)});
        EXPECT_EQ(ui.styles.back(), kMbOk);

        ui.boxes.clear();
        EXPECT_FALSE(Opener(spawner).LaunchEditor());
        EXPECT_EQ(ui.boxes, Words{LoadedText(625)});
        EXPECT_EQ(ui.styles.back(), 0x10u);  // the stop icon
    }
    EXPECT_FALSE(textApp.HasRecord());  // a set editor is never replaced
}

TEST_F(DocumentOpenerTest, WithoutEditorSettingTheDesktopChainIsTried) {
    const std::string doc = Doc("a.txt");
    const std::string term = "/t/term";
    struct Case {
        const char* what;
        bool textApp;
        std::map<std::string, std::string> env;
        Words document;  // started for the document
        Words alone;     // started without one (empty: message 625)
    };
    // The order of the chain is the text/plain application, $VISUAL, $EDITOR, then xdg-open. The
    // two variables are used only with a terminal to run them in, and xdg-open gets the document
    // without the line.
    const Case cases[] = {
        {"the text/plain application",
         true,
         {{"VISUAL", "vim"}, {"TERMINAL", term}},
         {"text-editor", "--new", "+3", doc},
         {"text-editor", "--new"}},
        {"$VISUAL in the terminal",
         false,
         {{"VISUAL", "vim -p"}, {"EDITOR", "nano"}, {"TERMINAL", term}},
         {term, "-e", "vim", "-p", "+3", doc},
         {term, "-e", "vim", "-p"}},
        {"$EDITOR in the terminal",
         false,
         {{"EDITOR", "emacs -nw"}, {"TERMINAL", term}},
         {term, "-e", "emacs", "-nw", "+3", doc},
         {term, "-e", "emacs", "-nw"}},
        {"no terminal: xdg-open", false, {{"VISUAL", "vim"}, {"EDITOR", "nano"}}, {"xdg-open", doc}, {}},
        {"nothing: xdg-open", false, {}, {"xdg-open", doc}, {}},
    };
    // Jump words follow the editor and not the terminal around it: "vim -p" run in the terminal
    // finds "vim +" and gives +3 after -p.
    options.ExeParam = {CDString("text-editor +"), CDString("vim +"), CDString("emacs +")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        associations.applications.clear();
        if (c.textApp) associations.applications["text/plain"] = Application("text-editor --new %U");
        vars = c.env;
        // A folder without programs, so that nothing installed on the machine can slip into the
        // chain.
        vars["PATH"] = dir.Path().string();
        recorder.starts.clear();
        ui.boxes.clear();
        EXPECT_TRUE(Opener(recorder).OpenDocument(CDString(doc.c_str()), 3, true));
        // xdg-open needs something to open, so in the cases that end there starting the editor
        // alone fails with message 625.
        EXPECT_EQ(Opener(recorder).LaunchEditor(), !c.alone.empty());
        std::vector<Words> starts{c.document};
        if (!c.alone.empty()) starts.push_back(c.alone);
        EXPECT_EQ(recorder.starts, starts);
        // The document's start is the first one recorded, and its working folder is the document's
        // own.
        EXPECT_EQ(recorder.workDirs.front(), (dir / "my docs").string());
        EXPECT_EQ(ui.boxes, c.alone.empty() ? Words{LoadedText(625)} : Words{});
    }
}

TEST_F(DocumentOpenerTest, TheAssociatedApplicationOpensAllButTextDocuments) {
    const std::string pdf = Doc("report.pdf");
    const std::string text = Doc("notes.TXT.bak");
    const std::string unknown = Doc("data.xyz");
    // The .bak file has a type and an application of its own, so the editor in its row can only
    // come from the .txt inside its name, compared without case.
    associations.types = {{"pdf", "application/pdf"}, {"bak", "application/x-backup"}};
    associations.applications["application/pdf"] = Application("pdf-viewer --page %f");
    associations.applications["application/x-backup"] = Application("backup-tool %f");
    options.Editer = "editor";
    options.ExeParam = {CDString("pdf-viewer -p"), CDString("editor +")};
    struct Case {
        const char* what;
        std::string document;
        uint32_t line;
        bool forced;
        Words argv;
    };
    const Case cases[] = {
        {"the viewer of the type", pdf, 0, false, {"pdf-viewer", "--page", pdf}},
        {"its jump parameter too", pdf, 9, false, {"pdf-viewer", "--page", "-p9", pdf}},
        {"forced: the editor", pdf, 9, true, {"editor", "+9", pdf}},
        {".txt anywhere in the name: the editor", text, 2, false, {"editor", "+2", text}},
        {"no application: the editor", unknown, 0, false, {"editor", unknown}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.starts.clear();
        EXPECT_TRUE(Opener(recorder).OpenDocument(CDString(c.document.c_str()), c.line, c.forced));
        EXPECT_EQ(recorder.starts, std::vector<Words>{c.argv});
    }
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(DocumentOpenerTest, ADocumentsHitOpensWithItsApplicationWithoutALine) {
    // Keeps everything up to and including the last slash, since path entries end in one.
    const std::string area = Doc("report.docx").substr(0, Doc("report.docx").rfind('/') + 1);
    associations.types = {{"docx", "application/docx"}, {"txt", "text/plain"}};
    associations.applications["application/docx"] = Application("office %f");
    options.Editer = "editor";
    options.ExeParam = {CDString("office -p"), CDString("editor +")};
    CListEntryArray entries;
    // Entry 2 is the hit in the document and entry 4 the one in the text file. a.txt is never
    // written to disk, which does no harm because the recorder starts nothing.
    FillEntries(entries,
                {Path(area.c_str()), File("report.docx"), Line(2, 9, "hit"), File("a.txt"), Line(3, 0, "hit")});
    CDocumentOpener opener = Opener(recorder);
    struct Case {
        const char* what;
        uint32_t entry;
        bool forced;
        Words argv;
    };
    const Case cases[] = {
        {"Enter on a document's line", 2, true, {"office", area + "report.docx"}},
        {"Enter on a document's row", 1, true, {"office", area + "report.docx"}},
        {"Ctrl+Enter on a document's line", 2, false, {"office", area + "report.docx"}},
        {"a text file's line still goes to the editor", 4, true, {"editor", "+3", area + "a.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.starts.clear();
        opener.OpenEntry(entries, c.entry, c.forced);
        EXPECT_EQ(recorder.starts, std::vector<Words>{c.argv});
    }
}

TEST_F(DocumentOpenerTest, AnApplicationThatCannotStartShowsMessage630) {
    associations.types = {{"pdf", "application/pdf"}};
    associations.applications["application/pdf"] = Application("pdf-viewer %f", true);  // no terminal
    EXPECT_FALSE(Opener(recorder).OpenDocument(CDString(Doc("a.pdf").c_str()), 0, false));
    // An application that needs a terminal is not started without one; the launcher isn't even
    // asked.
    EXPECT_TRUE(recorder.starts.empty());
    // Now the launcher itself refuses. Both ways of failing add the same message, so the list
    // holds it twice at the end.
    recorder.succeed = false;
    associations.applications["application/pdf"] = Application("pdf-viewer %f");
    EXPECT_FALSE(Opener(recorder).OpenDocument(CDString(Doc("a.pdf").c_str()), 0, false));
    EXPECT_EQ(ui.boxes, (Words{LoadedText(630), LoadedText(630)}));
}

TEST_F(DocumentOpenerTest, AMemberLineOpensItsCopyExtractedAgain) {
    fs::create_directories(dir / "work");
    fs::create_directories(dir / "area");
    // Only x.zip is created; gone.zip exists just as a name in the entries, for the failing case.
    WriteStoredZip(dir / "area/x.zip", {{"a.txt", "line one\nabc\n"}});
    CDArchiveManager manager;
    manager.CreateHandlers((dir / "work").c_str());
    CListEntryArray entries;
    const std::string area = (dir / "area").string() + "/";
    FillEntries(entries, {Path(area.c_str()), File("x.zip;a.txt"), Line(2, 9, "abc"), File("gone.zip;a.txt"),
                          Line(1, 0, "abc")});
    // The file entry's text is the path of the extracted copy. Nothing has been extracted yet, so
    // opening the line has to produce the file first.
    entries[1].m_text = ((dir / "work").string() + "/x.zip/a.txt").c_str();  // deleted since
    entries[3].m_text = ((dir / "work").string() + "/gone.zip/a.txt").c_str();
    const RecordingProgram editor(dir / "bin", "gedit");
    options.Editer = CDString(editor.Path().c_str());
    CDocumentOpener opener = Opener(spawner);
    // Needed before entries inside archives are opened, as the manager does the extracting into
    // the work folder.
    opener.SetArchiveManager(&manager);

    opener.OpenEntry(entries, 2, true);
    ProgramRecord record;
    ASSERT_TRUE(editor.TakeRecord(record));
    // Fatal on a mismatch, because the lines below index into the arguments.
    ASSERT_EQ(record.args.size(), 3u);
    EXPECT_EQ(record.args[0], "--encoding=CP932");
    EXPECT_EQ(record.args[1], "+2");
    EXPECT_EQ(record.args[2], entries[1].m_text.ToStdString());
    // The copy appears under the very path stored in the entry, so the entry stays valid for
    // opening it again.
    EXPECT_TRUE(fs::exists(record.args[2]));

    // A member that cannot be extracted again opens nothing, quietly.
    opener.OpenEntry(entries, 4, true);
    EXPECT_EQ(ui.status, "gone.zip;a.txt Scan....");
    EXPECT_TRUE(ui.boxes.empty());
    opener.OpenEntry(entries, 0, true);  // a path row has no document
    EXPECT_TRUE(ui.boxes.empty());
    // The earlier record was taken above, so one found here would mean that the editor was started
    // for the missing member or the path row.
    EXPECT_FALSE(editor.HasRecord());
}

}  // namespace
