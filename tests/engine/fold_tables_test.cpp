// The half-width/full-width conversion tables.
#include <gtest/gtest.h>

#include <string>

#include "engine/folding.h"
#include "platform/cp932.h"

using folding::ToFull;
using folding::ToHalf;

namespace {

// Codes above 0xFF are written high byte first, as CP932 stores them: 0x8140 becomes 81 40, while
// 0x41 stays one byte.
std::string Bytes(unsigned code) {
    std::string bytes;
    if (code > 0xFF) bytes += static_cast<char>(code >> 8);
    bytes += static_cast<char>(code & 0xFF);
    return bytes;
}

// UTF-8 of the fullwidth form U+FF01 + (c - 0x21) of a printable ASCII byte.
std::string FullwidthUnicode(unsigned c) {
    // For 'A' (0x41) this is U+FF21, in UTF-8 EF BC A1. The whole range lies in the three-byte
    // form, so no other length is needed.
    const unsigned u = 0xFF01 + (c - 0x21);
    return {static_cast<char>(0xE0 | (u >> 12)), static_cast<char>(0x80 | ((u >> 6) & 0x3F)),
            static_cast<char>(0x80 | (u & 0x3F))};
}

TEST(FoldTablesTest, PrintableAsciiGoesToItsFullwidthForm) {
    for (unsigned c = 0x21; c <= 0x7E; ++c) {
        if (c == '"' || c == '\'' || c == '\\' || c == '`' || c == '~') continue;  // listed below
        SCOPED_TRACE(c);
        std::string utf8;
        ASSERT_TRUE(platform::Cp932ToUtf8(Bytes(ToFull(c)), utf8));
        EXPECT_EQ(utf8, FullwidthUnicode(c));
        EXPECT_EQ(ToHalf(ToFull(c)), c);
    }
}

TEST(FoldTablesTest, ListedFormsAndExceptions) {
    // These rows must hold in both directions. A half value above 0xFF is a letter byte followed
    // by its voicing mark: 0xB6 with 0xDE becomes the single code 0x834B and splits again on the
    // way back.
    const struct {
        unsigned half;
        unsigned full;
    } pairs[] = {
        {' ', 0x8140},    {'"', 0x8168},    {'\'', 0x8166},   {'\\', 0x818F},   {'~', 0x8150},    {0xA1, 0x8142},
        {0xA6, 0x8392},   {0xB0, 0x815B},   {0xDD, 0x8393},   {0xDE, 0x814A},   {0xDF, 0x814B},   {0xB6DE, 0x834B},
        {0xC4DE, 0x8368}, {0xCADE, 0x836F}, {0xCADF, 0x8370}, {0xCEDF, 0x837C}, {0xB3DE, 0x8394},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.half);
        EXPECT_EQ(ToFull(pair.half), pair.full);
        EXPECT_EQ(ToHalf(pair.full), pair.half);
    }
    // Kept out of the pairs because it goes one way only: 0x8165 does not turn back into '`', as
    // the first row below shows.
    EXPECT_EQ(ToFull('`'), 0x8165u);
    const struct {
        unsigned full;
        // Only ToHalf is checked here, since several full codes share one half form: 0x8171 and
        // 0x8183 both give '<'. Equal numbers in a row mean that the code comes back unchanged.
        unsigned half;
    } manyToOne[] = {
        {0x8165, 0x8165},  // ‘ has no half-width form
        {0x815C, 0xB0},    // ― also gives ｰ
        {0x8171, '<'},    {0x8183, '<'}, {0x8172, '>'}, {0x8184, '>'},
        {0x818C, '\''},   {0x818D, '"'}, {0x81F2, '#'}, {0x838E, 0x838E},  // ヮ has none
        {0x82A0, 0x82A0},                                                  // hiragana has none
        {0x889F, 0x889F},                                                  // nor has kanji
    };
    for (const auto& row : manyToOne) {
        SCOPED_TRACE(row.full);
        EXPECT_EQ(ToHalf(row.full), row.half);
    }
}

TEST(FoldTablesTest, HalfWidthKanaRoundTrip) {
    for (unsigned c = 0xA1; c <= 0xDF; ++c) {
        SCOPED_TRACE(c);
        // Without this bound a table that returned every byte unchanged would still pass the round
        // trip below.
        EXPECT_GE(ToFull(c), 0x8140u);
        EXPECT_EQ(ToHalf(ToFull(c)), c);
    }
    // Bytes just outside the kana range, and a control code, must pass through as they are.
    for (unsigned c : {0x80u, 0xA0u, 0xE0u, 0x1Fu}) EXPECT_EQ(ToFull(c), c);
}

TEST(FoldTablesTest, UnvoicedSequencesStayAsTheyAre) {
    // No voiced form of this letter exists in CP932, so the two bytes must not be merged into one
    // code; the same goes for the semi-voiced mark in the next row.
    EXPECT_EQ(ToFull(0xC5DE), 0xC5DEu);  // ﾅﾞ
    EXPECT_EQ(ToFull(0xB6DF), 0xB6DFu);  // ｶﾟ
    EXPECT_EQ(ToHalf(0x8362), 0xAFu);    // ッ is in the voiced range but plain
}

}  // namespace
