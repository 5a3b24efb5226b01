// The file predicate and the pattern order of the file conditions.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "fileaccess/finder.h"
#include "platform/file_attributes.h"

namespace {

using platform::kAttrArchive;
using platform::kAttrDirectory;
using platform::kAttrHidden;
using platform::kAttrSystem;

constexpr std::time_t kDayStart = 1765756800;       // any fixed instant will do
// 86340 is 23 * 3600 + 59 * 60, so the last 59 seconds of the day lie outside the range.
constexpr std::time_t kDayEnd = kDayStart + 86340;  // 23:59:00 of that day

// The defaults give a plain file written one hour after kDayStart, which is inside the range up to
// kDayEnd. A test therefore passes only the property it is about.
CDFindData Entry(const char* name, std::uint32_t attributes = kAttrArchive, std::time_t written = kDayStart + 3600) {
    CDFindData e;
    e.name = name;
    e.attributes = attributes;
    e.lastWriteTime = written;
    return e;
}

// The first fields are handed to SetConditions() and the entry goes straight to Accept(), so no
// file has to exist on disk. With keywordEmpty set, the kind mask no longer filters.
struct AcceptCase {
    const char* what;
    std::uint32_t kinds;
    const char* patterns;
    bool keywordEmpty;
    CDFindData entry;
    bool accepted;
};

// A match by an explicit pattern takes the file whatever its kind; only a match by the catch-all
// leaves the choice to the kind mask. With kKindDocument, "*.*" alone refuses setup.exe.
// "*.*;*.exe" takes it, because SetConditions() moves the catch-all to the end and "*.exe" matches
// first.
TEST(FinderAccept, KindsPatternsAndAttributesDecideInOrder) {
    const AcceptCase cases[] = {
        {"document kind takes a text file", kKindDocument, "*.*", false, Entry("a.txt"), true},
        {"document kind refuses a program", kKindDocument, "*.*", false, Entry("setup.exe"), false},
        {"document kind refuses hidden", kKindDocument, "*.*", false, Entry("a.txt", kAttrArchive | kAttrHidden),
         false},
        {"document kind refuses system", kKindDocument, "*.*", false, Entry("a.txt", kAttrArchive | kAttrSystem),
         false},
        {"hidden kind lets a hidden document through", kKindDocument | kKindHidden, "*.*", false,
         Entry("a.txt", kAttrArchive | kAttrHidden), true},
        {"system kind takes a system file", kKindSystem, "*.*", false, Entry("io.sys", kAttrSystem), true},
        {"explicit pattern after *.* bypasses kinds", kKindDocument, "*.*;*.exe", false, Entry("setup.exe"), true},
        {"explicit pattern bypasses kinds", kKindProgram, "*.txt", false, Entry("a.txt"), true},
        {"other kind alone takes nothing", kKindOther, "*.*", false, Entry("a.txt"), false},
        {"other kind alone refuses programs", kKindOther, "*.*", false, Entry("a.exe"), false},
        {"program kind takes Com1", kKindProgram, "*.*", false, Entry("x.Com1"), true},
        {"program kind refuses text", kKindProgram, "*.*", false, Entry("a.txt"), false},
        {"all three kinds take a program", kKindProgram | kKindDocument | kKindOther, "*.*", false, Entry("a.exe"),
         true},
        {"kind mask 0 takes everything", 0, "*.*", false, Entry("a.exe", kAttrSystem), true},
        {"document formats are their own kind", kKindDocumentFormat, "*.*", false, Entry("report.DOCX"), true},
        {"document formats alone take no text", kKindDocumentFormat, "*.*", false, Entry("a.txt"), false},
        {"the other kinds do not take a document format", kKindProgram | kKindDocument | kKindOther, "*.*", false,
         Entry("book.epub"), false},
        {"an explicit pattern takes a document format without its kind", kKindDocument, "*.pdf", false, Entry("a.pdf"),
         true},
        {"keyword empty ignores kinds: hidden", kKindDocument, "*.*", true, Entry("a.txt", kAttrArchive | kAttrHidden),
         true},
        {"keyword empty ignores kinds: system", kKindDocument, "*.*", true, Entry("a.txt", kAttrSystem), true},
        {"no pattern matches", 0, "*.txt", false, Entry("a.doc"), false},
        {"dot names are never taken", 0, "*.*", false, Entry(".git"), false},
        {"dot names even by pattern", 0, ".*", false, Entry(".profile"), false},
        {"directories are not files", 0, "*.*", false, Entry("sub", kAttrDirectory), false},
        {"attribute word 0 passes the masks", 0, "*.*", false, Entry("a.txt", 0), true},
    };
    for (const AcceptCase& c : cases) {
        SCOPED_TRACE(c.what);
        CDFinder finder;
        // A date bound of 0 leaves that end of the range open, so dates play no part in these
        // cases.
        finder.SetConditions(c.kinds, c.patterns, 0, 0, c.keywordEmpty);
        EXPECT_EQ(finder.Accept(&c.entry), c.accepted);
    }
}

// Every entry matches the explicit "*.txt", so neither pattern nor kind can refuse it and the
// result depends on the dates alone. A bound of 0 means no limit, but a write time of 0 is an
// ordinary early time: the last row accepts it because it is not after kDayEnd.
TEST(FinderAccept, DateBoundsAreInclusiveAndApplyAlone) {
    struct Case {
        const char* what;
        std::time_t from, to, written;
        bool accepted;
    };
    const Case cases[] = {
        {"at the start", kDayStart, kDayEnd, kDayStart, true},
        {"at the end (23:59:00)", kDayStart, kDayEnd, kDayEnd, true},
        {"30 seconds after the end", kDayStart, kDayEnd, kDayEnd + 30, false},
        {"one second before the start", kDayStart, kDayEnd, kDayStart - 1, false},
        {"start only", kDayStart, 0, kDayEnd + 86400 * 400, true},
        {"start only, earlier", kDayStart, 0, kDayStart - 1, false},
        {"end only", 0, kDayEnd, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDFinder finder;
        finder.SetConditions(kKindDocument, "*.txt", c.from, c.to, false);
        CDFindData e = Entry("a.txt", kAttrArchive, c.written);
        EXPECT_EQ(finder.Accept(&e), c.accepted);
    }
}

// The folder "sub" breaks all three conditions: it does not match "*.exe", it is no program and it
// was written a day before kDayStart. It is still taken, while a.exe, which meets them all, is
// refused for not being a directory. The rule against dot names holds for folders too.
TEST(FinderAccept, DirectoryEnumerationIgnoresDatesPatternsAndKinds) {
    CDFinder finder;
    finder.SetConditions(kKindProgram, "*.exe", kDayStart, kDayEnd, false);
    // FindFirst for directories switches the masks; a missing folder still
    // sets them before it fails.
    EXPECT_EQ(finder.FindFirst("/nonexistent-pelmor-folder/*.*", false), 0);
    CDFindData sub = Entry("sub", kAttrDirectory, kDayStart - 86400);
    CDFindData file = Entry("a.exe");
    CDFindData dotDir = Entry(".git", kAttrDirectory);
    EXPECT_TRUE(finder.Accept(&sub));
    EXPECT_FALSE(finder.Accept(&file));
    EXPECT_FALSE(finder.Accept(&dotDir));
}

// A catch-all in front would match each name before an explicit item got its turn, and the kinds
// would then decide. For "*;*.txt;*.doc" the "*" is taken out and "*.*" is added at the end. With
// an empty keyword the kinds do not count, so the order has no such effect and is kept.
TEST(FinderPatterns, LeadingCatchAllMovesToTheEnd) {
    struct Case {
        const char* patterns;
        bool keywordEmpty;
        const char* result;
    };
    const Case cases[] = {
        {"*.*;*.exe", false, "*.exe;*.*"},
        {"*;*.txt;*.doc", false, "*.txt;*.doc;*.*"},
        {"*.*;*.exe", true, "*.*;*.exe"},  // listing only: order kept
        {"*.*", false, "*.*"},             // a single item stays
        {"*.txt;*.*", false, "*.txt;*.*"},
        {"*;*.*", false, "*.*"},  // "*.*" already there after removing "*"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patterns);
        CDFinder finder;
        EXPECT_EQ(finder.SetConditions(0, c.patterns, 0, 0, c.keywordEmpty), 1);
        EXPECT_EQ(finder.GetConditions().m_patterns.Text(), c.result);
    }
}

TEST(FinderPatterns, NullPatternsKeepTheListAndMasksReset) {
    CDFinder finder;
    finder.SetConditions(kKindDocument, "*.txt;*.log", 5, 6, false);
    // A null pattern pointer means "keep the list", but the other conditions are replaced on each
    // call: the bounds 5 and 6 do not survive as defaults for the zeros given here.
    finder.SetConditions(kKindProgram, nullptr, 0, 0, false);
    const CDFindCond& cond = finder.GetConditions();
    EXPECT_EQ(cond.m_patterns.Text(), "*.txt;*.log");
    EXPECT_EQ(cond.m_nKindMask, kKindProgram);
    EXPECT_EQ(cond.m_dateFrom, 0);
    EXPECT_EQ(cond.m_nAttrRequired, 0x1A7u);
    EXPECT_EQ(cond.m_nAttrExcluded, 0u);
}

// The finder splits its pattern list once; its decisions must stay those
// of CDTokenList::MatchName, also after the list changes.
TEST(FinderPatterns, OneFinderDecidesAsMatchNameForEveryList) {
    // The second member is the separator the list is split by. "*.doc,*.txt" is two patterns with
    // ',' but a single one, comma included, with ';'. The empty item in "*.txt;;*.doc" has to be
    // handled alike by both sides.
    const std::pair<const char*, char> lists[] = {
        {"*.txt", ';'},        {"*.exe;*.*", ';'},   {"*.*;*.TXT", ';'},   {"A*.t?t", ';'},
        {"*.txt;;*.doc", ';'}, {"*.doc,*.txt", ','}, {"*.doc,*.txt", ';'}, {"*", ';'},
    };
    const char* names[] = {"a.txt",       "B.TXT",        "setup.exe", "readme", "sub/a.doc",
                           "x\x81/a.exe", "\x82\x60.txt", ".",         "a.b.txt"};
    // This finder has to stay outside the loop: a split list left over from the round before would
    // then decide by the wrong patterns and fail the comparison.
    CDFinder finder;
    for (const auto& [text, separator] : lists) {
        CDFindCond cond;
        cond.m_patterns = CDTokenList(text, separator);
        cond.m_nKindMask = kKindDocument;  // "*.*" and "*" leave programs out
        finder.SetConditionRecord(cond);
        for (const char* name : names) {
            SCOPED_TRACE(std::string(text) + " " + separator + " " + name);
            const int match = cond.m_patterns.MatchName(name);
            // MatchName() gives 1 for an explicit item and 2 for a catch-all. Under "*", both
            // setup.exe and readme give 2, and only readme is taken because the kind mask leaves
            // programs out.
            const bool expected = match == 1 || (match == 2 && !CDFinder::IsProgramFile(name));
            CDFindData entry = Entry(name);
            // The dot rule is applied on top of the pattern result, so "." is refused under every
            // list, even "*".
            EXPECT_EQ(finder.Accept(&entry), expected && name[0] != '.');
        }
    }
}

// The extension after the last dot only has to begin with a program extension, in any case:
// "x.Com1" counts because of "Com". "a.ex" is too short, and in "a.exe.bak" the last extension is
// "bak".
TEST(FinderKinds, ProgramFilesByExtensionStart) {
    struct Case {
        const char* name;
        bool program;
    };
    const Case cases[] = {
        {"setup.exe", true},
        {"SETUP.EXE", true},
        {"x.Com1", true},
        {"run.cmd", true},
        {"a.txt", false},
        {"exe", false},
        {"exe.txt", false},
        {"a.ex", false},
        {"a.b.exe", true},
        {"a.exe.bak", false},
        // Scanned by character: a '.' after a lead byte is its trail byte,
        // and a trail byte that looks like a letter is not one.
        {"x\x81.exe", false},
        {"a.exe\x81.txt", true},  // the last dot is a trail byte: the one before counts
        {"\x83\x65.exe", true},
        {"a.\x83\x65xe", false},
        {"a.\x83\x45XE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CDFinder::IsProgramFile(c.name), c.program);
        // This holds for the programs in the table as well, so IsDocumentFile() cannot tell the
        // two apart; that takes IsProgramFile().
        EXPECT_TRUE(CDFinder::IsDocumentFile(c.name));
    }
}

}  // namespace
