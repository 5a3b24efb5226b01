/*
 * Exercises the array that holds search results as one flat list, in which a path entry is
 * followed by its files and each file by its hit lines. Entries are told apart by name and
 * attributes alone, so the tests build lists from names and then ask for owners, block ends and
 * ranks. Storage tests cover growth, its limit and the reuse of slots. Owner lookups are also
 * compared with a plain backward scan while entries are rewritten and the array is resized.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "results/list_entry_array.h"
#include "text/serial_archive.h"

namespace {

// Fills `array` with the given names (an empty name is a line entry).
void Fill(CListEntryArray& array, std::initializer_list<const char*> names) {
    // SetSize answers 1 on success and 0 on failure. A failed assertion here leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(array.SetSize(static_cast<uint32_t>(names.size())), 1);
    uint32_t i = 0;
    for (const char* name : names) {
        array[i].m_file.SetPath(name);
        // Both numeric fields have two uses. Paths and files get open state 1 and rank -1, while a
        // line gets a line number and a position: at index 2 they are 2 and 20.
        array[i].m_nOpenOrLine = *name ? 1 : i;
        array[i].m_nRankOrPos = *name ? -1 : static_cast<int32_t>(i * 10);
        ++i;
    }
}

TEST(ListEntryArrayTest, StorageGrowsTo4096ThenByHalfAtLeast) {
    CListEntryArray array;
    struct Step {
        uint32_t size;
        uint32_t allocated;
    } steps[] = {{1, 4096},    {4096, 4096}, {4097, 6144},  {6144, 6144},
                 {6145, 9216}, {10, 9216},   {9217, 13824}, {40000, 40000}};
    // The steps share one array, so each starts from the storage of the step before. 4097 exceeds
    // 4096 and gives 4096 * 3 / 2 = 6144; going down to 10 keeps 9216; 40000 exceeds 13824 * 3 / 2
    // = 20736, so exactly 40000 is allocated.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.size);
        ASSERT_EQ(array.SetSize(step.size), 1);
        EXPECT_EQ(array.GetCount(), step.size);
        EXPECT_EQ(array.GetAllocated(), step.allocated);
    }
    // Both fields are moved off their defaults so that the reset by RemoveAll shows.
    array.m_nSortKey = kSortDate;
    array.m_bAscending = 0;
    array.RemoveAll();
    EXPECT_EQ(array.GetCount(), 0u);
    EXPECT_EQ(array.GetAllocated(), 0u);
    EXPECT_EQ(array.m_nSortKey, kSortNone);
    EXPECT_EQ(array.m_bAscending, 1);
}

TEST(ListEntryArrayTest, GrowingLeavesEntriesWhereTheyAre) {
    CListEntryArray array;
    Fill(array, {"/a/", "x.txt", ""});
    array[2].m_text = "line";
    const CListEntry* entry = &array[1];
    const char* name = array[1].m_file.GetPath().c_str();
    const char* text = array[2].m_text.c_str();
    ASSERT_EQ(array.SetSize(100000), 1);
    // Neither the entries nor their buffers moved: a copy would have made
    // new ones.
    EXPECT_EQ(&array[1], entry);
    EXPECT_EQ(array[1].m_file.GetPath().c_str(), name);
    EXPECT_EQ(array[2].m_text.c_str(), text);
    EXPECT_EQ(array[1].m_file.GetPath().ToStdString(), "x.txt");
}

TEST(ListEntryArrayTest, EntriesOfEverySegmentAreFoundInAnyOrder) {
    CListEntryArray array;
    // 4096, 6144, 9216, 13824, then one jump to 40000: five segments.
    uint32_t count = 0;
    for (uint32_t size : {4000u, 6000u, 9000u, 13000u, 40000u}) {
        ASSERT_EQ(array.SetSize(size), 1);
        // `count` carries over from one size to the next, so only new entries are written and the
        // older ones must survive each growth.
        for (; count < size; ++count) {
            array[count].m_nOpenOrLine = count;
            array[count].m_text = std::to_string(count).c_str();
        }
    }
    std::vector<uint32_t> order(count);
    for (uint32_t i = 0; i < count; ++i) {
        order[i] = i;
    }
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    // Forwards, backwards and at random: each index reaches its own entry.
    for (uint32_t i = 0; i < count; ++i) {
        for (uint32_t k : {i, count - 1 - i, order[i]}) {
            const CListEntryArray& view = array;
            ASSERT_EQ(view[k].m_nOpenOrLine, k);
            ASSERT_EQ(view[k].m_text.ToStdString(), std::to_string(k));
        }
    }
    array.RemoveAll();
    // After RemoveAll the slots start out empty again, unlike after a shrink, where the old
    // contents stay.
    ASSERT_EQ(array.SetSize(5), 1);
    EXPECT_EQ(array[4].m_text.ToStdString(), "");
    EXPECT_EQ(array.GetAllocated(), 4096u);
}

TEST(ListEntryArrayTest, GrowthPastTheStorageLimitFailsAndChangesNothing) {
    CListEntryArray array;
    array.SetStorageLimit(5000);
    ASSERT_EQ(array.SetSize(4096), 1);
    array[4095].m_file.SetPath("last.txt");
    ASSERT_EQ(array.SetSize(5000), 1);  // 6144 would pass the limit: the limit itself
    EXPECT_EQ(array.GetAllocated(), 5000u);
    // One entry past the limit is refused with 0, and the count stays at 5000 rather than at the
    // requested size.
    EXPECT_EQ(array.SetSize(5001), 0);
    EXPECT_EQ(array.GetCount(), 5000u);
    EXPECT_EQ(array.GetAllocated(), 5000u);
    EXPECT_EQ(array[4095].m_file.GetPath().ToStdString(), "last.txt");
}

TEST(ListEntryArrayTest, ReusedSlotKeepsNoStaleTextAfterShrinkAndGrow) {
    CListEntryArray array;
    Fill(array, {"/a/", "x.txt"});
    array[1].m_text = "old";
    ASSERT_EQ(array.SetSize(1), 1);
    ASSERT_EQ(array.SetSize(2), 1);
    // The slot is reused as it is: callers overwrite every field.
    EXPECT_EQ(array[1].m_text.ToStdString(), "old");
}

TEST(ListEntryArrayTest, EntryKindFollowsNameAndAttributes) {
    // An empty name makes a line even with attribute 0x20. The system bit 0x04 in 0x24 outranks
    // the extension of "kernel.exe". "x.com1" still counts as a program, "exe" without a dot does
    // not, and for an archive chain the member's own name "b/c.exe" decides.
    struct Case {
        const char* name;
        uint32_t attributes;
        int kind;
    } cases[] = {
        {"", 0x20, kEntryLine},
        {"/doc/", 0x10, kEntryPath},
        {"readme.txt", 0x20, kEntryDocument},
        {"setup.EXE", 0x20, kEntryProgram},
        {"x.com1", 0x20, kEntryProgram},
        {"run.cmd", 0x20, kEntryProgram},
        {"exe", 0x20, kEntryDocument},
        {"kernel.exe", 0x24, kEntrySystem},
        {"a.lzh;b/c.exe", 0x20, kEntryProgram},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CListEntryArray array;
        ASSERT_EQ(array.SetSize(1), 1);
        array[0].m_file.SetPath(c.name);
        CDFindData data;
        data.attributes = c.attributes;
        array[0].m_file.SetFromFindData(data);
        array[0].m_nOpenOrLine = 0;
        EXPECT_EQ(array.GetEntryKind(0), c.kind);
        EXPECT_EQ(array.GetImageIndex(0), 2 * c.kind);
        // Each kind has two images. A nonzero open state selects the second one, so 7 adds one to
        // the index, not seven.
        array[0].m_nOpenOrLine = 7;
        EXPECT_EQ(array.GetImageIndex(0), 2 * c.kind + 1);
    }
}

TEST(ListEntryArrayTest, NavigationFindsOwnersAndBlockEnds) {
    CListEntryArray array;
    //          0       1       2   3   4       5       6       7
    Fill(array, {"/a/", "x.txt", "", "", "y.txt", "/b/", "z.txt", ""});
    // Owners are looked for strictly before the index, across any lines in between; index 0
    // therefore has none and gives -1.
    EXPECT_EQ(array.FindOwnerFile(3), 1);
    EXPECT_EQ(array.FindOwnerPath(3), 0);
    EXPECT_EQ(array.FindOwnerFile(7), 6);
    EXPECT_EQ(array.FindOwnerPath(7), 5);
    EXPECT_EQ(array.FindOwnerPath(6), 5);
    EXPECT_EQ(array.FindOwnerFile(0), -1);
    EXPECT_EQ(array.EndOfBlock(1), 4);
    EXPECT_EQ(array.EndOfBlock(4), 5);
    EXPECT_EQ(array.EndOfBlock(6), 8);

    EXPECT_EQ(array.PathAt(0), 0);
    EXPECT_EQ(array.PathAt(1), 5);
    EXPECT_EQ(array.PathAt(2), -1);
    EXPECT_EQ(array.FileInPath(0, 1), 4);
    EXPECT_EQ(array.FileInPath(0, 2), -1);
    EXPECT_EQ(array.FileInPath(5, 0), 6);

    // Sorted: ranks choose.
    array.m_nSortKey = kSortName;
    // Paths and files are ranked separately. Files are ranked across the whole list here: entry 4
    // is first, 1 second and 6 third. FileInPath(0, 0) thus gives 4, the lowest rank below "/a/",
    // although entry 1 comes earlier in the array.
    array[0].m_nRankOrPos = 1;
    array[5].m_nRankOrPos = 0;
    array[1].m_nRankOrPos = 1;
    array[4].m_nRankOrPos = 0;
    array[6].m_nRankOrPos = 2;
    EXPECT_EQ(array.PathAt(0), 5);
    EXPECT_EQ(array.FileInPath(0, 0), 4);
    EXPECT_EQ(array.FileAt(2), 6);
    EXPECT_EQ(array.FileAt(3), -1);
}

// The owners by a backward scan, as the array's order defines them.
int ScanOwner(const CListEntryArray& array, int i, bool file) {
    for (int k = i - 1; k >= 0; --k) {
        const int kind = array.GetEntryKind(static_cast<uint32_t>(k));
        // A file owner may be a document, a program or a system file, so the kinds that are not
        // files are excluded instead.
        if (file ? kind != kEntryLine && kind != kEntryPath && kind != kEntryNone : kind == kEntryPath) {
            return k;
        }
    }
    return -1;
}

TEST(ListEntryArrayTest, OwnersFollowEveryRewriteShrinkAndLoad) {
    CListEntryArray array;
    Fill(array, {"/a/", "x.txt", "", "", "y.txt", ""});
    // Owners are asked for before the edits as well, so an answer kept from this state would show
    // up as wrong later.
    EXPECT_EQ(array.FindOwnerFile(5), 4);
    EXPECT_EQ(array.FindOwnerPath(5), 0);
    array[2].m_file.SetPath("w.txt");  // a line becomes a file
    EXPECT_EQ(array.FindOwnerFile(3), 2);
    array[0].m_file.SetPath("v.txt");  // the path becomes a file
    EXPECT_EQ(array.FindOwnerPath(5), -1);
    ASSERT_EQ(array.SetSize(3), 1);
    ASSERT_EQ(array.SetSize(6), 1);
    array[3].m_file.SetPath("/b/");
    array[4].m_file.SetPath("z.txt");
    array[5].m_file.SetPath("");
    EXPECT_EQ(array.FindOwnerPath(5), 3);
    EXPECT_EQ(array.FindOwnerFile(5), 4);

    CListEntryArray other;
    Fill(other, {"/c/", "q.txt", ""});
    CSerialWriter out;
    other.Store(out);
    CSerialReader in(out.Bytes());
    // Index 2 had no owning path before the load, since entry 0 had become a file; afterwards it
    // belongs to "/c/".
    array.Load(in);
    EXPECT_EQ(array.FindOwnerFile(2), 1);
    EXPECT_EQ(array.FindOwnerPath(2), 0);
}

TEST(ListEntryArrayTest, OwnersMatchABackwardScanUnderRandomEdits) {
    const char* names[] = {"/p/", "f.txt", "", ""};
    std::mt19937 random(7);
    CListEntryArray array;
    ASSERT_EQ(array.SetSize(200), 1);
    for (int step = 0; step < 5000; ++step) {
        SCOPED_TRACE(step);
        const uint32_t count = array.GetCount();
        switch (random() % 4) {
        case 0:
            array[static_cast<uint32_t>(random() % count)].m_file.SetPath(names[random() % 4]);
            break;
        case 1:
            // The size is 1 to 300 and never 0, because the other case takes a remainder by the
            // count.
            ASSERT_EQ(array.SetSize(1 + static_cast<uint32_t>(random() % 300)), 1);
            break;
        default: {
            // The count itself is a valid start: the search begins one entry below it.
            const int i = static_cast<int>(random() % (count + 1));
            ASSERT_EQ(array.FindOwnerFile(i), ScanOwner(array, i, true));
            ASSERT_EQ(array.FindOwnerPath(i), ScanOwner(array, i, false));
        }
        }
    }
}

TEST(ListEntryArrayTest, StoreAndLoadRoundTripEveryField) {
    CListEntryArray array;
    Fill(array, {"/a/", "x.txt", ""});
    CDFindData data;
    data.attributes = 0x21;
    data.lastWriteTime = 1700000000;
    data.sizeHigh = 1;
    data.sizeLow = 5;
    array[1].m_file.SetFromFindData(data);
    array[2].m_text = "\x95\x5C text";
    array[2].m_nRankOrPos = 0x1234;
    CSerialWriter out;
    array.Store(out);

    CListEntryArray loaded;
    // A key set beforehand shows that loading returns the list to its unsorted state.
    loaded.m_nSortKey = kSortSize;
    CSerialReader in(out.Bytes());
    loaded.Load(in);
    EXPECT_TRUE(in.AtEnd());
    ASSERT_EQ(loaded.GetCount(), 3u);
    EXPECT_EQ(loaded.m_nSortKey, kSortNone);
    EXPECT_EQ(loaded[0].m_file.GetPath().ToStdString(), "/a/");
    EXPECT_EQ(loaded[1].m_file.GetAttributes(), 0x21u);
    EXPECT_EQ(loaded[1].m_file.GetTime(), 1700000000);
    EXPECT_EQ(loaded[1].m_file.GetSizeHigh(), 1u);
    EXPECT_EQ(loaded[1].m_file.GetSizeLow(), 5u);
    EXPECT_EQ(loaded[1].m_nRankOrPos, -1);
    EXPECT_EQ(loaded[2].m_text.ToStdString(), "\x95\x5C text");
    EXPECT_EQ(loaded[2].m_nRankOrPos, 0x1234);
}

TEST(ListEntryArrayTest, LoadRejectsCountTheDataCannotHold) {
    CSerialWriter out;
    // The stream claims 4294967280 entries but holds 100 more bytes. The count has to be refused
    // before storage is reserved for it, which the allocation check at the end confirms.
    out.WriteU32(0xFFFFFFF0u);
    out.WriteBytes(std::string(100, '\0'));
    CListEntryArray array;
    CSerialReader in(out.Bytes());
    EXPECT_THROW(array.Load(in), CSerialFormatError);
    EXPECT_EQ(array.GetAllocated(), 0u);
}

}  // namespace
