/*
 * Checks how a .desktop file becomes a command line. ParseDesktopEntry, which works on text, and
 * LoadDesktopEntry, which works on a file, fill a CDesktopEntry or refuse it. ExpandExec then
 * splits the exec string into words and replaces its field codes for at most one document, adding
 * jump words before that document. Escapes of the file format are undone in the first step, while
 * quotes stay in exec until the second.
 */
#include "opening/desktop_entry.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

using Words = std::vector<std::string>;

TEST(DesktopEntry, ReadsTheEntryGroupOnly) {
    CDesktopEntry entry;
    ASSERT_TRUE(
        ParseDesktopEntry("# comment\n"
                          "[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Viewer\n"
                          "Name[ja]=ビューア\n"
                          "Exec = viewer\\s--x \"a\\\\$b\" %f\n"
                          "Icon=viewer-icon\n"
                          "Terminal=true\n"
                          "[Desktop Action New]\n"
                          "Exec=other\n"
                          "Name=Other\n",
                          "/apps/viewer.desktop", entry));
    // The file text holds \s and a double backslash, which become a space and a single backslash.
    // The quotes and the remaining backslash belong to the Exec syntax and are kept. Neither the
    // translated name nor the action group's keys replace the values read before them.
    EXPECT_EQ(entry.exec, "viewer --x \"a\\$b\" %f");
    EXPECT_EQ(entry.name, "Viewer");
    EXPECT_EQ(entry.icon, "viewer-icon");
    EXPECT_TRUE(entry.terminal);
    EXPECT_EQ(entry.file, "/apps/viewer.desktop");
}

TEST(DesktopEntry, RefusesWhatCannotBeStarted) {
    // In order: a link, a hidden entry, no Exec, no entry group, and no text at all.
    const char* texts[] = {
        "[Desktop Entry]\nType=Link\nExec=x\n",
        "[Desktop Entry]\nHidden=true\nExec=x\n",
        "[Desktop Entry]\nName=No program\n",
        "[Other Group]\nExec=x\n",
        "",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        CDesktopEntry entry;
        EXPECT_FALSE(ParseDesktopEntry(text, "/a.desktop", entry));
    }
    CDesktopEntry entry;
    TempDir dir;
    EXPECT_FALSE(LoadDesktopEntry((dir / "missing.desktop").string(), entry));
    // An entry without a Type line is accepted; only a different type is refused.
    EXPECT_TRUE(LoadDesktopEntry(dir.WriteFile("v.desktop", "[Desktop Entry]\nExec=v %U\n").string(), entry));
    EXPECT_EQ(entry.exec, "v %U");
}

TEST(DesktopEntry, ExpandsTheFieldCodesForOneDocument) {
    struct Case {
        const char* what;
        const char* exec;
        Words jump;
        std::string document;
        Words argv;
    };
    const std::string doc = "/d/a 'b' $c.pdf";
    // Jump words go right before the word that takes the document, or before the appended document
    // when no code asks for one. Without a document they are dropped too: "v %u --x" with +1 gives
    // just v and --x. A word that was only a deprecated code vanishes, while x%dy shrinks to xy.
    const Case cases[] = {
        {"file codes take the document", "v %f", {}, doc, {"v", doc}},
        {"list and URL codes too", "v --new %U", {}, doc, {"v", "--new", doc}},
        {"jump words go before the document", "v %F --wait", {"+12"}, doc, {"v", "+12", doc, "--wait"}},
        {"inside a word", "v --file=%f", {"-l3"}, doc, {"v", "-l3", "--file=" + doc}},
        {"no file code: appended", "v --x", {"+1"}, doc, {"v", "--x", "+1", doc}},
        {"icon, name, file, percent",
         "v %i %c %k 100%%",
         {},
         "",
         {"v", "--icon", "ic", "My Viewer", "/a/v.desktop", "100%"}},
        {"deprecated codes go", "v %d %D %n %N %v %m x%dy", {}, doc, {"v", "xy", doc}},
        {"no document: the file word goes", "v %u --x", {"+1"}, "", {"v", "--x"}},
        {"a quoted document code stays one word", "v \"%f\"", {}, doc, {"v", doc}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDesktopEntry entry;
        // Set directly, so the string is taken as already unescaped.
        entry.exec = c.exec;
        entry.icon = "ic";
        entry.name = "My Viewer";
        entry.file = "/a/v.desktop";
        Words argv;
        ASSERT_TRUE(ExpandExec(entry, c.jump, c.document, argv));
        EXPECT_EQ(argv, c.argv);
    }
}

TEST(DesktopEntry, NoIconMeansNoIconWords) {
    CDesktopEntry entry;
    entry.exec = "v %i %f";
    Words argv;
    ASSERT_TRUE(ExpandExec(entry, {}, "/x", argv));
    EXPECT_EQ(argv, (Words{"v", "/x"}));
}

TEST(DesktopEntry, AnExecWithoutProgramGivesNothing) {
    // The last two consist of a code that expands to nothing here, with no document and no icon,
    // so no program word is left.
    for (const char* exec : {"\"unclosed", "%f", "%i"}) {
        SCOPED_TRACE(exec);
        CDesktopEntry entry;
        entry.exec = exec;
        // Starts filled to show that a failure clears the result, so a caller can't start old
        // words by mistake.
        Words argv{"stale"};
        EXPECT_FALSE(ExpandExec(entry, {}, "", argv));
        EXPECT_TRUE(argv.empty());
    }
}

}  // namespace
