// Random-mutation test of the tag file reader: small valid files are
// damaged at random (bit flips, boundary bytes, insertions, deletions,
// truncations, duplicated ranges) and read. A run is deterministic and
// bounded; PELMOR_FUZZ_ITERATIONS raises the count for a longer local run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "entry_table.h"
#include "results/tag_file.h"
#include "tag_fixture.h"
#include "text/serial_archive.h"

namespace {

using namespace std::string_literals;

std::vector<std::string> Seeds() {
    return {
        HandMadeTagFile(),
        TagFileWithEntries({Path("/a/"), File("x.txt", 7, 100), Line(1, 0, "one"), Line(2, 9, "two"),
                            File("y.lzh;in.txt", uint64_t{1} << 33, 200), Path("/b/"), File("z")}),
        TagFileWith(TagField::Log,
                    "\xFF\xFE\xFF\x02"
                    "a\x00\x42\x30"s),
        TagFileWithEntries({}),
    };
}

void Mutate(std::string& bytes, std::mt19937& random) {
    const unsigned char boundary[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
    const int steps = 1 + static_cast<int>(random() % 4);
    for (int s = 0; s < steps; ++s) {
        const size_t pos = bytes.empty() ? 0 : random() % bytes.size();
        switch (random() % 6) {
        case 0:
            if (!bytes.empty()) bytes[pos] = static_cast<char>(bytes[pos] ^ (1 << (random() % 8)));
            break;
        case 1:
            if (!bytes.empty()) bytes[pos] = static_cast<char>(boundary[random() % std::size(boundary)]);
            break;
        case 2:
            bytes.insert(pos, 1 + random() % 8, static_cast<char>(random()));
            break;
        case 3:
            bytes.erase(pos, 1 + random() % 8);
            break;
        case 4:
            bytes.resize(pos);
            break;
        default:
            if (!bytes.empty()) bytes.insert(random() % bytes.size(), bytes.substr(pos, 1 + random() % 16));
            break;
        }
    }
}

int Iterations() {
    const char* text = std::getenv("PELMOR_FUZZ_ITERATIONS");
    const int requested = text ? std::atoi(text) : 0;
    return requested > 0 ? requested : 400;
}

TEST(TagFileFuzzTest, DamagedFilesAreRefusedCleanlyOrReadConsistently) {
    const std::vector<std::string> seeds = Seeds();
    std::mt19937 random(20260101);
    int accepted = 0;
    const int iterations = Iterations();
    for (int i = 0; i < iterations; ++i) {
        std::string bytes = seeds[static_cast<size_t>(i) % seeds.size()];
        Mutate(bytes, random);
        SCOPED_TRACE("iteration " + std::to_string(i));

        CTagContents contents;
        contents.m_nLines = 99;
        contents.m_strLog = "before";
        const ETagRead result = LoadTagFile(bytes, contents);
        if (result != ETagRead::Ok) {
            ASSERT_TRUE(result == ETagRead::Version || result == ETagRead::Format);
            ASSERT_EQ(contents.m_nLines, 99u);
            ASSERT_EQ(contents.m_strLog, "before");
            ASSERT_EQ(contents.m_pEntries->GetCount(), 0u);
            continue;
        }
        // What was accepted writes out and reads back to the same bytes.
        ++accepted;
        CSerialWriter first;
        StoreTagFile(first, contents);
        CTagContents again;
        ASSERT_EQ(LoadTagFile(first.Bytes(), again), ETagRead::Ok);
        CSerialWriter second;
        StoreTagFile(second, again);
        ASSERT_EQ(first.Bytes(), second.Bytes());
    }
    // The mutations must leave some files readable, or the consistency
    // half of the test would check nothing.
    EXPECT_GT(accepted, 0);
}

}  // namespace
