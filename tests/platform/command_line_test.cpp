#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;
using platform::CommandText;

TEST(CommandLine, SplitsLikeAShellWithoutExpanding) {
    struct Case {
        const char* what;
        std::string text;
        Words words;
    };
    const Case cases[] = {
        {"blanks separate", " gedit\t+ \n x ", {"gedit", "+", "x"}},
        {"single quotes keep everything", "'/opt/My Editor/ed' '$HOME \\ \"'", {"/opt/My Editor/ed", "$HOME \\ \""}},
        {"double quotes escape only $ ` \" \\", "\"a\\$b\\`c\\\"d\\\\e\\nf\"", {"a$b`c\"d\\e\\nf"}},
        {"a backslash outside quotes takes the next character", "my\\ editor \\'x", {"my editor", "'x"}},
        {"quotes join with the word around them", "--line='1 2'\"3\"", {"--line=1 23"}},
        {"empty quotes make an empty word", "a '' \"\" b", {"a", "", "", "b"}},
        {"nothing is expanded",
         "$EDITOR `id` *.txt ~ a;b a|b >x",
         {"$EDITOR", "`id`", "*.txt", "~", "a;b", "a|b", ">x"}},
        {"no words", "  \t ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (CommandText encoding : {CommandText::kBytes, CommandText::kCp932}) {
            Words words{"stale"};
            EXPECT_TRUE(platform::SplitCommandLine(c.text, encoding, words));
            EXPECT_EQ(words, c.words);
        }
    }
}

TEST(CommandLine, RefusesOpenQuotesAndALoneBackslash) {
    for (const char* text : {"ed 'a", "ed \"a\\\"", "ed a\\"}) {
        SCOPED_TRACE(text);
        Words words{"stale"};
        EXPECT_FALSE(platform::SplitCommandLine(text, CommandText::kBytes, words));
        EXPECT_TRUE(words.empty());
    }
}

// 表 is 0x95 0x5C in CP932: its trail byte is a backslash.
TEST(CommandLine, Cp932TrailBytesAreNeverEscapes) {
    Words words;
    ASSERT_TRUE(platform::SplitCommandLine("/opt/\x95\x5C/ed \"\x95\x5C\" x", CommandText::kCp932, words));
    EXPECT_EQ(words, (Words{"/opt/\x95\x5C/ed", "\x95\x5C", "x"}));
    // Byte by byte the same text escapes the '/' and the closing quote.
    ASSERT_FALSE(platform::SplitCommandLine("\"\x95\x5C\" x", CommandText::kBytes, words));
    // A lead byte without a trail byte is a character of its own.
    ASSERT_TRUE(platform::SplitCommandLine("\"\x81\" x", CommandText::kCp932, words));
    EXPECT_EQ(words, (Words{"\x81", "x"}));
}

// UTF-8 bytes that look like CP932 lead bytes must not swallow a quote.
TEST(CommandLine, Utf8TextIsReadByteByByte) {
    Words words;
    ASSERT_TRUE(platform::SplitCommandLine("ed \"ぁ\" 'ぁ'", CommandText::kBytes, words));
    EXPECT_EQ(words, (Words{"ed", "ぁ", "ぁ"}));
}

}  // namespace
