/*
 * Runs whole races on a fake timer at the limits of what it handles: a stop with no start, more
 * finishers than panels, a second start, midnight, and an archive carried from one run to the
 * next. Keys are queued at chosen milliseconds, runUntil or runToEnd then handles them, and the
 * log, panels and race state are compared afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/control_ids.h"
#include "fake_timer.h"

namespace zanto::testing {
namespace {

using platform::fake::FakeInput;

TEST(RaceEdges, StopRightAfterStartUpIsTimedFromTheWindowShowing) {
    FakeTimer timer;
    timer.startUp();
    // The space bar counts as a stop here. With no start pressed, the log has a stop line but no
    // start line.
    timer.key(2500, ' ');
    ASSERT_TRUE(timer.runUntil(3000));
    EXPECT_EQ(timer.logText(), "STOP  1]     2.50\r\n");
    EXPECT_NEAR(timer.app.raceState().firstFinisherTime, 2.5, 1e-9);
}

TEST(RaceEdges, StopsBeyondTheTenthAreLoggedWithoutTouchingAnyPanel) {
    FakeTimer timer;
    timer.startUp();
    timer.key(0, 'v');
    for (int stop = 1; stop <= 103; ++stop) {
        timer.key(1000 * stop, 's');
    }
    ASSERT_TRUE(timer.runUntil(200000));
    const std::string log = timer.logText();
    EXPECT_NE(log.find("STOP 10]    10.00    +1.00 \r\nSTOP 11]    11.00    +1.00 \r\n"),
              std::string::npos);
    // The number fills three columns, so a three-digit one leaves no space after STOP. From a
    // minute on, the time gains minutes: 101 s is 01:41.00.
    EXPECT_NE(log.find("STOP101] 01:41.00    +1.00 \r\nSTOP102] 01:42.00    +1.00 \r\n"),
              std::string::npos);
    EXPECT_EQ(timer.app.race().laneText(9), "   10.00") << "the tenth panel keeps its time";
    // Counted from zero, so the 103rd stop gives 102.
    EXPECT_EQ(timer.app.raceState().lastStopped, 102);
}

TEST(RaceEdges, SecondStartLogsAgainAndRestartsEveryLaneFromZero) {
    FakeTimer timer;
    timer.startUp();
    timer.key(0, 'v');
    timer.key(5000, 's');
    timer.key(8000, 'v');
    timer.key(9500, 's');
    ASSERT_TRUE(timer.runUntil(9600));
    EXPECT_EQ(timer.logText(),
              "START>14-03-2003 10:25:00\r\nSTOP  1]     5.00\r\n"
              "START>14-03-2003 10:25:08\r\nSTOP  1]     1.50\r\n");
    // Lane 0 is frozen at 9500 - 8000 = 1.50 s; lane 1 still runs and shows 1.60 at 9600 ms.
    EXPECT_EQ(timer.app.race().laneText(0), "    1.50");
    EXPECT_EQ(timer.app.race().laneText(1), "    1.60");
}

TEST(RaceEdges, RaceAcrossMidnightKeepsCounting) {
    FakeTimer timer({2003, 3, 14, 23, 59, 50, 0});
    timer.startUp();
    timer.key(0, 'v');
    // By time of day the stop lies before the start: 5.25 - 86390 s. Only with a day of 86400 s
    // added does it come to 15.25.
    timer.key(15250, 's');  // 00:00:05.250 on the next day
    ASSERT_TRUE(timer.runUntil(16000));
    EXPECT_EQ(timer.logText(), "START>14-03-2003 23:59:50\r\nSTOP  1]    15.25\r\n");
    EXPECT_EQ(timer.app.race().laneText(1), "   16.00");
}

TEST(RaceEdges, ArchiveIsCreatedLoadedAndAppendedAcrossRuns) {
    FakeTimer first;
    first.startUp();
    auto& list = first.app.mainWindow();
    EXPECT_TRUE(std::filesystem::exists(first.folder.path() / "zanto.dat"));
    EXPECT_EQ(list.itemCount(control::archiveList), 0);
    EXPECT_EQ(list.selectedItem(control::archiveList), -1);
    first.key(1000, 'v');
    first.key(3000, 'f');
    ASSERT_TRUE(first.runToEnd());

    FakeTimer second;
    // Each timer has its own folder, so the first run's archive is copied over before startUp
    // loads it.
    second.folder.write("zanto.dat", first.archive());
    second.startUp();
    platform::Window& window = second.app.mainWindow();
    ASSERT_EQ(window.itemCount(control::archiveList), 2);
    // Items are padded to 60 characters: 25 of text and 35 spaces. The empty line that closes the
    // saved log becomes an item too, and as the last one it is selected.
    EXPECT_EQ(window.item(control::archiveList, 0),
              "START>14-03-2003 10:25:01" + std::string(35, ' '));
    EXPECT_EQ(window.item(control::archiveList, 1), std::string(60, ' '));
    EXPECT_EQ(window.selectedItem(control::archiveList), 1);
    EXPECT_EQ(window.font(control::archiveList), (platform::Font{"Courier New", 16, 700}));
}

}  // namespace
}  // namespace zanto::testing
