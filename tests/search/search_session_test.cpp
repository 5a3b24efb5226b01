// The search session as a program without the command line uses it: the
// condition confirmed, the run prepared, carried out later, narrowed.
#include "search/search_session.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>

#include <string>
#include <utility>
#include <vector>

#include "engine/keyword_registry.h"
#include "fileaccess/file_kind_flags.h"
#include "results/list_entry_format.h"
#include "search_fixture.h"
#include "settings/options.h"
#include "support/recording_view.h"

namespace {


class SearchSessionTest : public ::testing::Test {
protected:
    SearchSessionTest() {
        ui.shell = &shell;
        dir.WriteFile("a.txt", "alpha beta\ngamma\n");
        dir.WriteFile("sub/b.txt", "alpha\n");
        dir.WriteFile("sub/c.ini", "alpha gamma\n");
        dir.WriteFile("d.txt", "gamma only\n");
    }

    // Fills the condition as the search dialog's controls would.
    void Enter(const char* keyword, const char* type, const std::string& area, bool expression = false) {
        condition.m_strKeyword = keyword;
        condition.m_strType = type;
        condition.m_strArea = area.c_str();
        condition.fMetaChars = expression ? 1 : 0;
        condition.fSubDir = 1;
        condition.fArc = 0;
    }
    std::string Area() const { return dir.Path().string() + "/"; }

    CFindCondition::ConfirmResult Confirm() { return session.Confirm(failure); }

    // Line rows (relative to the folder) in store order.
    std::vector<std::string> LineRows() const {
        std::vector<std::string> rows;
        for (uint32_t i = 0; i < store.Entries().GetCount(); ++i) {
            CDString row;
            if (FormatLineRow(store.Entries(), i, kPositionLine, row)) {
                rows.push_back(row.ToStdString().substr(Area().size()));
            }
        }
        return rows;
    }
    // Every entry reached the view exactly once, in store order.
    bool EveryEntryShownOnce() const {
        uint32_t next = 0;
        for (const auto& [first, last] : view.ranges) {
            if (first != next || last < first) return false;
            next = last + 1;
        }
        return next == store.Entries().GetCount();
    }

