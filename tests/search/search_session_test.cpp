// The search session as the desktop program uses it: the dialog's condition
// as a request, confirmed, its choices kept, the run prepared, carried out
// later, narrowed; and what a confirmed search holds.
#include "search/search_session.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/keyword_registry.h"
#include "fileaccess/file_kind_flags.h"
#include "results/list_entry_format.h"
#include "search/condition_request.h"
#include "search_fixture.h"
#include "settings/find_condition.h"
#include "settings/options.h"
#include "support/recording_view.h"

namespace {

// Drives a search session as a dialog would, over a small temporary folder tree, and checks what
// it keeps, shows and logs. Enter fills the condition, Confirm turns it into a request and keeps
// either the confirmed search or the error, Prepare readies that search, and session.Run carries
// it out into the store, which reports to the recording view. The order matters: Prepare needs a
// confirmed search, and Run without a prepared one ends as not run. Session, store and scripted
// interface share one shell, so a stop given to the shell reaches the session.
class SearchSessionTest : public ::testing::Test {
protected:
    SearchSessionTest() {
        ui.shell = &shell;
        // The contents tell the cases apart: a.txt has both words but on different lines,
        // sub/b.txt only alpha, d.txt only gamma. sub/c.ini has both on one line, so it would show
        // up in the rows if the *.txt filter let it through.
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

    // The dialog's OK: the condition confirmed as a request; a confirmed
    // search leaves its choices in the condition and is kept for Prepare.
    bool Confirm() {
        // The request is built afresh from the condition on each call, so a test changes the
        // condition or the kinds before calling this. On refusal the function returns before the
        // condition is touched, and an earlier confirmed search stays in place.
        CConfirmResult result = session.Confirm(SearchRequestFrom(condition, kinds));
        if (!result.Ok()) {
            error = result.Error();
            return false;
        }
        confirmed.emplace(result.Search());
        KeepConfirmedChoices(condition, *confirmed);
        return true;
    }
    // Dereferences the optional, so a Confirm must have succeeded before; after a refused one this
    // would prepare the older search again.
    bool Prepare() { return session.Prepare(*confirmed); }

    // Line rows (relative to the folder) in store order.
    std::vector<std::string> LineRows() const {
        std::vector<std::string> rows;
        for (uint32_t i = 0; i < store.Entries().GetCount(); ++i) {
            CDString row;
            if (FormatLineRow(store.Entries(), i, kPositionLine, row)) {
                // Area() ends in '/', so cutting its length leaves "sub/b.txt(1):alpha" without a
                // leading slash. Entries that FormatLineRow answers false for give no row, so
                // there can be fewer rows than entries.
                rows.push_back(row.ToStdString().substr(Area().size()));
            }
        }
        return rows;
    }
    // Every entry reached the view exactly once, in store order.
    bool EveryEntryShownOnce() const {
        // `next` is the index the following range must start at. Ranges 0-2 and 3-5 move it to 3
        // and then 6, which must equal the entry count. A gap, an overlap or a range repeated from
        // earlier results breaks the chain; with no entries there must be no ranges.
        uint32_t next = 0;
        for (const auto& [first, last] : view.ranges) {
            if (first != next || last < first) return false;
            next = last + 1;
        }
        return next == store.Entries().GetCount();
    }

    // Declaration order is construction order: the shell is built from the interface, the store
    // from view and shell, the session from most of those above it. Destruction runs in reverse,
    // so the session goes before what it was given.
    TempDir dir;
    ScriptedUi ui;
    CSearchShell shell{ui};
    RecordingView view;
    CListEntryStore store{view, shell};
    COptions options;
    CFindCondition condition;
    CKeywordRegistry registry;
    CFileKindFlags kinds;
    // The session sees later changes to the options and the registry, which tests rely on when
    // they set a limit or add an entry after construction.
    CSearchSession session{shell, store, {options, registry, nullptr}};
    std::optional<CConfirmedSearch> confirmed;
    // Holds the last refusal; a successful Confirm does not clear it, so read it only after
    // Confirm answered false.
    CSearchError error;
};

// In the expression case a.txt alone has both words, on separate lines, so the expression holds
// for the file as a whole and both lines are listed: 1 path, 1 file, 2 lines. The plain keyword is
// found in two folders, hence 2 paths.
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
        ASSERT_TRUE(Confirm());
        EXPECT_EQ(condition.m_histKeyword[0].ToStdString(), c.keyword);
        // Typed as "*.TXT", kept in lower case.
        EXPECT_EQ(condition.m_typeList.Text().ToStdString(), "*.txt");

