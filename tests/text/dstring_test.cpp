/*
 * Pins down how the CP932 string class, its token lists and the path helpers treat two-byte
 * characters, whose second byte may equal an ASCII letter or separator. Samples are written as
 * byte escapes so that the exact bytes are visible. The cases also fix the odd edges callers
 * depend on: return codes, positions out of range, stored length forms and wildcard results.
 */
#include "text/dstring.h"

#include <gtest/gtest.h>

#include "text/serial_archive.h"

namespace {

// CP932 samples: 表 = 95 5C (trail byte is '\'), ソ = 83 5C, あ = 82 A0,
// い = 82 A2, ア = 83 41 (trail byte is 'A'), 怩 = 9C 7C (trail byte is '|').
const char kHyo[] = "\x95\x5C";
const char kA[] = "\x82\xA0";
const char kAI[] = "\x82\xA0\x82\xA2";

TEST(CDStringSearch, TrailBytesNeverMatchSingleByteSearches) {
    CDString hyoSlash = CDString(kHyo) + "\\";
    // Results count characters, not bytes: the slash is byte 2 but character 1.
    EXPECT_EQ(hyoSlash.ReverseFind('\\'), 1);
    EXPECT_EQ(CDString(kHyo).Find('\\'), -1);
    EXPECT_EQ(CDString(kHyo).Find("\\"), -1);
    EXPECT_EQ(CDString("\x9C\x7C|").Find('|'), 1);
    // The literal is split because "\x41A" would be read as one escape. The characters are x, ア
    // and A, so the hit is 2, not the trail byte 41.
    EXPECT_EQ(CDString("x\x83\x41"
                       "A")
                  .Find("A"),
              2);
    EXPECT_EQ(CDString(kAI).Find("\x82\xA2"), 1);
    // A two-byte character is passed as one number, lead byte high.
    EXPECT_EQ(CDString("a\x82\xA0").Find(0x82A0u), 1);
}

// The result is a character index, but `pos` is a byte offset. In "a/あ/b" the second slash is
// character 3 and byte 4, so `pos` becomes 5. A miss, or a start past the end, leaves `pos` alone.
TEST(CDStringSearch, FindFromMovesPastTheHit) {
    CDString s = CDString("a/") + kA + "/b";
    uint32_t pos = 0;
    EXPECT_EQ(s.FindFrom(pos, '/'), 1);
    EXPECT_EQ(pos, 2u);
    EXPECT_EQ(s.FindFrom(pos, '/'), 3);
    EXPECT_EQ(pos, 5u);
    EXPECT_EQ(s.FindFrom(pos, '/'), -1);
    EXPECT_EQ(pos, 5u);
    uint32_t beyond = 99;
    EXPECT_EQ(s.FindFrom(beyond, 'a'), -1);
    EXPECT_EQ(beyond, 99u);
}

TEST(CDStringChars, GetAtAndSetAtWorkOnWholeCharacters) {
    CDString hyo(kHyo);
    EXPECT_EQ(hyo.GetAt(0), 0x955Cu);
    // Past the end the character is 0, not an error.
    EXPECT_EQ(hyo.GetAt(1), 0u);
    hyo.SetAt(0, 'a');
    EXPECT_EQ(hyo, "a");
    EXPECT_EQ(hyo.GetLength(), 1u);
    CDString a("a");
    // The new character may differ in width, so the bytes grow here and shrank in the case above.
    a.SetAt(0, 0x82A0);
    EXPECT_EQ(a, kA);
}

TEST(CDStringChars, SubstringsCountCharacters) {
    CDString abc("abc");
    EXPECT_EQ(abc.Right(3), "abc");
    EXPECT_EQ(abc.Mid(3), "");
    // Counts beyond the end are cut to what is there.
    EXPECT_EQ(abc.Left(9), "abc");
    EXPECT_EQ(abc.Mid(1, 1), "b");
    EXPECT_EQ(CDString(kAI).Left(1), kA);
    EXPECT_EQ(CDString(kAI).Right(1), "\x82\xA2");
    EXPECT_EQ(CDString(kAI).Mid(1, 5), "\x82\xA2");
}

TEST(CDStringChars, DeleteLastCharAndInsert) {
    CDString s = CDString("a") + kA;
    // One call takes both bytes of あ; the result is 1 for a removed character and 0 for an empty
    // string.
    EXPECT_EQ(s.DeleteLastChar(), 1);
    EXPECT_EQ(s, "a");
    CDString empty;
    EXPECT_EQ(empty.DeleteLastChar(), 0);
    CDString t(kAI);
    t.Insert(1, "x");
    EXPECT_EQ(t, "\x82\xA0x\x82\xA2");
    // An index past the end appends.
    t.Insert(99, "z");
    EXPECT_EQ(t, "\x82\xA0x\x82\xA2z");
}

// 0 means a match and -1 none, so the result must not be used as a truth value.
TEST(CDStringChars, StartsWithAndEndsWith) {
    EXPECT_EQ(CDString("EXE1").StartsWith("EXE"), 0);
    EXPECT_EQ(CDString("EX").StartsWith("EXE"), -1);
    EXPECT_EQ(CDString("a.txt").EndsWith(".txt"), 0);
    EXPECT_EQ(CDString("t").EndsWith(".txt"), -1);
}

// The index here counts bytes: 61 is a single byte (0), 95 a lead byte (1) and 5C its trail byte
// (2).
TEST(CDStringChars, ByteKinds) {
    CDString s = CDString("a") + kHyo;
    EXPECT_EQ(s.GetByteKind(0), 0);
    EXPECT_EQ(s.GetByteKind(1), 1);
    EXPECT_EQ(s.GetByteKind(2), 2);
}

TEST(CDStringAppend, NumbersInRadixes) {
    struct Case {
        long value;
        int radix;
        const char* text;
    } cases[] = {
        {0, 10, "0"}, {-42, 10, "-42"}, {255, 16, "ff"}, {5, 2, "101"}, {35, 36, "z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CDString s("n=");
        s.AppendLong(c.value, c.radix);
        EXPECT_EQ(s, CDString("n=") + c.text);
    }
    CDString u;
    u.AppendULong(4294967295ul, 10);
    EXPECT_EQ(u, "4294967295");
}

TEST(CDStringAppend, SelfAppendAndExactGrowth) {
    CDString s("abc");
    s += s;
    EXPECT_EQ(s, "abcabc");
    // The source lies inside the string's own buffer, which may move as it grows, so the append
    // has to cope with that.
    s += s.c_str() + 3;
    EXPECT_EQ(s, "abcabcabc");
    EXPECT_EQ(s.GetLength(), 9u);
}

TEST(CDStringAppend, LengthOverflowThrowsCauseOne) {
    CDString s("x");
    // Appending 0xFFFFFFFE bytes to a 1-byte string reaches 0xFFFFFFFF.
    try {
        // The stated size is far beyond the literal, so the length check has to throw before any
        // byte is copied.
        s.AppendBytes("y", 0xFFFFFFFEu);
        FAIL() << "expected an exception";
    } catch (const CDStringException& e) {
        EXPECT_EQ(e.m_cause, 1);
    }
    EXPECT_EQ(s, "x");
}

// Lengths to 254 take one byte. From 255 on, FF leads a little-endian 16-bit length: 300 is
// 0x012C, stored as 2C 01. 0xFFFE needs the 32-bit form after FF FF FF, because FF FE FF is the
// marker for wide text.
TEST(CDStringArchive, LengthPrefixForms) {
    struct Case {
        uint32_t length;
        std::string prefix;
    } cases[] = {
        {0, std::string("\x00", 1)},
        {254, "\xFE"},
        {255, std::string("\xFF\xFF\x00", 3)},
        {300, std::string("\xFF\x2C\x01", 3)},
        {0xFFFE, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        CDString s(std::string(c.length, 'q'));
        CSerialWriter out;
        s.Store(out);
        ASSERT_EQ(out.Bytes().size(), c.prefix.size() + c.length);
        EXPECT_EQ(out.Bytes().substr(0, c.prefix.size()), c.prefix);
        CSerialReader in(out.Bytes());
        CDString back;
        back.Load(in);
        EXPECT_EQ(back, s);
        // Shows that Load read neither too little nor too much, which matters when further values
        // follow in an archive.
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(CDStringArchive, WideMarkerAndTruncation) {
    // 0xFF 0xFEFF marker, then length 2 in UTF-16LE: "aあ".
    std::string wide(
        "\xFF\xFE\xFF\x02"
        "a\x00\x42\x30",
        8);
    // After the marker the length 02 counts UTF-16 units, not bytes: 61 00 and 42 30 become "a"
    // and あ in CP932.
    CSerialReader in(wide);
    CDString s;
    s.Load(in);
    EXPECT_EQ(s, "a\x82\xA0");

    std::string truncated(
        "\x05"
        "abc",
        4);
    // The prefix promises 5 bytes but 3 follow.
    CSerialReader shortIn(truncated);
    EXPECT_THROW(s.Load(shortIn), CSerialFormatError);
}

TEST(CDStringLoad, MessageTextsComeBackInCp932) {
    CDString s;
    EXPECT_EQ(s.LoadString(662), 1);
    EXPECT_EQ(s, "\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD");
    // The text loaded before must not remain.
    s.LoadString(1);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CDTokenListItems, CountsAndItems) {
    CDTokenList list("a;;b");
    EXPECT_EQ(list.GetCount(), 3);
    // Empty items keep their place and count; an index past the end also reads as "", so only
    // GetCount tells them apart.
    EXPECT_EQ(list.GetItem(1), "");
    EXPECT_EQ(list.GetItem(2), "b");
    EXPECT_EQ(CDTokenList("a;b").GetItem(5), "");
    EXPECT_EQ(CDTokenList(";a;b").GetItem(1), "a");
    EXPECT_EQ(CDTokenList("").GetCount(), 0);
    // A trail byte 0x7C is not a '|' separator.
    CDTokenList chain("\x9C\x7C|b", '|');
    EXPECT_EQ(chain.GetCount(), 2);
    EXPECT_EQ(chain.GetItem(0), "\x9C\x7C");
}

TEST(CDTokenListItems, AddItemSkipsCoveredItems) {
    CDTokenList all("*.*");
    // "*.*" already matches "*.lzh", so the list stays as it is.
    all.AddItem("*.lzh");
    EXPECT_EQ(all.Text(), "*.*");
    CDTokenList txt("*.txt");
    txt.AddItem("*.lzh");
    EXPECT_EQ(txt.Text(), "*.txt;*.lzh");
    CDTokenList empty;
    empty.AddItem("x.txt");
    EXPECT_EQ(empty.Text(), "x.txt");
    CDTokenList many;
    // Adding ends at the empty item, so "*.cpp" after ";;" is not taken.
    many.AddItems("*.c;*.h;;*.cpp");
    EXPECT_EQ(many.Text(), "*.c;*.h");
    many.SetItem(0, "*.md");
    EXPECT_EQ(many.Text(), "*.md;*.h");
}

TEST(CDTokenListMatch, WildcardRules) {
    struct Case {
        const char* patterns;
        const char* name;
        // 0 is no match, 1 a match by a specific pattern, and 2 a match only through "*" or "*.*".
        int result;
    } cases[] = {
        {"*.txt;*.*", "a.doc", 2},    {"*.txt;*.*", "a.txt", 1},
        {"*", "readme", 2},           {"*", "readme.txt", 0},
        {"*.*", "readme", 2},         {"*.*", "a.b.c", 2},
        {"*.txt", "a.b.txt", 1},      {"*.txt", "a.txt.bak", 0},
        {"*.txt", "dir/A.TXT", 1},    {"a?c.txt", "abc.txt", 1},
        {"a?c.txt", "ac.txt", 0},     {"??.txt", "\x82\xA0.txt", 1},
        {"?.txt", "\x82\xA0.txt", 0}, {"*.t*", "a.txt", 1},
        {"x*.*", "abc.txt", 0},       {"\x82\x81.txt", "\x82\x60.TXT", 1},  // full-width Ａ lower-cases to ａ
    };
    // "*" takes only names without a dot, while "*.*" takes those too. Folders before the name and
    // letter case are ignored. A "?" stands for one byte, so あ needs two of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.patterns) + " ~ " + c.name);
        EXPECT_EQ(CDTokenList(c.patterns).MatchName(c.name), c.result);
    }
}

// Despite their names the helpers work on '/'. The root keeps its slash, an empty path gets none,
// and ソ (83 5C) at the end is not taken for a separator.
TEST(PathHelpers, SlashesAreCharacterAware) {
    struct Case {
        const char* in;
        const char* added;
        const char* removed;
    } cases[] = {
        {"/", "/", "/"},
        {"/tmp/", "/tmp/", "/tmp"},
        {"/tmp", "/tmp/", "/tmp"},
        {"/\x83\x5C", "/\x83\x5C/", "/\x83\x5C"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        std::string a = c.in, r = c.in;
        AddBackslash(a);
        RemoveBackslash(r);
        EXPECT_EQ(a, c.added);
        EXPECT_EQ(r, c.removed);
        CDString d(c.in);
        RemoveBackslash(d);
        EXPECT_EQ(d, c.removed);
    }
}

TEST(PathHelpers, FileNameCharsAndFirstWord) {
    for (unsigned bad :
         {0u, unsigned('"'), unsigned('.'), unsigned('/'), unsigned('\\'), unsigned(':'), unsigned('|'), unsigned(' '),
          unsigned('*'), unsigned('?'), unsigned('<'), unsigned('>'), unsigned('\t'), 0x7Fu})
        EXPECT_FALSE(IsFileNameChar(bad)) << bad;
    EXPECT_TRUE(IsFileNameChar('a'));
    // Judged as a whole character, though its trail byte is that of the refused '\'.
    EXPECT_TRUE(IsFileNameChar(0x955C));
    // The full-width space 81 40 is skipped like a blank or tab.
    EXPECT_EQ(GetFirstWord(" \t\x81\x40vim +  file"), "vim");
    EXPECT_EQ(GetFirstWord("\x81\x40 "), "");
    EXPECT_EQ(GetFirstWord("gedit"), "gedit");
}

}  // namespace
