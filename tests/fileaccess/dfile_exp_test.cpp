// Entry data, display texts and the archive form of CDFile and CDFileExp.
#include <gtest/gtest.h>

#include "fileaccess/dfile.h"
#include "platform/local_time.h"
#include "text/serial_archive.h"

namespace {

// The path comes from the constructor and the rest from the find data, whose name is left unset.
// The size is passed as two 32-bit halves.
CDFileExp MakeEntry(const char* path, std::uint32_t attributes, std::time_t time, std::uint32_t high,
                    std::uint32_t low) {
    CDFindData data;
    data.attributes = attributes;
    data.lastWriteTime = time;
    data.sizeHigh = high;
    data.sizeLow = low;
    CDFileExp entry(path);
    entry.SetFromFindData(data);
    return entry;
}

// Bit 0x01 shows as R and 0x20 as A, each in its fixed column with blanks for the others; 0x10 has
// no letter. With a high half of 1 the size text is "*5", the low half behind a star, while
// GetSize gives the full 4294967301.
TEST(DFileExp, TextsForTheResultList) {
    struct Case {
        std::uint32_t attributes;
        const char* attrText;
        std::uint32_t high, low;
        const char* sizeText;
    };
    const Case cases[] = {
        {0x21, "R  A", 0, 5, "5"},
        {0x07, "RHS ", 1, 5, "*5"},
        {0x10, "    ", 0, 0, "0"},
        {0x20, "   A", 0, 4294967295u, "4294967295"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrText);
        CDFileExp entry = MakeEntry("/d/a.txt", c.attributes, 0, c.high, c.low);
        EXPECT_EQ(entry.GetAttrText(), c.attrText);
        EXPECT_EQ(entry.GetSizeText(), c.sizeText);
        EXPECT_EQ(entry.GetSize(), (std::uint64_t{c.high} << 32) | c.low);
    }
}

// The 42 seconds are cut off, not rounded up to 08:06.
TEST(DFileExp, DateTextIsLocalTimeWithTwoDigitYear) {
    std::time_t t = 0;
    ASSERT_TRUE(platform::FromLocalDateTime({2007, 3, 9, 8, 5, 42, 0}, t));
    EXPECT_EQ(MakeEntry("/d/a", 0, t, 0, 0).GetDateText(), "07/03/09 08:05");
}

TEST(DFileExp, ArchiveFormRoundTripsWithTheDocumentedLayout) {
    const std::string path = "/d/\x95\x5C.txt";
    CDFileExp entry = MakeEntry(path.c_str(), 0x21, 0x12345678, 1, 0xA0B0C0D0);
    CSerialWriter out;
    entry.Store(out);
    ASSERT_EQ(path.size(), 9u);
    // The form is a length byte, the path, then attributes, time, high size and low size as four
    // 32-bit values with the lowest byte first. The explicit 16 is needed because the literal
    // holds zero bytes, at the first of which the string would otherwise end.
    const std::string expected = std::string("\x09") + path +
                                 std::string(
                                     "\x21\0\0\0"
                                     "\x78\x56\x34\x12"
                                     "\x01\0\0\0"
                                     "\xD0\xC0\xB0\xA0",
                                     16);
    EXPECT_EQ(out.Bytes(), expected);

    CSerialReader in(out.Bytes());
    CDFileExp loaded;
    loaded.Load(in);
    // Nothing may be left over, or the next object in the same archive would be read from the
    // wrong place.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(loaded.GetPath(), path.c_str());
    EXPECT_EQ(loaded.GetAttributes(), 0x21u);
    EXPECT_EQ(loaded.GetTime(), 0x12345678);
    EXPECT_EQ(loaded.GetSizeHigh(), 1u);
    EXPECT_EQ(loaded.GetSizeLow(), 0xA0B0C0D0u);
}

// The base class stores no attributes, time or size. Load replaces the path the object already
// had.
TEST(DFileExp, ArchiveFormOfPlainFileIsThePathOnly) {
    CDFile file("abc");
    CSerialWriter out;
    file.Store(out);
    // The literal is split because a, b and c are hex digits: written together, they would be read
    // as part of the \x03 escape.
    EXPECT_EQ(out.Bytes(), std::string("\x03"
                                       "abc"));
    CSerialReader in(out.Bytes());
    CDFile loaded("old");
    loaded.Load(in);
    EXPECT_EQ(loaded.GetPath(), "abc");
}

// The time is stored in 32 bits, so the sign has to be restored on loading; taken as unsigned, one
// day before 1970 would come back as 4294880896.
TEST(DFileExp, TimesBefore1970LoadAsNegative) {
    CDFileExp entry = MakeEntry("x", 0, -86400, 0, 0);
    CSerialWriter out;
    entry.Store(out);
    CSerialReader in(out.Bytes());
    CDFileExp loaded;
    loaded.Load(in);
    EXPECT_EQ(loaded.GetTime(), -86400);
}

TEST(DFileExp, ShortDataThrows) {
    CDFileExp entry = MakeEntry("/d/a.txt", 0x20, 1, 0, 7);
    CSerialWriter out;
    entry.Store(out);
    // Drops one byte of the low size, the last value stored, so everything before it can still be
    // read and the error has to come from the final field.
    const std::string cut = out.Bytes().substr(0, out.Bytes().size() - 1);
    CSerialReader in(cut);
    CDFileExp loaded;
    EXPECT_THROW(loaded.Load(in), CSerialFormatError);
}

}  // namespace