        ASSERT_TRUE(Prepare());
        // Between Prepare and Run the shell already counts as searching, which is what lets a stop
        // in that gap cancel the run.
        EXPECT_TRUE(session.IsPending());
        EXPECT_TRUE(shell.IsSearching());

        const CSearchSummary summary = session.Run();
        EXPECT_EQ(summary.end, ESearchEnd::kFinished);
        EXPECT_EQ(summary.paths, c.paths);
        EXPECT_EQ(summary.files, c.files);
        EXPECT_EQ(summary.lines, c.lines);
        // The three .txt files are counted whether they match or not, so the number is the same
        // when nothing is found.
        EXPECT_EQ(summary.filesSearched, 3u);
        EXPECT_EQ(LineRows(), c.rows);
        EXPECT_TRUE(EveryEntryShownOnce());
        EXPECT_FALSE(shell.IsSearching());
        EXPECT_FALSE(session.IsPending());
        const std::string status = LoadText(c.lines ? kMsgSearchDone : kMsgNotFound);
        const std::string counts = std::to_string(c.paths) + " paths - " + std::to_string(c.files) + " files - " +
                                   std::to_string(c.lines) + " lines Found";
        // The leading space and the closing line end pin the whole summary, so extra text after
        // "Found" would fail the check.
        EXPECT_NE(store.Log().Text().ToStdString().find(" " + status + ": " + counts + "\r\n"), std::string::npos);
    }
}

// The offset counts from 0 in the typed text: "alpha && " is 9 characters long, so M[JK starts at
// 9. It is -1 where no single typed position fits, as for a word that came out of a registry
// entry; that word is reported in the parentheses the expansion put around it.
TEST_F(SearchSessionTest, RefusedRequestsTellWhatFailedAndChangeNothing) {
    registry.Add({CDString("bad"), CDString("M[JK")});
    struct Case {
        const char* name;
        std::string keyword;
        CSearchError::EKind kind;
        int offset;
        const char* word;
        unsigned messageId;
    } cases[] = {
        {"a word that is not valid", "alpha && M[JK", CSearchError::EKind::kSyntaxError, 9, "M[JK", 613},
        {"words that do not fit together", "alpha &&", CSearchError::EKind::kSyntaxError, -1, "alpha &&", 613},
        {"an entry that names nothing", "[[nosuch]]", CSearchError::EKind::kEntryError, -1, "[[nosuch]]", 656},
        {"a word that an entry expanded to", "alpha || [[bad]]", CSearchError::EKind::kSyntaxError, -1, "(M[JK)", 613},
        {"more than 255 characters", std::string(256, 'k'), CSearchError::EKind::kKeywordTooLong, -1, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enter(c.keyword.c_str(), "*.txt", Area(), true);
        ASSERT_FALSE(Confirm());
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(error.offset, c.offset);
        EXPECT_EQ(error.word.ToStdString(), c.word);
        EXPECT_EQ(error.messageId, c.messageId);
    }
    // Five refusals in a row must leave no history, no type list, no message box and no last
    // search; showing the error is left to the caller.
    EXPECT_TRUE(condition.m_histKeyword[0].IsEmpty());
    EXPECT_TRUE(condition.m_typeList.Text().IsEmpty());
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(session.LastSearch(), nullptr);

    // The limit counts characters: 255 double-byte characters are accepted.
    std::string wide;
    // 255 characters make 510 bytes here, so a limit counted in bytes would refuse this keyword.
    for (int i = 0; i < 255; ++i) wide += "\x82\xA0";
    Enter(wide.c_str(), "*.txt", Area());
    EXPECT_TRUE(Confirm());
}

TEST_F(SearchSessionTest, RunsLeaveTheCompiledKeywordAsConfirmed) {
    Enter("alpha && gamma", "*.txt", Area(), true);
    ASSERT_TRUE(Confirm());
    const CCompiledKeyword* keyword = confirmed->Keyword();
    ASSERT_NE(keyword, nullptr);
    // The dump taken before the first run is the reference: a run that altered the compiled
    // expression would show up as a different dump afterwards, even if its rows were still right.
    const std::string compiled = keyword->expression.Dump(true);
    const std::vector<std::string> expected{"a.txt(1):alpha beta", "a.txt(2):gamma"};
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(Prepare());
        EXPECT_EQ(session.Run().end, ESearchEnd::kFinished);
        EXPECT_EQ(LineRows(), expected);
        EXPECT_EQ(keyword->expression.Dump(true), compiled);
    }
    // Compares addresses, not contents: the last search must refer to this very compiled keyword,
    // neither a copy nor one compiled again.
    EXPECT_EQ(session.LastSearch()->Keyword(), keyword);
}

