// A search run with a real archive manager over a temporary area: the
// keyword given in UTF-8 and searched as CP932, the hit rows read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/key_matcher.h"
#include "fileaccess/archive_manager.h"
#include "platform/cp932.h"
#include "search_fixture.h"

inline std::string Cp932(const std::string& utf8) {
    std::string out;
    EXPECT_TRUE(platform::Utf8ToCp932(utf8, out));
    return out;
}

class ArchiveSearchTest : public ::testing::Test, public SearchFixture {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "area");
        std::filesystem::create_directories(dir / "work");
        manager.CreateHandlers((dir / "work").c_str());
        run.SetArchiveManager(&manager);
        settings.documentWorkDir = (dir / "work").c_str();
    }
    void TearDown() override { run.SetArchiveManager(nullptr); }

    // The hit rows of a search below "area" (archives entered).
    std::vector<std::string> Search(const std::string& keywordUtf8, const char* types, std::uint32_t kinds = 0) {
        CFindRunCondition condition;
        const std::string keyword = Cp932(keywordUtf8);
        condition.m_strKeyword = keyword.c_str();
        condition.m_typeList = types;
        condition.m_area = Area("area");
        condition.fArc = true;
        condition.m_nKindMask = kinds;
        matcher = std::make_unique<CKeyMatcher>(KeyMatchOptions{}, condition.m_strKeyword.View(), nullptr, nullptr);
        EXPECT_TRUE(matcher->Build());
        EXPECT_EQ(RunSearch(condition, matcher.get()), 1);
        return LineRows();
    }

    // The log lines that name something below the folder (what was left
    // out and why), relative to it, sorted.
    std::vector<std::string> NamingLogLines() const {
        const std::string root = " " + dir.Path().string() + "/";
        std::vector<std::string> lines;
        std::istringstream log(Log());
        for (std::string line; std::getline(log, line);) {
            if (line.rfind(root, 0) != 0) continue;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line.substr(root.size()));
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    CDArchiveManager manager;
    std::unique_ptr<CKeyMatcher> matcher;
};
