#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "engine/find_matcher_lines.h"

namespace {

// The count one byte at a time, to compare the wide loops against.
std::size_t CountedOneByOne(const unsigned char* p, std::size_t n) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) count += p[i] == '\n';
    return count;
}

// Bytes where every `every`-th one is a line feed and the rest are bytes
// close to it (a trail-like 0x8A and 0x0B), so a wrong compare shows.
std::vector<unsigned char> Text(std::size_t n, std::size_t every) {
    std::vector<unsigned char> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = i % every == 0 ? '\n' : (i % 2 ? 0x8A : 0x0B);
    return bytes;
}

// Lengths across the steps of the wide loops (16, 32 and 128 bytes) and across
// the fold of the byte sums after 255 rounds (16 * 255, 128 * 255 bytes),
// where a sum that is not folded in time wraps at 256.
TEST(LineFeedCountTest, CountsEveryFeedAtEveryLengthAndOffset) {
    const std::size_t lengths[] = {0,   1,    15,   16,   17,    31,    32,    33,    63,    64,
                                   65,  95,   96,   97,   127,   128,   129,   159,   161,   255,
                                   256, 4079, 4080, 4081, 32639, 32640, 32641, 40000, 100003};
    const std::size_t spacings[] = {1, 2, 7, 64};
    for (std::size_t every : spacings) {
        const std::vector<unsigned char> bytes = Text(100003 + 3, every);
        for (std::size_t n : lengths) {
            for (std::size_t offset : {std::size_t{0}, std::size_t{3}}) {
                EXPECT_EQ(CountLineFeeds(bytes.data() + offset, n), CountedOneByOne(bytes.data() + offset, n))
                    << "length " << n << ", a feed every " << every << ", offset " << offset;
            }
        }
    }
}

TEST(LineFeedCountTest, AllFeedsAndNoFeeds) {
    const std::vector<unsigned char> feeds(128 * 300 + 5, '\n');
    EXPECT_EQ(CountLineFeeds(feeds.data(), feeds.size()), feeds.size());
    const std::vector<unsigned char> none(128 * 300 + 5, '\r');
    EXPECT_EQ(CountLineFeeds(none.data(), none.size()), 0u);
}

}  // namespace