TEST_F(SearchSessionTest, SetupFailureIsShownAndLeavesTheResults) {
    Enter("alpha", "*.txt", Area());
    ASSERT_TRUE(Confirm());
    ASSERT_TRUE(Prepare());
    session.Run();
    const std::vector<std::string> before = LineRows();
    ASSERT_EQ(before.size(), 2u);

    // A missing folder passes Confirm; it is Prepare that finds it missing, shows one message box
    // and leaves nothing pending.
    Enter("alpha", "*.txt", Area() + "missing/");
    ASSERT_TRUE(Confirm());
    EXPECT_FALSE(Prepare());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0], LoadText(kMsgAreaMissing));
    EXPECT_FALSE(shell.IsSearching());
    EXPECT_FALSE(session.IsPending());

    // The refused Prepare must not have cleared the store, so the rows of the first search are
    // still there after this empty Run.
    EXPECT_EQ(session.Run().end, ESearchEnd::kNotRun);
    EXPECT_EQ(LineRows(), before);
}

TEST_F(SearchSessionTest, StopBeforeTheIdleRunLeavesNothingToRun) {
    Enter("alpha", "*.txt", Area());
    ASSERT_TRUE(Confirm());
    ASSERT_TRUE(Prepare());
    shell.StopSearch();  // Esc before the idle handler came
    // Only the shell was told to stop, yet the session is no longer pending. No pump and no
    // entries afterwards show that Run returned without starting.
    EXPECT_FALSE(session.IsPending());
    EXPECT_EQ(session.Run().end, ESearchEnd::kNotRun);
    EXPECT_EQ(store.Entries().GetCount(), 0u);
    EXPECT_EQ(ui.pumps, 0);
}

TEST_F(SearchSessionTest, StopDuringTheRunEndsItInterrupted) {
    Enter("alpha", "*.txt", Area());
    ASSERT_TRUE(Confirm());
    ASSERT_TRUE(Prepare());
    // The interface stops the shell inside its first ProcessEvents call. Prepare pumps no events,
    // so that call falls within Run.
    ui.stopAtPump = 1;
    const CSearchSummary summary = session.Run();
    EXPECT_EQ(summary.end, ESearchEnd::kStopped);
    EXPECT_FALSE(shell.IsSearching());
    EXPECT_NE(store.Log().Text().ToStdString().find(LoadText(kMsgInterrupted)), std::string::npos);
}

