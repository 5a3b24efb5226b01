// Conversions between CP932 and UTF-8 against iconv itself: text of bytes
// below 0x80 skips iconv, and the iconv descriptors are reused between
// conversions and threads.
#include "platform/cp932.h"

#include <iconv.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// One conversion with a fresh descriptor, as the reference.
bool FreshIconv(const char* to, const char* from, const std::string& in, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // Room enough for these encodings: one byte of CP932 half-width kana becomes three in UTF-8,
    // so the output cannot run out of space.
    out.assign(in.size() * 4 + 4, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    const bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1);
    // iconv lowers dstLeft by what it wrote, so this cuts the buffer to the converted bytes, after
    // a failure too.
    out.resize(out.size() - dstLeft);
    iconv_close(cd);
    return ok;
}

TEST(Cp932Convert, AsciiTextConvertsAsIconvConvertsIt) {
    // Starts with a zero byte, so the text has to be handled by its length and not as a C string.
    std::string everyAscii;
    for (int b = 0; b < 0x80; ++b) everyAscii += static_cast<char>(b);
    for (const std::string& text : {everyAscii, std::string("name.txt"), std::string()}) {
        std::string want;
        std::string got;
        ASSERT_TRUE(FreshIconv("UTF-8", "CP932", text, want));
        ASSERT_TRUE(platform::Cp932ToUtf8(text, got));
        EXPECT_EQ(got, want);
        ASSERT_TRUE(FreshIconv("CP932", "UTF-8", text, want));
        ASSERT_TRUE(platform::Utf8ToCp932(text, got));
        EXPECT_EQ(got, want);
    }
}

TEST(Cp932Convert, ReusedDescriptorsStartCleanAfterFailures) {
    struct Case {
        const char* what;
        bool toUtf8;
        std::string in;
        bool ok;
        std::string out;
    };
    // The order matters: in each direction a failing conversion comes right before one that must
    // succeed, so state left in a reused descriptor would spoil the second.
    const Case cases[] = {
        {"lead byte at the end", true, "a\x81", false, "a"},
        {"kanji after a failure", true, "\x95\x5C\x8E\xA6", true, "\xE8\xA1\xA8\xE7\xA4\xBA"},
        {"truncated UTF-8", false, "x\xE3\x81", false, "x"},
        {"kana after a failure", false, "\xE3\x81\x82z", true, "\x82\xA0z"},
        {"no CP932 form", false, "\xF0\x9F\x98\x80", false, ""},
        {"half-width kana", false, "\xEF\xBD\xB1", true, "\xB1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old text has to go even on failure; what remains is the part converted before the
        // bad bytes, such as "a" for "a\x81".
        std::string out = "old";
        const bool ok = c.toUtf8 ? platform::Cp932ToUtf8(c.in, out) : platform::Utf8ToCp932(c.in, out);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(out, c.out);
    }
}

TEST(Cp932Convert, EveryThreadConverts) {
    std::string inThread;
    bool ok = false;
    std::thread worker([&] { ok = platform::Cp932ToUtf8("\x82\xA0.txt", inThread); });
    // The worker writes ok and inThread, so they may be read only after the join.
    worker.join();
    EXPECT_TRUE(ok);
    EXPECT_EQ(inThread, "\xE3\x81\x82.txt");
    // The lone lead byte becomes U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(platform::Cp932ToUtf8Lossy("a\x81"), "a\xEF\xBF\xBD");
}

}  // namespace
