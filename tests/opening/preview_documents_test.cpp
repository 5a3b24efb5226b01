// The preview's document reader follows the work folder and cache size of
// the settings: the text it reads is kept below the work folder only while
// both allow it, and a change is taken up at the next row shown.
#include "opening/preview_documents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "settings/options.h"
#include "support/archive_fixtures.h"
#include "support/document_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

TEST(PreviewDocuments, TheCacheFollowsTheWorkFolderAndSizeOfTheSettings) {
    TempDir dir;
    const fs::path docx = dir / "r.docx";
    WriteStoredZip(docx, DocxMembers({"first", "second"}));
    fs::create_directories(dir / "one");
    fs::create_directories(dir / "two");
    struct Case {
        const char* workFolder;  // below `dir`; empty: none set
        int cacheMb;
        bool kept;
    };
    const Case cases[] = {
        {"", 10, false}, {"one", 10, true}, {"one", 0, false}, {"one", 10, true}, {"two", 10, true}, {"one", -1, false},
    };
    COptions options;
    CPreviewDocuments documents;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.workFolder) + " " + std::to_string(c.cacheMb));
        const std::string work = *c.workFolder == '\0' ? std::string() : (dir / c.workFolder).string();
        options.strFTWorkPath = CDString(work.c_str());
        options.iDocCacheMb = c.cacheMb;
        CDocumentReader& reader = documents.For(options);
        EXPECT_EQ(reader.Cache().IsEnabled(), c.kept);
        std::string text;
        std::string error;
        ASSERT_TRUE(reader.ReadFile(EDocumentKind::kDocx, docx.string(), text, error)) << error;
        EXPECT_EQ(text.substr(0, 12), "first\nsecond");
        if (c.kept) {
            EXPECT_GT(reader.Cache().FolderBytes(), 0u);
            EXPECT_TRUE(fs::exists(fs::path(work) / "doctext"));
        }
    }
}
