// The run reads every file in its own encoding: hits at the file's own
// offsets, the encoding shown with the file entry, and replaced bytes named
// once in the log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/key_matcher.h"
#include "platform/cp932.h"
#include "search_fixture.h"
#include "support/encoded_text.h"

namespace {

class FindRunEncodingTest : public ::testing::Test, public SearchFixture {
protected:
    // Literals here are UTF-8 while the engine takes its keyword as CP932, so it is converted
    // first. The matcher is kept in a member and outlives the run that uses it.
    int Search(const char* utf8Keyword) {
        std::string keyword;
        EXPECT_TRUE(platform::Utf8ToCp932(utf8Keyword, keyword));
        CFindRunCondition condition;
        condition.m_strKeyword = keyword.c_str();
        condition.m_typeList = "*.txt";
        condition.m_area = Area();
        KeyMatchOptions options;
        options.japanese = true;
        matcher = std::make_unique<CKeyMatcher>(options, keyword, nullptr, nullptr);
        EXPECT_TRUE(matcher->Build());
        return RunSearch(condition, matcher.get());
    }

    // The attribute column of each file entry (line entries have none).
    std::vector<std::string> FileAttributes() const {
        // Gives "name|attributes" in entry order; an empty attribute column marks a line entry,
        // which is skipped.
        std::vector<std::string> out;
        for (uint32_t i = 0; i < store.Entries().GetCount(); ++i) {
            const CColumnTexts texts = GetColumnTexts(store.Entries(), i, kPositionLine, false);
            if (!texts.attributes.IsEmpty())
                out.push_back(texts.name.ToStdString() + "|" + texts.attributes.ToStdString());
        }
        return out;
    }

    std::unique_ptr<CKeyMatcher> matcher;
};

// Turns rows and log text back into UTF-8 so that they compare with the literals of the tests.
std::string Utf8(const std::string& cp932) { return platform::Cp932ToUtf8Lossy(cp932); }

TEST_F(FindRunEncodingTest, FilesAreListedWithTheirEncodingAndTheirOwnOffsets) {
    const std::string text = "設定の説明\n二行目の設定\n";
    dir.WriteFile("a.txt", EncodeText(text, "CP932"));
    dir.WriteFile("b.txt", EncodeText(text, "EUC-JP"));
    // The byte order mark is added by hand and counts towards the offsets.
    dir.WriteFile("c.txt", "\xFF\xFE" + EncodeText(text, "UTF-16LE"));
    dir.WriteFile("d.txt", text);
    EXPECT_EQ(Search("二行目"), 1);
    std::vector<std::string> rows;
    for (const std::string& row : LineRows(kPositionOffset)) rows.push_back(Utf8(row));
    // Offsets are hexadecimal bytes to the second line, past five characters and a newline. CP932
    // and EUC-JP: 5*2+1 = 11, B. UTF-16LE: 2 for the mark + 6*2 = 14, E. UTF-8: 5*3+1 = 16, shown
    // as 10.
    EXPECT_EQ(rows, (std::vector<std::string>{"a.txt(B):二行目の設定", "b.txt(B):二行目の設定", "c.txt(E):二行目の設定",
                                              "d.txt(10):二行目の設定"}));
    const std::vector<std::string> attributes = FileAttributes();
    ASSERT_EQ(attributes.size(), 4u);
    EXPECT_EQ(attributes[0].find('['), std::string::npos) << "CP932 is not named";
    EXPECT_NE(attributes[1].find(" [EUC-JP]"), std::string::npos) << attributes[1];
    EXPECT_NE(attributes[2].find(" [UTF-16LE]"), std::string::npos) << attributes[2];
    EXPECT_NE(attributes[3].find(" [UTF-8]"), std::string::npos) << attributes[3];
}

TEST_F(FindRunEncodingTest, ReplacedBytesAreLoggedOncePerFileWithTheirCount) {
    // Three bytes are invalid in UTF-8: FF, FE and a C3 that a space follows instead of a
    // continuation byte. They stand on two lines but give one log line with the count 3.
    dir.WriteFile("bad.txt",
                  "設定ファイルの一覧です。ここから読みます。\n壊れた \xFF\xFE 行の設定\n最後の \xC3 設定\n");
    // Valid UTF-8, but its second kanji has no CP932 form; that must not count as a replaced byte.
    dir.WriteFile("good.txt", "設定と𠮷野家\n");
    // The encoding is fixed for the run, so the broken bytes cannot lead to another one being
    // chosen.
    settings.fileEncoding = text::EJapaneseEncoding::kUtf8;
    EXPECT_EQ(Search("設定"), 1);
    // Three lines of bad.txt and one of good.txt: broken bytes on a line do not hide its hit.
    EXPECT_EQ(LineRows().size(), 4u);
    const std::string log = Utf8(Log());
    const std::string line = " " + (dir.Path() / "bad.txt").string() + " ：文字ｺｰﾄﾞにないﾊﾞｲﾄを〓に置換 (UTF-8, 3)\r\n";
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find("置換"), log.rfind("置換")) << "once, and not for a character without CP932 form";
}

}  // namespace
