/*
 * Races go on here while an information window or a splash holds the thread in its own wait: stops
 * must keep their times, lanes and clock must still be drawn, and a saved log must stay as it was.
 * A test queues its inputs first, at times counted from the timer's origin, then lets runUntil or
 * runToEnd play them. The handler that opens a window comes back when the window is gone, so one
 * step of the loop can cover many seconds. Window records hold clock times, so originMs is taken
 * off before they are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/control_ids.h"
#include "bmp_bytes.h"
#include "fake_timer.h"

namespace zanto::testing {
namespace {

using platform::fake::FakeInput;

// "Info" opens the information window over the running race: 1.3 s of fade-in from the click,
// ten seconds from the click to the fade-out, 1.3 s of fade-out.
constexpr std::int64_t infoAt = 1000;
// With the click at 1000 the window is gone at 12'300; the fade-in is not added, as it lies inside
// the ten seconds.
constexpr std::int64_t infoGone = infoAt + 11'300;

class RaceUnderInfo : public ::testing::Test {
  protected:
    RaceUnderInfo() {
        timer.folder.write("zantoinfo1.bmp", bmpBytes(300, 200, {250, 250, 230}));
        timer.folder.write("zantoinfo.txt", "Tasti:\r\nV via\r\n");
        timer.startUp();
    }

    FakeTimer timer;
};

TEST_F(RaceUnderInfo, FinishersStoppedWhileItIsUpAndDuringItsFadesKeepTheirTrueTimes) {
    timer.key(0, 'v');
    timer.click(infoAt, control::infoButton);
    // S, not space: the click moved the focus to "Info", which space would press again.
    timer.key(1500, 's');                              // fading in
    timer.at(5000, FakeInput::joystickButtons(2, 2));  // up
    timer.click(8000, control::stopButton);            // up, the mouse on the main window
    timer.key(11'600, 's');                            // fading out
    timer.key(13'000, 's');                            // gone
    // Returns with the click still to be handled, so the counts below are taken before the window
    // opens.
    ASSERT_TRUE(timer.runUntil(infoAt));
    const auto& main = timer.mainFakeWindow();
    // Four stops fall before the window goes and freeze lanes 0 to 3, so lane 9 runs throughout
    // and its drawings can be counted.
    const int lanePresents = main.presentCount(lanePanelId(9));
    const int clockPresents = main.presentCount(control::clockPanel);

    // Asked for one millisecond more, the loop comes back at 12'300: the click is handled in this
    // step.
    ASSERT_TRUE(timer.runUntil(infoAt + 1));
    EXPECT_EQ(timer.nowMs(), infoGone)
        << "the handler of the click returns when the window is gone";
    const auto* info = timer.fake.record(timer.app.mainWindow().id() + 1);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->shownMs - timer.originMs(), infoAt);
    EXPECT_EQ(info->destroyedMs - timer.originMs(), infoGone);
    // 1'100 drawings in 11'300 ms means one about every 10 ms.
    EXPECT_GE(main.presentCount(lanePanelId(9)) - lanePresents, 1'100)
        << "the running lanes were drawn at every refresh of the screen meanwhile";
    // The tick of 1 s was still to come when the count was taken, and 13 s lies after the window's
    // end at 12.3 s.
    EXPECT_EQ(main.presentCount(control::clockPanel) - clockPresents, 12)
        << "clock ticks at 1, 2, ..., 12 s";
    ASSERT_FALSE(timer.fake.sounds().played().empty());
    EXPECT_EQ(timer.fake.sounds().played().back().name, "gallo");

    ASSERT_TRUE(timer.runUntil(14'000));
    // The second figure is the distance from the stop before: 11.60 - 8.00 = 3.60. The first stop
    // has none.
    EXPECT_EQ(timer.logText(),
              "START>14-03-2003 10:25:00\r\n"
              "STOP  1]     1.50\r\n"
              "STOP  2]     5.00    +3.50 \r\n"
              "STOP  3]     8.00    +3.00 \r\n"
              "STOP  4]    11.60    +3.60 \r\n"
              "STOP  5]    13.00    +1.40 \r\n");
    EXPECT_EQ(timer.app.race().laneText(0), "    1.50");
    EXPECT_EQ(timer.app.race().laneText(3), "   11.60");
}

// The second window opens inside the wait of the first, so the two handlers are nested: the first
// window goes at 12'300 on its own schedule, but its handler returns after the second is gone, at
// 3000 + 11'300 = 14'300.
TEST_F(RaceUnderInfo, ASecondInfoOpensOverTheFirstAndTheFirstCallReturnsAfterBoth) {
    timer.click(infoAt, control::infoButton);
    timer.click(2900, control::archiveList);
    timer.key(3000, '\r');  // Enter from the list: the default button, "Info"
    ASSERT_TRUE(timer.runUntil(infoAt + 1));
    const platform::WindowId first = timer.app.mainWindow().id() + 1;
    ASSERT_NE(timer.fake.record(first + 1), nullptr) << "no second information window";
    const std::int64_t origin = timer.originMs();
    EXPECT_EQ(timer.fake.record(first)->destroyedMs - origin, infoGone);
    EXPECT_EQ(timer.fake.record(first + 1)->shownMs - origin, 3000);
    EXPECT_EQ(timer.fake.record(first + 1)->destroyedMs - origin, 3000 + 11'300);
    EXPECT_EQ(timer.nowMs(), 3000 + 11'300);
    EXPECT_EQ(timer.app.ui().openWindowCount(), 1);
}

TEST(EndSplash, ComesAfterTheSaveAndWhatHappensMeanwhileNeverChangesTheSavedLog) {
    FakeTimer timer;
    timer.folder.write("fondo2.bmp", bmpBytes(400, 300, {40, 40, 90}));
    timer.startUp();
    timer.key(0, 'v');
    timer.key(1000, ' ');
    timer.key(2000, 'f');
    timer.key(3000, ' ');                              // a stop during the splash
    timer.at(3500, FakeInput::joystickButtons(2, 2));  // and another
    timer.click(3800, control::logBox);
    timer.key(3900, 'q');  // typed into the log box
    timer.key(4000, 'f');  // a second end
    // What F saves at 2000: the inputs queued after it must leave no trace here.
    const std::string saved =
        "START>14-03-2003 10:25:00\r\n"
        "STOP  1]     1.00\r\n";

    // Looked at from inside the splash's wait, just after the save and just before the end.
    struct Seen {
        std::string log;
        bool readOnly = false;
        int clockPresents = 0;
        int lanePresents = 0;
    };
    Seen afterSave, beforeEnd;
    bool sawSplash = false;
    timer.fake.watch([&] {
        // The first look for input inside the splash's wait after its first moment (the tick of
        // 2 s is handled then), and the last one before the end.
        const bool splashUp =
            timer.fake.window(timer.app.mainWindow().id() + 1) != nullptr && timer.nowMs() > 2000;
        // The first look goes to afterSave; the later ones overwrite beforeEnd, which so ends up
        // with the last. Before the splash nothing is kept.
        Seen* into = !splashUp ? nullptr : !sawSplash ? &afterSave : &beforeEnd;
        // Set after the choice above; set before it, afterSave would never be filled.
        sawSplash = sawSplash || splashUp;
        auto* main = timer.fake.window(timer.app.mainWindow().id());
        if (into != nullptr && main != nullptr) {
            *into = {main->text(control::logBox), main->readOnly(control::logBox),
                     main->presentCount(control::clockPanel), main->presentCount(lanePanelId(5))};
        }
    });
    ASSERT_TRUE(timer.runToEnd());
    EXPECT_EQ(timer.archive(), saved + "\r\n") << "saved once, before the splash";
    EXPECT_EQ(afterSave.log, saved);
    EXPECT_TRUE(afterSave.readOnly);
    EXPECT_EQ(beforeEnd.log, saved) << "no stop line and no typing after the save";
    // The splash goes at 5300, so 5 s is the last tick under it.
    EXPECT_EQ(beforeEnd.clockPresents - afterSave.clockPresents, 3) << "ticks at 3, 4 and 5 s";
    EXPECT_GE(beforeEnd.lanePresents - afterSave.lanePresents, 300) << "lanes still run";

    const platform::WindowId mainId = timer.app.mainWindow().id();
    const auto* splash = timer.fake.record(mainId + 1);
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->layout.backgroundBitmap.ends_with("fondo2.bmp"));
    EXPECT_EQ(splash->bitmap, (platform::PixelSize{400, 300}));
    const std::int64_t origin = timer.originMs();
    EXPECT_EQ(splash->shownMs - origin, 2000);
    EXPECT_EQ(splash->destroyedMs - origin, 2000 + 3300) << "2 s, then the fade-out";
    EXPECT_EQ(timer.fake.record(mainId)->destroyedMs - origin, 5300) << "closed right after it";
    EXPECT_EQ(timer.fake.record(mainId + 2), nullptr) << "the second F showed nothing";
    EXPECT_TRUE(timer.fake.sounds().played().empty()) << "the end splash is silent";
}

TEST(StartSplash, ComesBeforeTheMainWindowWithItsSoundAndTimingStartsAfterIt) {
    TimerSettings settings;
    settings.contact = "gara@scuola.example";
    FakeTimer timer({2003, 3, 14, 10, 25, 0, 0}, settings);
    timer.folder.write("fondus.bmp", bmpBytes(400, 300, {200, 220, 240}));
    timer.fake.joystickDevice().setDeviceCount(0);
    timer.startUp();
    // Window ids count up in the order of creation: the splash takes 1 and the main window 2.
    const auto* splash = timer.fake.record(1);
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->layout.backgroundBitmap.ends_with("fondus.bmp"));
    EXPECT_EQ(splash->layout.width, 267);
    // The greeting is spoken first; the splash comes when it has been.
    ASSERT_EQ(timer.fake.speechEngine().spoken(), std::vector<std::string>{"zanto 4"});
    const std::int64_t greeted = splash->shownMs;
    EXPECT_GT(greeted, 0);
    EXPECT_EQ(splash->destroyedMs, greeted + 4300);
    EXPECT_EQ(timer.app.mainWindow().id(), 2u);
    EXPECT_EQ(timer.fake.record(2)->createdMs, greeted + 4300) << "built after the splash";
    ASSERT_EQ(timer.fake.sounds().played().size(), 1u);
    EXPECT_EQ(timer.fake.sounds().played()[0].name, "Stopwatch.wav");
    EXPECT_EQ(timer.fake.sounds().played()[0].atMs, greeted);
    EXPECT_EQ(timer.fake.boxes().shown().size(), 1u) << "No joysticks!!! first";
    // raceStart is in seconds of the day and counts from the end of the splash. The fake clock
    // began at 10:25:00, which is 37'500 s, so a greeting of 700 ms would give 37'500 + 5 =
    // 37'505.
    EXPECT_DOUBLE_EQ(timer.app.raceState().raceStart,
                     10 * 3600 + 25 * 60 + static_cast<double>(greeted + 4300) / 1000);
}

}  // namespace
}  // namespace zanto::testing