TEST_F(SearchSessionTest, NarrowingSearchesOnlyTheFilesOfTheCurrentResults) {
    Enter("alpha", "*.txt", Area());
    ASSERT_TRUE(Confirm());
    ASSERT_TRUE(Prepare());
    ASSERT_EQ(session.Run().files, 2u);  // a.txt and sub/b.txt; d.txt has no alpha

    // The pseudo-area text in place of a folder asks for narrowing; the confirmed area then has an
    // empty path.
    Enter("gamma", "*.txt", condition.PseudoAreaText().ToStdString());
    ASSERT_TRUE(Confirm());
    EXPECT_TRUE(condition.m_area.GetPath().IsEmpty());
    EXPECT_EQ(condition.m_histArea[0].ToStdString(), Area());  // the pseudo-area is not remembered
    EXPECT_TRUE(condition.m_histArea[1].IsEmpty());
    ASSERT_TRUE(Prepare());
    const CSearchSummary summary = session.Run();
    EXPECT_EQ(summary.end, ESearchEnd::kFinished);
    // The two files of the first result are searched and a.txt alone has gamma. d.txt has it too,
    // but was not in the results, so a run over the whole folder would add its row.
    EXPECT_EQ(summary.filesSearched, 2u);
    EXPECT_EQ(LineRows(), (std::vector<std::string>{"a.txt(2):gamma"}));
    EXPECT_EQ(summary.lines, 1u);
    EXPECT_TRUE(EveryEntryShownOnce());
}

// Confirms through the session directly, not the fixture's helper, so the choices are not written
// back to the condition and its selected method can be checked as unchanged.
TEST_F(SearchSessionTest, PlanTakesTheLiveSettingsUnlessTheRequestSetsThem) {
    options.iMaxLines = 1;
    options.iReadSize = 2048;
    options.iThreads = 2;
    condition.m_methodEnt.SetDefaults();
    condition.m_iMethod = 1;  // "ファジー": ignore case among others
    kinds.fDocFile = 0;
    const int selected = condition.m_methodEnt.GetSelected();
    Enter("ALPHA", "*.txt", Area());
    CSearchRequest request = SearchRequestFrom(condition, kinds);
    const CConfirmResult live = session.Confirm(request);
    ASSERT_TRUE(live.Ok());
    const CSearchPlan& plan = live.Search().Plan();
    EXPECT_EQ(plan.readSize, 2048u);
    EXPECT_EQ(plan.settings.iMaxLines, 1u);
    EXPECT_EQ(plan.settings.threads, 2);
    EXPECT_TRUE(plan.method.ignoreCase);
    EXPECT_EQ(plan.condition.m_nKindMask, kinds.GetKindMask());
    EXPECT_EQ(condition.m_methodEnt.GetSelected(), selected);  // Confirm selects nothing

    ASSERT_TRUE(session.Prepare(live.Search()));
    CSearchSummary summary = session.Run();
    EXPECT_EQ(summary.end, ESearchEnd::kStopped);  // the line limit
    // "ALPHA" finds "alpha" because the chosen method ignores case, and the limit of 1 line ends
    // the run before sub/b.txt adds its row.
    EXPECT_EQ(LineRows(), (std::vector<std::string>{"a.txt(1):alpha beta"}));

    // Values set in the request win over the options, which still say 1 line: with room for 10,
    // both matching lines are found and the run finishes.
    request.maxLines = 10;
    request.readSize = 4096;
    request.threads = 1;
    const CConfirmResult once = session.Confirm(request);
    ASSERT_TRUE(once.Ok());
    EXPECT_EQ(once.Search().Plan().readSize, 4096u);
    EXPECT_EQ(once.Search().Plan().settings.threads, 1);
    ASSERT_TRUE(session.Prepare(once.Search()));
    summary = session.Run();
    EXPECT_EQ(summary.end, ESearchEnd::kFinished);
    EXPECT_EQ(summary.lines, 2u);
}

