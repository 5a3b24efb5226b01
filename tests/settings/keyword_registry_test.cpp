/*
 * Checks a list of named keyword entries in memory and its round trip through one section of an
 * INI file. LoadKeywordEntries fills a CKeywordRegistry from that section, or with four samples
 * built from the metacharacter table when the section is absent; edits then go through the
 * registry's own methods, and SaveKeywordEntries writes the list back in order. List order matters
 * throughout, because positions identify entries and the first of two equal names wins. The
 * file-based tests share a fixture with a temporary folder, while the others work on the registry
 * alone.
 */
#include "engine/keyword_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/metachar_table.h"
#include "platform/cp932.h"
#include "platform/ini_file.h"
#include "settings/keyword_entry_file.h"
#include "support/temp_dir.h"

namespace {

// Turns the UTF-8 literals into the CP932 bytes that the registry is expected to hold. EXPECT_TRUE
// is used because ASSERT_TRUE needs a function returning void, so after a failed conversion the
// caller still gets whatever is in out.
std::string Cp932(std::string_view utf8) {
    std::string out;
    EXPECT_TRUE(platform::Utf8ToCp932(utf8, out));
    return out;
}

std::vector<std::string> Names(const CKeywordRegistry& registry) {
    std::vector<std::string> names;
    for (const CKeywordEntry& e : registry.GetEntries()) names.push_back(e.name.ToStdString());
    return names;
}

// The order is part of the expectation, since whole vectors are compared with the result of Names.
const std::vector<std::string> kSampleNames = {Cp932("株式会社"), Cp932("パソコンの主な接続機器"),
                                               Cp932("ｳｨﾝﾄﾞｳｽﾞ95/NTについての記述"), Cp932("くまのプーさん登場人物")};

class KeywordRegistryFile : public ::testing::Test {
protected:
    // Gives just a path: until a test writes or saves METASTR.INI there is no such file, which is
    // how a first start is produced.
    std::filesystem::path File() const { return dir / "METASTR.INI"; }
    TempDir dir;
    CMetaCharTable standard;
};

TEST_F(KeywordRegistryFile, MissingFileGivesTheSamplesFromTheMetacharacters) {
    CKeywordRegistry registry;
    LoadKeywordEntries(File(), standard, registry);
    EXPECT_EQ(Names(registry), kSampleNames);
    // The parentheses inside the third alternative carry the prefix character so that they are
    // read as text and not as a group.
    EXPECT_EQ(registry.GetEntry(0).content.ToStdString(), Cp932("株式会社 || （株） || \\(株\\) || ㈱ || KK."));
    EXPECT_EQ(registry.GetEntry(1).content.ToStdString(), Cp932("ｷｰﾎﾞｰﾄﾞ || ﾏｳｽ || ﾃﾞｨｽﾌﾟﾚｲ || ｽﾋﾟｰｶｰ || ﾌﾟﾘﾝﾀ "));
    EXPECT_EQ(registry.GetEntry(2).content.ToStdString(), Cp932("[Windows|ウィンドウズ][95|NT]"));
    EXPECT_EQ(registry.GetEntry(3).content.ToStdString(), Cp932("ﾌﾟｰ || ﾃｨｶﾞｰ || ﾗﾋﾞｯﾄ || ｵｳﾙ || ﾋﾟｸﾞﾚｯﾄ || ｲｰﾖｰ "));

    CMetaCharTable basic;
    basic.ApplyBasic();
    // Changing the prefix and the opening bracket on top of the Basic preset shows that the
    // samples take each text from the table: \( becomes #( and [95|NT] becomes {95|NT], with the
    // closing bracket left alone.
    basic.SetText(CMetaCharTable::kPrefix, "#");
    basic.SetText(CMetaCharTable::kBlockOpen, "{");
    // The registry still holds the first four samples here. Entry 0 shows the new text afterwards,
    // so a load replaces the list and does not append to it.
    LoadKeywordEntries(File(), basic, registry);
    EXPECT_EQ(registry.GetEntry(0).content.ToStdString(), Cp932("株式会社 OR （株） OR #(株#) OR ㈱ OR KK."));
    EXPECT_EQ(registry.GetEntry(2).content.ToStdString(), Cp932("{Windows|ウィンドウズ]{95|NT]"));
}

TEST_F(KeywordRegistryFile, LoadTakesTheFirstOfDuplicateNamesAndCutsLongContent) {
    // The second "printers" is dropped while "PRINTERS" stays, because names differ by case. The
    // 300-byte value is there to be cut to 259.
    dir.WriteFile("METASTR.INI",
                  "[Other]\nx=1\n[MetaString]\nprinters=canon || epson\nmy entry=a b\n"
                  "printers=ignored\nPRINTERS=upper\nlong=" +
                      std::string(300, 'z') + "\n");
    CKeywordRegistry registry;
    LoadKeywordEntries(File(), standard, registry);
    EXPECT_EQ(Names(registry), (std::vector<std::string>{"printers", "my entry", "PRINTERS", "long"}));
    // Starts at a value that is neither a position nor the -1 of a miss, so the checks show that
    // Lookup sets it.
    int position = -2;
    EXPECT_EQ(registry.Lookup("printers", position), "canon || epson");
    EXPECT_EQ(position, 0);
    EXPECT_EQ(registry.Lookup("PRINTERS", position), "upper");
    EXPECT_EQ(position, 2);
    EXPECT_EQ(registry.Lookup("my entry", position), "a b");
    EXPECT_EQ(position, 1);
    EXPECT_EQ(registry.Lookup("Printers", position), "");
    EXPECT_EQ(position, -1);
    EXPECT_EQ(registry.Lookup("long", position).GetLength(), 259u);
}

TEST_F(KeywordRegistryFile, SaveRewritesTheSectionAndKeepsTheRest) {
    dir.WriteFile("METASTR.INI", "; entries\n[MetaString]\nold=gone\n[Other]\nx=1\n");
    CKeywordRegistry registry;
    LoadKeywordEntries(File(), standard, registry);
    // The edits leave a, b, B: the loaded entry goes, b is appended, a is put before it and B
    // comes last.
    registry.Remove(0);
    registry.Add({"b", "2 || 3"});
    registry.Insert(0, {"a", "1"});
    registry.Add({"B", "upper"});
    ASSERT_TRUE(SaveKeywordEntries(File(), registry));
    // The section is dropped from its old place and written anew at the end, so "old" disappears
    // while the comment line and [Other] survive.
    EXPECT_EQ(dir.ReadFile("METASTR.INI"), "; entries\n[Other]\nx=1\n[MetaString]\na=1\nb=2 || 3\nB=upper\n");

    CKeywordRegistry reloaded;
    LoadKeywordEntries(File(), standard, reloaded);
    EXPECT_EQ(Names(reloaded), (std::vector<std::string>{"a", "b", "B"}));
    int position = 0;
    EXPECT_EQ(reloaded.Lookup("B", position), "upper");
}

TEST_F(KeywordRegistryFile, EmptiedRegistryRemovesTheSectionAndSamplesReturn) {
    CKeywordRegistry registry;
    LoadKeywordEntries(File(), standard, registry);
    while (registry.GetCount() > 0) registry.Remove(0);
    // An empty list is saved as no section at all, which the next load cannot tell from a first
    // start; that is why the samples come back.
    ASSERT_TRUE(SaveKeywordEntries(File(), registry));
    platform::CIniFile ini(File());
    ASSERT_TRUE(ini.Load());
    EXPECT_FALSE(ini.HasSection("MetaString"));

    LoadKeywordEntries(File(), standard, registry);
    EXPECT_EQ(Names(registry), kSampleNames);
}

TEST_F(KeywordRegistryFile, EntriesThatCannotBeStoredAreLeftOutAndReported) {
    CKeywordRegistry registry;
    // A name with an equals sign would be split at the wrong place when read back, and content
    // with a line break would spill into a second line of the file.
    registry.Add({"a=b", "x"});
    registry.Add({"lines", "one\ntwo"});
    registry.Add({"good", "kept"});
    // False reports the two entries left out, yet the file is still written with the one that
    // fits.
    EXPECT_FALSE(SaveKeywordEntries(File(), registry));
    EXPECT_EQ(dir.ReadFile("METASTR.INI"), "[MetaString]\ngood=kept\n");
}

TEST(KeywordRegistry, WithoutEntryFileOnlySamplesAndNoSave) {
    CKeywordRegistry registry;
    // An empty path stands for having no entry file: loading gives the samples and saving reports
    // failure.
    LoadKeywordEntries({}, CMetaCharTable(), registry);
    EXPECT_EQ(registry.GetCount(), 4);
    EXPECT_FALSE(SaveKeywordEntries({}, registry));
}

TEST(KeywordRegistry, IsNameFreeIgnoresTheGivenIndexAndTellsTheUser) {
    CKeywordRegistry registry;
    registry.Add({"alpha", "1"});
    registry.Add({"beta", "2"});
    std::vector<unsigned> shown;
    // The hook collects message numbers in place of showing them, so a silent answer can be told
    // from an announced one.
    registry.SetMessageHook([&](unsigned id) { shown.push_back(id); });

    EXPECT_TRUE(registry.IsNameFree("gamma", true, -1));
    EXPECT_TRUE(registry.IsNameFree("Alpha", true, -1));  // names are case-sensitive
    EXPECT_TRUE(registry.IsNameFree("beta", true, 1));    // its own name
    EXPECT_TRUE(shown.empty());
    // The name is taken by index 1 while index 0 is ignored. The second argument is false, so the
    // refusal raises no message.
    EXPECT_FALSE(registry.IsNameFree("beta", false, 0));
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(registry.IsNameFree("alpha", true, 1));
    EXPECT_EQ(shown, (std::vector<unsigned>{648}));
}

TEST(KeywordRegistry, WorkingCopyIsIndependentOfTheOriginal) {
    CKeywordRegistry original;
    original.Add({"a", "1"});
    original.Add({"b", "2"});
    CKeywordRegistry copy = original;
    copy.Replace(0, {"a", "changed"});
    copy.SwapWithNext(0);
    EXPECT_EQ(Names(copy), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(Names(original), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(original.GetEntry(0).content, "1");
}

// After every kind of edit, Lookup and IsNameFree answer as a scan of the
// list in order would.
TEST(KeywordRegistry, NameLookupFollowsEveryEdit) {
    CKeywordRegistry registry;
    // Compares the registry with a plain walk over the list. Any faster lookup that keeps
    // positions must be adjusted by each edit, and a stale one shows up here as a wrong first
    // position or a wrong count.
    const auto expectLikeAScan = [&registry](const char* step) {
        SCOPED_TRACE(step);
        for (const char* name : {"a", "b", "c", "d"}) {
            int first = -1;
            int count = 0;
            for (int i = 0; i < registry.GetCount(); ++i) {
                if (registry.GetEntry(i).name == name) {
                    if (first < 0) first = i;
                    ++count;
                }
            }
            int position = -2;
            const CDString content = registry.Lookup(name, position);
            EXPECT_EQ(position, first) << name;
            EXPECT_EQ(content, first < 0 ? CDString() : registry.GetEntry(first).content) << name;
            // Tries each index as the ignored one, and -1 for none. With a, b, a the name "a"
            // counts 2, so ignoring index 0 still leaves one and the name is not free.
            for (int ignore = -1; ignore < registry.GetCount(); ++ignore) {
                const bool ignoredHasIt = ignore >= 0 && registry.GetEntry(ignore).name == name;
                const int others = count - (ignoredHasIt ? 1 : 0);
                EXPECT_EQ(registry.IsNameFree(name, false, ignore), others == 0) << name << " ignoring " << ignore;
            }
        }
    };
    registry.Add({"a", "1"});
    registry.Add({"b", "2"});
    registry.Add({"a", "3"});  // a second "a" (the dialog never adds one; a file may hold it)
    expectLikeAScan("added");
    // Shifts each later position by one: the list goes from a, b, a to c, a, b, a.
    registry.Insert(0, {"c", "4"});
    expectLikeAScan("inserted at the front");
    // Gives c, b, a, a, so the first "a" moves from 1 to 2.
    registry.SwapWithNext(1);
    expectLikeAScan("swapped");
    // Removes the second "a" by renaming it, leaving c, b, a, d; "a" is now free when index 2 is
    // ignored.
    registry.Replace(3, {"d", "5"});
    expectLikeAScan("replaced");
    registry.Remove(0);
    expectLikeAScan("removed");
    registry.Remove(registry.GetCount() - 1);
    expectLikeAScan("removed the last");
}

}  // namespace
