// What the preview shows for a row: the lines around a hit with the hits
// marked, a file's first lines, an archive member, a document that is gone.
#include "opening/preview_lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/key_expression.h"
#include "engine/metachar_table.h"
#include "fileaccess/archive_manager.h"
#include "keep/entry_table.h"
#include "support/archive_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// "number:text" with the hits in brackets, "*" before the hit line.
std::vector<std::string> Shown(const PreviewContent& content) {
    std::vector<std::string> shown;
    for (const PreviewLine& line : content.lines) {
        std::string text = line.text;
        for (auto span = line.spans.rbegin(); span != line.spans.rend(); ++span) {
            text.insert(span->end, "]");
            text.insert(span->begin, "[");
        }
        shown.push_back((line.hitLine ? "*" : "") + std::to_string(line.number) + ":" + text);
    }
    return shown;
}

class PreviewLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "area");
        fs::create_directories(dir / "work");
        dir.WriteFile("area/a.txt", "one\ntwo cat\nthree\nfour cat\nfive\r\nsix\n");
        request.around = 1;
        ASSERT_TRUE(expression.Compile("c?t", meta, static_cast<const CKeywordRegistry*>(nullptr)).Ok());
        finder = std::make_unique<CHitSpanFinder>(KeyMatchOptions{}, "c?t", &expression, &meta);
        request.finder = finder.get();
    }
    std::string Area() const { return (dir / "area").string() + "/"; }
    PreviewContent Read(std::vector<EntryRow> rows, uint32_t index) {
        rows.insert(rows.begin(), Path(Area().c_str()));
        FillEntries(entries, rows);
        return ReadPreview(entries, index, request);
    }

    TempDir dir;
    CMetaCharTable meta;
    CKeyExpression expression;
    std::unique_ptr<CHitSpanFinder> finder;
    CListEntryArray entries;
    PreviewRequest request;
};

TEST_F(PreviewLinesTest, ALineRowShowsItsLinesAroundTheHitWithEveryHitMarked) {
    const PreviewContent content = Read({File("a.txt"), Line(4, 18, "four cat")}, 2);
    ASSERT_EQ(content.state, PreviewContent::EState::kShown);
    EXPECT_EQ(Shown(content), (std::vector<std::string>{"3:three", "*4:four [cat]", "5:five"}));
    request.around = 2;
    EXPECT_EQ(Shown(ReadPreview(entries, 2, request)),
              (std::vector<std::string>{"2:two [cat]", "3:three", "*4:four [cat]", "5:five", "6:six"}));
}

TEST_F(PreviewLinesTest, AFileRowShowsTheFirstLines) {
    const PreviewContent content = Read({File("a.txt"), Line(2, 4, "two cat")}, 1);
    EXPECT_EQ(Shown(content), (std::vector<std::string>{"1:one", "2:two [cat]", "3:three"}));
}

TEST_F(PreviewLinesTest, PathRowsGoneDocumentsAndChangedDocuments) {
    EXPECT_EQ(Read({File("a.txt")}, 0).state, PreviewContent::EState::kNothing);
    EXPECT_EQ(Read({File("gone.txt"), Line(1, 0, "x")}, 2).state, PreviewContent::EState::kNoDocument);
    // The hit's offset lies past the end: the file changed since the search.
    EXPECT_EQ(Read({File("a.txt"), Line(90, 9000, "x")}, 2).state, PreviewContent::EState::kReadError);
}

TEST_F(PreviewLinesTest, AMemberSearchedFromMemoryIsExtractedToBeShown) {
    WriteStoredZip(dir / "area" / "docs.zip", {{"m.txt", "first\nsecond cat\nthird\n"}});
    CDArchiveManager manager;
    manager.CreateHandlers((dir / "work").string().c_str());
    request.archives = &manager;
    const PreviewContent content = Read({File("docs.zip;m.txt"), Line(2, 6, "second cat")}, 2);
    ASSERT_EQ(content.state, PreviewContent::EState::kShown);
    EXPECT_EQ(Shown(content), (std::vector<std::string>{"1:first", "*2:second [cat]", "3:third"}));
    EXPECT_NE(content.document.ToStdString().find((dir / "work").string()), std::string::npos);
}

}  // namespace
