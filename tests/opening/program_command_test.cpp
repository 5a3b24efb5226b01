/*
 * Turns program settings into argument lists and compares them word for word. ProgramFromSetting,
 * ProgramFromCommand and ProgramFromDesktop each fill a CProgram; BuildCommand then combines it
 * with jump words, a document and, for a terminal program, the terminal's own words. TerminalWords
 * supplies those last words from an environment, given here as a map so that the real one has no
 * say.
 */
#include "opening/program_command.h"

#include <gtest/gtest.h>

#include "opening_fakes.h"
#include "support/temp_dir.h"

namespace {

using Words = std::vector<std::string>;

TEST(ProgramCommand, TheEditorSettingIsAPathOrACommandLine) {
    TempDir dir;
    // The file has to exist: that is what makes a text with blanks one path instead of several
    // words.
    const std::string blanks = dir.WriteFile("My Editor/ed it", "").string();
    struct Case {
        const char* what;
        std::string setting;  // CP932
        Words words;          // disk bytes
        // The last part of the program's path, still in CP932: in the last row the word becomes
        // UTF-8 while this name keeps the setting's bytes.
        const char* jumpName;
    };
    const Case cases[] = {
        {"a path", "/usr/bin/gedit", {"/usr/bin/gedit"}, "gedit"},
        {"a bare name", "kate", {"kate"}, "kate"},
        {"an existing path with blanks is one word", blanks, {blanks}, "ed it"},
        {"otherwise words with quoting", "'/opt/My Ed/ed' -n \"a b\"", {"/opt/My Ed/ed", "-n", "a b"}, "ed"},
        {"CP932 words go to UTF-8", "/opt/\x95\x5C/ed --title=\x95\x5C", {"/opt/表/ed", "--title=表"}, "ed"},
        {"a CP932 program name", "\x95\x5C\x8E\xA6", {"表示"}, "\x95\x5C\x8E\xA6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CProgram program;
        ASSERT_TRUE(ProgramFromSetting(CDString(c.setting), program));
        EXPECT_EQ(program.words, c.words);
        EXPECT_EQ(program.jumpName, c.jumpName);
        EXPECT_FALSE(program.terminal);
    }
    CProgram program;
    EXPECT_FALSE(ProgramFromSetting(CDString(""), program));
    EXPECT_FALSE(ProgramFromSetting(CDString("'/opt/unclosed"), program));
}

TEST(ProgramCommand, DocumentAndJumpWordsComeLastAndAlone) {
    const std::string doc = "/d/-x 'a' \"b\" $c `d`.txt";
    const Words terminal = {"/usr/bin/x-terminal-emulator", "-e"};
    CProgram editor;
    ASSERT_TRUE(ProgramFromCommand("gedit --new-window", false, editor));
    CProgram vim;
    ASSERT_TRUE(ProgramFromCommand("vim -p", true, vim));
    CDesktopEntry entry;
    // The document takes the place of %f and the jump words go directly before it, so --wait stays
    // behind both.
    entry.exec = "viewer --page %f --wait";
    const CProgram viewer = ProgramFromDesktop(entry);
    EXPECT_EQ(viewer.jumpName, "viewer");
    struct Case {
        const char* what;
        const CProgram& program;
        Words jump;
        std::string document;
        Words argv;
    };
    const Case cases[] = {
        {"editor", editor, {"+12"}, doc, {"gedit", "--new-window", "+12", doc}},
        {"editor without document", editor, {"+12"}, "", {"gedit", "--new-window"}},
        {"terminal editor", vim, {"+3"}, doc, {terminal[0], "-e", "vim", "-p", "+3", doc}},
        {"desktop application", viewer, {"-l"}, doc, {"viewer", "--page", "-l", doc, "--wait"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Words argv;
        ASSERT_TRUE(BuildCommand(c.program, c.jump, c.document, terminal, argv));
        EXPECT_EQ(argv, c.argv);
    }
    // The old word shows that a failed build also empties the list.
    Words argv{"stale"};
    EXPECT_FALSE(BuildCommand(vim, {}, doc, {}, argv));  // no terminal to run it in
    EXPECT_TRUE(argv.empty());
}

TEST(ProgramCommand, TerminalFromPathElseTheVariable) {
    TempDir dir;
    const std::string bin = dir.WriteFile("bin/x-terminal-emulator", "").string();
    std::filesystem::permissions(bin, std::filesystem::perms::owner_all);
    // An empty folder that comes first on PATH, so the search has to go on to the next one.
    const std::string other = (dir / "other").string();
    std::filesystem::create_directories(other);
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        // Ends in "-e" when a terminal is found, ready for the program's words; empty otherwise,
        // which makes BuildCommand fail for a terminal program.
        Words words;
    };
    const Case cases[] = {
        {"on PATH", {{"PATH", other + ":" + (dir / "bin").string()}, {"TERMINAL", "kitty"}}, {bin, "-e"}},
        {"the variable", {{"PATH", other}, {"TERMINAL", "foot --app-id 'a b'"}}, {"foot", "--app-id", "a b", "-e"}},
        {"neither", {{"PATH", other}}, {}},
        {"an unreadable variable", {{"PATH", other}, {"TERMINAL", "'x"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TerminalWords(MapEnv(c.env)), c.words);
    }
}

}  // namespace
