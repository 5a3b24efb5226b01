/*
 * Runs a CSearchShell against a ScriptedUi, which stands in for the user: it gives prepared box
 * answers, records the boxes shown and counts the pumps that reach it. The tests check where a
 * message goes (log, box or both), which answer the caller gets, and when pumping reports a stop.
 */
#include <gtest/gtest.h>

#include "results/find_log.h"
#include "search_fixture.h"

namespace {

constexpr unsigned kSomeMessage = 654;

TEST(SearchShellTest, RunMessageLogsDuringASearchAndShowsByTheErrorSetting) {
    struct Case {
        const char* name;
        bool searching;
        bool noErrorBoxes;
        bool logged;
        bool shown;
    } cases[] = {
        {"searching, no boxes", true, true, true, false},
        {"searching, boxes", true, false, true, true},
        {"idle, no boxes", false, true, false, true},
        {"idle, boxes", false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUi ui;
        CSearchShell shell(ui);
        CFindLog log;
        shell.SetLog(&log);
        shell.SetNoErrorBoxes(c.noErrorBoxes);
        if (c.searching) {
            shell.StartSearch();
        }
        shell.RunMessage(kSomeMessage, kMbIconInformation, true);
        // A logged message is its text with one space before it and CRLF after it; an idle shell
        // leaves the log empty even though one is set.
        EXPECT_EQ(log.Text().ToStdString(), c.logged ? " " + LoadText(kSomeMessage) + "\r\n" : "");
        EXPECT_EQ(ui.boxes.size(), c.shown ? 1u : 0u);
    }
}

TEST(SearchShellTest, ShowMessageReturnsTheBoxAnswerOnlyWhenShown) {
    ScriptedUi ui;
    CSearchShell shell(ui);
    ui.answers = {kIdAbort};
    EXPECT_EQ(shell.ShowMessage(kSomeMessage, kMbAbortRetryIgnore, false, true, false), kIdAbort);
    // No box appears here, so the scripted answers play no part and the caller gets kIdOk.
    EXPECT_EQ(shell.ShowMessage(kSomeMessage, kMbAbortRetryIgnore, false, false, true), kIdOk);
    EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST(SearchShellTest, PumpReportsStopWithoutAskingTheInterfaceOnceStopped) {
    ScriptedUi ui;
    CSearchShell shell(ui);
    ui.shell = &shell;
    EXPECT_NE(shell.PumpMessages(), 0);  // not searching
    EXPECT_EQ(ui.pumps, 0);
    shell.StartSearch();
    // Pump 1 returns 0 and pump 2 reports the stop; the third call never reaches the interface, so
    // the count stays at 2.
    ui.stopAtPump = 2;
    EXPECT_EQ(shell.PumpMessages(), 0);
    EXPECT_NE(shell.PumpMessages(), 0);  // the interface stopped it
    EXPECT_NE(shell.PumpMessages(), 0);
    EXPECT_EQ(ui.pumps, 2);
}

}  // namespace