TEST_F(SearchSessionTest, ConfirmedChoicesStayInTheCondition) {
    struct Case {
        const char* name;
        const char* keyword;
        bool expression;
        const char* type;
        int method;
        const char* typeList;
        bool compiled;
        std::vector<std::string> histKeyword;
    } cases[] = {
        {"empty keyword lists files without compiling", "", true, "", 0, "*.*", false, {}},
        {"file types lowered, the keyword not",
         "Alpha && Beta",
         true,
         "*.TXT;*.Doc",
         1,
         "*.txt;*.doc",
         true,
         {"Alpha && Beta"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one condition, so the history is emptied first; otherwise keywords of
        // one case could appear in the next.
        condition.m_histKeyword = CFindHistory();
        condition.m_methodEnt.SetEntries({CDString("a"), CDString("b")}, {CDString("110000000"), CDString("010000000")},
                                         0);
        // The folder need not exist, since nothing is prepared here.
        Enter(c.keyword, c.type, "/Home/U/Docs/", c.expression);
        condition.m_iMethod = c.method;
        ASSERT_TRUE(Confirm());
        EXPECT_EQ(confirmed->Keyword() != nullptr, c.compiled);
        EXPECT_EQ(condition.m_fNoKeyword, c.keyword[0] == '\0' ? 1 : 0);
        EXPECT_EQ(condition.m_methodEnt.GetSelected(), c.method);
        EXPECT_EQ(condition.m_typeList.Text().ToStdString(), c.typeList);
        EXPECT_EQ(condition.m_strType.ToStdString(), c.typeList);
        EXPECT_EQ(condition.m_histType[0].ToStdString(), c.typeList);
        EXPECT_EQ(condition.m_area.GetPath().ToStdString(), "/Home/U/Docs/");  // paths keep their case
        EXPECT_EQ(condition.m_histArea[0].ToStdString(), "/Home/U/Docs/");
        // Gathers the filled slots, so the empty keyword must leave the history without any entry.
        std::vector<std::string> keywords;
        for (const CDString& text : condition.m_histKeyword.Slots()) {
            if (!text.IsEmpty()) keywords.push_back(text.ToStdString());
        }
        EXPECT_EQ(keywords, c.histKeyword);
    }
}

TEST_F(SearchSessionTest, DateChoiceOfTheFileConditionsReachesTheRun) {
    const std::time_t now = std::time(nullptr);
    const std::time_t threeDaysAgo = now - 3 * 86400;
    const utimbuf old{threeDaysAgo, threeDaysAgo};
    ASSERT_EQ(::utime((dir / "a.txt").c_str(), &old), 0);
    // The new file is written at noon of the day of `now`: "today" ends at
    // 23:59:00, and the day may change between writing the files and `now`.
    std::tm local{};
    ASSERT_NE(::localtime_r(&now, &local), nullptr);
    local.tm_hour = 12;
    local.tm_min = 0;
    local.tm_sec = 0;
    // A negative value lets mktime work out whether daylight saving time applies at noon, which
    // may differ from its state at `now`.
    local.tm_isdst = -1;
    const std::time_t noon = std::mktime(&local);
    const utimbuf fresh{noon, noon};
    ASSERT_EQ(::utime((dir / "sub/b.txt").c_str(), &fresh), 0);

    struct Case {
        const char* name;
        DateChoice choice;
        std::vector<std::string> rows;
    } cases[] = {
        {"today leaves out the old file", DateChoice::kToday, {"sub/b.txt(1):alpha"}},
        {"none takes every file whatever the texts", DateChoice::kNone, {"a.txt(1):alpha beta", "sub/b.txt(1):alpha"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The preset fills in the texts for today, and the choice is overridden only after they
        // are confirmed. In the second case today's texts are therefore still there, and a run
        // that heeded them would drop a.txt, which is 3 * 86400 seconds old.
        condition.m_dates.ChoosePreset(DatePreset::kToday, now);
        ASSERT_TRUE(condition.m_dates.Confirm(now).Ok());
        condition.m_dates.choice = c.choice;
        Enter("alpha", "*.txt", Area());
        ASSERT_TRUE(Confirm());
        ASSERT_TRUE(Prepare());
        session.Run();
        EXPECT_EQ(LineRows(), c.rows);
    }
}

}  // namespace
