/*
 * Plays timed input, timers, a locked archive and prepared message box answers against the main
 * window, then checks the log, the lane states and the pictures on the panels. Times are
 * milliseconds on the fake clock, where 1000 corresponds to 10:25:01. Input is queued first and
 * takes effect when runUntil or runToEnd reaches its time, so one test can check the state between
 * two keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/control_ids.h"
#include "fake_timer.h"
#include "file_lock.h"
#include "led/led_text.h"
#include "led/segment_digits.h"

namespace zanto::testing {
namespace {

using platform::MessageBoxAnswer;
using platform::fake::FakeInput;

class MainWindowEvents : public ::testing::Test {
  protected:
    void SetUp() override { timer.startUp(); }

    // Renders the expected text over the slot's picture with the program's own glyphs and
    // renderer. A comparison therefore proves the choice of text, colour, size and pen, not the
    // drawing of the dots. The slot must have a picture.
    platform::Picture drawn(int slot, const std::string& text, platform::Rgb colour, int size,
                            int pen) {
        const LedDisplay& display = timer.app.display();
        platform::Picture picture = *display.panels().picture(slot);
        renderLedDots(picture, display.glyphs(), text, colour, size, pen, DotMode::Lit);
        return picture;
    }

    FakeTimer timer;
};

// Both numbers are bit masks: buttons 1, 2 and 3 are 1, 2 and 4. "held" is the state after the
// event and "changed" the button that caused it, so held 3 with changed 2 is button 2 pressed
// while button 1 is down, and held 0 with changed 4 is the release of button 3.
TEST_F(MainWindowEvents, JoystickButtonsAloneRunTheirOperations) {
    struct Row {
        const char* what;
        unsigned held;
        unsigned changed;
        const char* log;
        int running;
    } rows[] = {
        {"button 3 starts", 4, 4, "START>14-03-2003 10:25:01\r\n", 1},
        {"button 2 stops the next lane", 2, 2, "STOP  1]     1.00\r\n", 0},
        {"button 1 is a false start", 1, 1, "", 0},
        {"button 2 while 1 is held does nothing", 3, 2, "", 0},
        {"a release does nothing", 0, 4, "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FakeTimer t;
        t.startUp();
        // A false start needs a running race to cancel, so this row starts one first.
        if (std::string(row.what).starts_with("button 1")) {
            t.key(500, 'v');
        }
        t.at(1000, FakeInput::joystickButtons(row.held, row.changed));
        ASSERT_TRUE(t.runUntil(1500));
        std::string log = t.logText();
        if (std::string(row.what).starts_with("button 1")) {
            // Drops the START line of that preparation; the rest must be empty, as a false start
            // logs nothing.
            log.erase(0, log.find("\r\n") + 2);
        }
        EXPECT_EQ(log, row.log);
        EXPECT_EQ(t.app.raceState().laneRunning[0], row.running);
    }
}

TEST_F(MainWindowEvents, ClockTicksOnlyOnTimerOneInSegmentDigits) {
    // Lets the first drawing pass, so that the count below starts from a settled window.
    ASSERT_TRUE(timer.runUntil(10));
    auto& window = timer.mainFakeWindow();
    const int before = window.presentCount(control::clockPanel);
    // A foreign timer that fires several times before the first clock tick at 1000.
    timer.app.ui().setTimer(timer.app.mainWindow(), 5, 100);
    ASSERT_TRUE(timer.runUntil(990));
    EXPECT_EQ(window.presentCount(control::clockPanel), before) << "timer 5 draws nothing";

    ASSERT_TRUE(timer.runUntil(1001));
    EXPECT_EQ(window.presentCount(control::clockPanel), before + 1);
    EXPECT_EQ(window.shownPicture(control::clockPanel),
              drawn(control::clockSlot, toSegmentDigits("ORE   10:25:01"),
                    platform::rgb(120, 20, 20), 60, 0));
}

TEST_F(MainWindowEvents, BeepToggleFollowsItsClicks) {
    timer.click(100, control::beepToggle);
    ASSERT_TRUE(timer.runUntil(200));
    EXPECT_EQ(timer.app.shell().beepEnabled, 0);
    EXPECT_FALSE(timer.app.mainWindow().checked(control::beepToggle));
    timer.click(300, control::beepToggle);
    ASSERT_TRUE(timer.runUntil(400));
    EXPECT_EQ(timer.app.shell().beepEnabled, 1);
    EXPECT_TRUE(timer.app.mainWindow().checked(control::beepToggle));
}

// Lane 1 was stopped after 2.00 seconds and the next lane is still running at 3.00 when the window
// is repainted. The finisher's time must survive, and the running lane must be redrawn within the
// same turn.
TEST_F(MainWindowEvents, RepaintKeepsTheFinishersTimesAndRedrawsTitleAndClock) {
    timer.key(1000, 'v');
    timer.key(3000, 's');
    ASSERT_TRUE(timer.runUntil(4000));
    auto& window = timer.mainFakeWindow();
    const int repaints = window.repaintCount();

    timer.app.ui().invalidate(timer.app.mainWindow());  // minimised and restored
    ASSERT_TRUE(timer.app.turn());
    EXPECT_EQ(window.repaintCount(), repaints + 1);
    const auto green = platform::rgb(20, 50, 20);
    EXPECT_EQ(window.shownPicture(lanePanelId(0)), drawn(0, "    2.00", green, 60, -1));
    // A repaint draws the clock differently from a tick: plain digits in green without "ORE",
    // where the tick test expects segment digits in another colour.
    EXPECT_EQ(window.shownPicture(control::clockPanel),
              drawn(control::clockSlot, "10:25:04", green, 60, -1));
    EXPECT_EQ(window.shownPicture(control::titlePanel),
              drawn(control::titleSlot, "Tesmola Zanto versione con joystick e laser\xFA\xFB 50",
                    platform::rgb(250, 250, 250), 50, 0));
    EXPECT_EQ(window.shownPicture(lanePanelId(1)), drawn(1, "    3.00", green, 50, -1))
        << "running lanes get their time back in the same turn";
}

// The archive is locked during the first F and free again for the second. Retry meets the same
// lock and brings up a second box; Abort then returns to the program with the log intact.
TEST_F(MainWindowEvents, FailedSaveAsksAndLosesNothingUnlessTheOperatorSaysSo) {
    timer.key(1000, 'v');
    timer.key(2000, 'f');
    timer.key(5000, 'f');
    const auto archive = timer.folder.path() / "zanto.dat";
    {
        // The lock lasts until the end of this block, so the F at 5000, not yet reached, finds the
        // file free.
        testing::FileLock other(archive);
        timer.fake.boxes().answerNext(MessageBoxAnswer::Retry);
        timer.fake.boxes().answerNext(MessageBoxAnswer::Abort);
        ASSERT_TRUE(timer.runUntil(3000)) << "back to the program";
        const auto& boxes = timer.fake.boxes().shown();
        // An ASSERT, since the boxes are accessed by index below.
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_NE(
            boxes[0].text.find("\"zanto.dat\": il file \xE8 in uso da un altro programma.\r\n"),
            std::string::npos)
            << boxes[0].text;
        EXPECT_EQ(boxes[0].buttons, platform::MessageBoxButtons::AbortRetryIgnore);
        EXPECT_EQ(timer.logText(), "START>14-03-2003 10:25:01\r\n");
    }
    ASSERT_TRUE(timer.runToEnd()) << "the second F saves and closes";
    // The saved archive holds the log followed by one empty line.
    EXPECT_EQ(timer.archive(), "START>14-03-2003 10:25:01\r\n\r\n");
}

// Ignore gives up the save: the archive stays locked throughout, yet one box is enough and the
// program ends with no window left open. The close comes from the system here instead of the F
// key.
TEST_F(MainWindowEvents, OperatorMayCloseWithoutSaving) {
    testing::FileLock other(timer.folder.path() / "zanto.dat");
    timer.fake.boxes().answerNext(MessageBoxAnswer::Ignore);
    timer.at(1000, FakeInput::systemClose());
    ASSERT_TRUE(timer.runToEnd(2000));
    EXPECT_EQ(timer.fake.boxes().shown().size(), 1u);
    EXPECT_EQ(timer.app.ui().openWindowCount(), 0);
}

}  // namespace
}  // namespace zanto::testing
