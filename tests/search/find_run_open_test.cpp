/*
 * Calls single steps of a run directly, without a whole search: opening a file that does not
 * exist, and allocating the read buffer. The fixture first sets up the run and starts the search
 * in the shell. Answers to the message boxes are queued in `ui`, which also records the boxes
 * shown, so each case can compare the result, the log and the number of boxes.
 */
#include <gtest/gtest.h>

#include "search_fixture.h"

namespace {

class FindRunOpenTest : public ::testing::Test, public SearchFixture {
protected:
    void SetUp() override {
        CFindRunCondition condition;
        condition.m_strKeyword = "k";
        condition.m_typeList = "*.*";
        condition.m_area = Area();
        ASSERT_TRUE(run.Setup(condition, settings));
        shell.StartSearch();
    }
};

// A retry opens the file again, fails again and asks again, hence two boxes. The log line is the
// same single one in every case, even after an abort or a retry.
TEST_F(FindRunOpenTest, UnopenableFileFollowsTheErrorDisplaySetting) {
    const std::string logLine =
        " " + Area().ToStdString() + "gone.txt " + LoadText(kMsgOpenErrorLog) + " (No such file or directory)\r\n";
    struct Case {
        const char* name;
        bool noErrDsp;
        std::deque<int> answers;
        int result;
        size_t boxes;
    } cases[] = {
        {"no boxes: skipped and logged", true, {}, kOpenSkip, 0},
        {"ignore: skipped and logged", false, {kIdIgnore}, kOpenSkip, 1},
        {"abort: stops the run", false, {kIdAbort}, kOpenStop, 1},
        {"retry, then ignore", false, {kIdRetry, kIdIgnore}, kOpenSkip, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting is changed before Setup, which is given the settings for this case.
        settings.fNoErrDsp = c.noErrDsp;
        CFindRunCondition condition;
        condition.m_strKeyword = "k";
        condition.m_typeList = "*.*";
        condition.m_area = Area();
        ASSERT_TRUE(run.Setup(condition, settings));
        store.Log().ClearLog();
        ui.boxes.clear();
        ui.answers = c.answers;

        EXPECT_EQ(run.OpenFile(Area() + "gone.txt"), c.result);
        EXPECT_EQ(store.Log().Text().ToStdString(), logLine);
        // Stops on a wrong count, so that boxes[0] below exists.
        ASSERT_EQ(ui.boxes.size(), c.boxes);
        if (c.boxes > 0) {
            EXPECT_EQ(ui.boxes[0], LoadText(kMsgOpenError) + Area().ToStdString() + "gone.txt");
        }
    }
}

TEST_F(FindRunOpenTest, ReadBufferMustExceedTheMinimumFill) {
    // Equal sizes are refused: 1 is not more than 1, while 1024 is. Neither outcome shows a box.
    EXPECT_FALSE(run.AllocBuffer(1, 1));
    EXPECT_TRUE(run.AllocBuffer(1024, 1));
    EXPECT_TRUE(ui.boxes.empty());
}

}  // namespace