    TempDir dir;
    ScriptedUi ui;
    CSearchShell shell{ui};
    RecordingView view;
    CListEntryStore store{view, shell};
    COptions options;
    CFindCondition condition;
    CKeywordRegistry registry;
    CKeyExpression expression;
    CFileKindFlags kinds;
    CSearchSession session{shell, store, {options, condition, registry, expression, kinds, nullptr}};
    KeyCompileResult failure;
};

TEST_F(SearchSessionTest, PreparedRunCarriedOutLaterGivesTheEntriesAndSummary) {
    struct Case {
        const char* name;
        const char* keyword;
        bool expression;
        std::vector<std::string> rows;
        std::uint32_t paths, files, lines;
    } cases[] = {
        {"plain keyword", "alpha", false, {"a.txt(1):alpha beta", "sub/b.txt(1):alpha"}, 2, 2, 2},
        {"expression decided per file", "alpha && gamma", true, {"a.txt(1):alpha beta", "a.txt(2):gamma"}, 1, 1, 2},
        {"nothing found", "omega", false, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enter(c.keyword, "*.TXT", Area(), c.expression);
        ASSERT_EQ(Confirm(), CFindCondition::ConfirmResult::kOk);
        EXPECT_EQ(condition.m_histKeyword[0].ToStdString(), c.keyword);
        EXPECT_EQ(condition.m_typeList.Text().ToStdString(), "*.txt");

        ASSERT_TRUE(session.Prepare());
        EXPECT_TRUE(session.IsPending());
        EXPECT_TRUE(shell.IsSearching());

        const CSearchSummary summary = session.Run();
        EXPECT_EQ(summary.end, ESearchEnd::kFinished);
        EXPECT_EQ(summary.paths, c.paths);
        EXPECT_EQ(summary.files, c.files);
        EXPECT_EQ(summary.lines, c.lines);
        EXPECT_EQ(summary.filesSearched, 3u);
        EXPECT_EQ(LineRows(), c.rows);
        EXPECT_TRUE(EveryEntryShownOnce());
        EXPECT_FALSE(shell.IsSearching());
        EXPECT_FALSE(session.IsPending());
        const std::string status = LoadText(c.lines ? kMsgSearchDone : kMsgNotFound);
        const std::string counts = std::to_string(c.paths) + " paths - " + std::to_string(c.files) +
                                   " files - " + std::to_string(c.lines) + " lines Found";
        EXPECT_NE(store.Log().Text().ToStdString().find(" " + status + ": " + counts + "\r\n"), std::string::npos);
    }
}

TEST_F(SearchSessionTest, ConfirmReportsWhatTheDialogMustShowAndPushesNothing) {
    Enter("alpha &&", "*.txt", Area(), true);
    EXPECT_EQ(Confirm(), CFindCondition::ConfirmResult::kCompileFailed);
    EXPECT_EQ(failure.m_nMessageId, KeyCompileResult::kSyntaxError);
    EXPECT_EQ(failure.m_strDetail.ToStdString(), "alpha &&");

    Enter(std::string(256, 'k').c_str(), "*.txt", Area());
    EXPECT_EQ(Confirm(), CFindCondition::ConfirmResult::kKeywordTooLong);
    EXPECT_TRUE(condition.m_histKeyword[0].IsEmpty());
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(SearchSessionTest, SetupFailureIsShownAndLeavesTheResults) {
    Enter("alpha", "*.txt", Area());
    ASSERT_EQ(Confirm(), CFindCondition::ConfirmResult::kOk);
    ASSERT_TRUE(session.Prepare());
    session.Run();
    const std::vector<std::string> before = LineRows();
    ASSERT_EQ(before.size(), 2u);

    Enter("alpha", "*.txt", Area() + "missing/");
    ASSERT_EQ(Confirm(), CFindCondition::ConfirmResult::kOk);
    EXPECT_FALSE(session.Prepare());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0], LoadText(kMsgAreaMissing));
    EXPECT_FALSE(shell.IsSearching());
    EXPECT_FALSE(session.IsPending());

    EXPECT_EQ(session.Run().end, ESearchEnd::kNotRun);
    EXPECT_EQ(LineRows(), before);
}

TEST_F(SearchSessionTest, StopBeforeTheIdleRunLeavesNothingToRun) {
    Enter("alpha", "*.txt", Area());
    ASSERT_EQ(Confirm(), CFindCondition::ConfirmResult::kOk);
    ASSERT_TRUE(session.Prepare());
    shell.StopSearch();  // Esc before the idle handler came
    EXPECT_FALSE(session.IsPending());
    EXPECT_EQ(session.Run().end, ESearchEnd::kNotRun);
    EXPECT_EQ(store.Entries().GetCount(), 0u);
    EXPECT_EQ(ui.pumps, 0);
}

TEST_F(SearchSessionTest, StopDuringTheRunEndsItInterrupted) {
    Enter("alpha", "*.txt", Area());
    ASSERT_EQ(Confirm(), CFindCondition::ConfirmResult::kOk);
    ASSERT_TRUE(session.Prepare());
    ui.stopAtPump = 1;
    const CSearchSummary summary = session.Run();
    EXPECT_EQ(summary.end, ESearchEnd::kStopped);
    EXPECT_FALSE(shell.IsSearching());
    EXPECT_NE(store.Log().Text().ToStdString().find(LoadText(kMsgInterrupted)), std::string::npos);
}

TEST_F(SearchSessionTest, NarrowingSearchesOnlyTheFilesOfTheCurrentResults) {
    Enter("alpha", "*.txt", Area());
    ASSERT_EQ(Confirm(), CFindCondition::ConfirmResult::kOk);
    ASSERT_TRUE(session.Prepare());
    ASSERT_EQ(session.Run().files, 2u);  // a.txt and sub/b.txt; d.txt has no alpha

    Enter("gamma", "*.txt", condition.PseudoAreaText().ToStdString());
    ASSERT_EQ(Confirm(), CFindCondition::ConfirmResult::kOk);
    EXPECT_TRUE(condition.m_area.GetPath().IsEmpty());
    ASSERT_TRUE(session.Prepare());
    const CSearchSummary summary = session.Run();
    EXPECT_EQ(summary.end, ESearchEnd::kFinished);
    EXPECT_EQ(summary.filesSearched, 2u);
    EXPECT_EQ(LineRows(), (std::vector<std::string>{"a.txt(2):gamma"}));
    EXPECT_EQ(summary.lines, 1u);
    EXPECT_TRUE(EveryEntryShownOnce());
}

TEST_F(SearchSessionTest, PlanTakesTheLiveSettingsAndTheSelectedMethod) {
    options.iMaxLines = 1;
    options.iReadSize = 2048;
    condition.m_methodEnt.SetDefaults();
    condition.m_iMethod = 1;  // "ファジー": ignore case among others
    Enter("ALPHA", "*.txt", Area());
    ASSERT_EQ(Confirm(), CFindCondition::ConfirmResult::kOk);
    const CSearchPlan plan = session.Plan();
    EXPECT_EQ(plan.readSize, 2048u);
    EXPECT_TRUE(plan.method.ignoreCase);
    EXPECT_EQ(plan.condition.m_nKindMask, kinds.GetKindMask());

    ASSERT_TRUE(session.Prepare(plan));
    const CSearchSummary summary = session.Run();
    EXPECT_EQ(summary.end, ESearchEnd::kStopped);  // the line limit
    EXPECT_EQ(summary.lines, 1u);
    EXPECT_EQ(LineRows(), (std::vector<std::string>{"a.txt(1):alpha beta"}));
}

TEST_F(SearchSessionTest, DateChoiceOfTheFileConditionsReachesTheRun) {
    const std::time_t now = std::time(nullptr);
    const std::time_t threeDaysAgo = now - 3 * 86400;
    const utimbuf old{threeDaysAgo, threeDaysAgo};
    ASSERT_EQ(::utime((dir / "a.txt").c_str(), &old), 0);

    struct Case {
        const char* name;
        DateChoice choice;
        std::vector<std::string> rows;
    } cases[] = {
        {"today leaves out the old file", DateChoice::kToday, {"sub/b.txt(1):alpha"}},
        {"none takes every file whatever the texts", DateChoice::kNone,
         {"a.txt(1):alpha beta", "sub/b.txt(1):alpha"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        condition.m_dates.ChoosePreset(DatePreset::kToday, now);
        ASSERT_TRUE(condition.m_dates.Confirm(now).Ok());
        condition.m_dates.choice = c.choice;
        Enter("alpha", "*.txt", Area());
        ASSERT_EQ(Confirm(), CFindCondition::ConfirmResult::kOk);
        ASSERT_TRUE(session.Prepare());
        session.Run();
        EXPECT_EQ(LineRows(), c.rows);
    }
}

}  // namespace
