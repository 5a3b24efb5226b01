// The two-byte filter of the rare-byte path against a one-by-one search:
// places across the 16-, 32- and 64-byte steps, the overlapping last step,
// second bytes before and after the first, and letters under ignore case.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "engine/byte_pair_find.h"

namespace {

// The first place in [from, last) one byte at a time, -1 when none.
std::ptrdiff_t FoundOneByOne(const unsigned char* data, std::ptrdiff_t from, std::ptrdiff_t last, ByteProbe first,
                             ByteProbe second, std::ptrdiff_t gap) {
    for (std::ptrdiff_t p = from; p < last; ++p) {
        if (first.Accepts(data[p]) && (p + gap < 0 || second.Accepts(data[p + gap]))) return p;
    }
    return -1;
}

struct PairCase {
    const char* name;
    ByteProbe first;
    ByteProbe second;
    std::ptrdiff_t gap;
    unsigned char firstByte;   // a byte the first probe accepts
    unsigned char secondByte;  // a byte the second probe accepts

    friend void PrintTo(const PairCase& row, std::ostream* os) { *os << row.name; }
};

const PairCase kCases[] = {
    {"case-sensitive, second after", {'u', 0}, {'p', 0}, 3, 'u', 'p'},
    {"case-sensitive, second before", {'y', 0}, {'x', 0}, -4, 'y', 'x'},
    {"one byte probed twice", {'q', 0}, {'q', 0}, 0, 'q', 'q'},
    {"ignore case, upper-case bytes", {'d', 0x20}, {'n', 0x20}, 5, 'D', 'N'},
    {"ignore case, second before", {'b', 0x20}, {'e', 0x20}, -2, 'B', 'e'},
    {"a trail byte and a lead byte", {0x5C, 0}, {0x95, 0}, -1, 0x5C, 0x95},
};

// Filler that the second probe rejects everywhere, with near misses: the
// first byte alone every 7 places (with a gap), a byte one bit off the
// second's every 11.
std::vector<unsigned char> Filler(std::size_t n, const PairCase& row) {
    std::vector<unsigned char> bytes(n, 0x82);
    // With no gap a lone first byte is a pair already.
    if (row.gap != 0) {
        for (std::size_t i = 0; i < n; i += 7) bytes[i] = row.firstByte;
    }
    for (std::size_t i = 3; i < n; i += 11) bytes[i] = static_cast<unsigned char>(row.secondByte ^ 0x01);
    return bytes;
}

class BytePairFindTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(BytePairFindTest, FindsTheFirstPairAtEveryPlaceAndRange) {
    const PairCase& row = GetParam();
    const std::ptrdiff_t size = 200;
    const std::ptrdiff_t ends[] = {0, 1, 15, 16, 17, 31, 32, 33, 63, 64, 65, 95, 127, 128, 129, 200};
    for (std::ptrdiff_t at = 0; at < size; ++at) {
        if (at + row.gap < 0 || at + row.gap >= size) continue;
        std::vector<unsigned char> bytes = Filler(static_cast<std::size_t>(size), row);
        bytes[static_cast<std::size_t>(at + row.gap)] = row.secondByte;
        bytes[static_cast<std::size_t>(at)] = row.firstByte;
        for (std::ptrdiff_t from : {std::ptrdiff_t{0}, std::ptrdiff_t{5}, at, at + 1}) {
            for (std::ptrdiff_t last : ends) {
                if (last + row.gap > size) continue;
                EXPECT_EQ(FindBytePair(bytes.data(), from, last, row.first, row.second, row.gap),
                          FoundOneByOne(bytes.data(), from, last, row.first, row.second, row.gap))
                    << "pair at " << at << ", from " << from << ", last " << last;
            }
        }
    }
}

TEST_P(BytePairFindTest, NearMissesAloneAreNoPlace) {
    const PairCase& row = GetParam();
    const std::vector<unsigned char> bytes = Filler(300, row);
    const std::ptrdiff_t from = row.gap < 0 ? -row.gap : 0;
    EXPECT_EQ(FindBytePair(bytes.data(), from, 300 - (row.gap > 0 ? row.gap : 0), row.first, row.second, row.gap), -1);
}

INSTANTIATE_TEST_SUITE_P(Probes, BytePairFindTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PairCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c) {
                                 if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z')) name += *c;
                             }
                             return name;
                         });

// A second byte that would stand before the buffer is left to the
// comparison: the first byte alone makes the place.
TEST(BytePairFindEdgeTest, SecondByteBeforeTheBufferNeedsTheFirstOnly) {
    const unsigned char bytes[] = {'a', 'y', 'z', 'z', 'y'};
    EXPECT_EQ(FindBytePair(bytes, 0, 5, {'y', 0}, {'x', 0}, -4), 1);
    EXPECT_EQ(FindBytePair(bytes, 2, 5, {'y', 0}, {'x', 0}, -4), -1);
}

}  // namespace
