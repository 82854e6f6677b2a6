/*
 * Opens splash and info windows over the fake backend and checks what it recorded: opacity steps,
 * sounds, and the times of showing and destroying. The show calls return when the window is gone,
 * so clicks are scheduled before the call and texts are read during it, through the `eachTurn`
 * hook. Time is the fake clock's, which lets the tests expect exact milliseconds. Records are
 * looked up by window id, counted from 1 in each test.
 */
#include "splash/splash_windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bmp_bytes.h"
#include "platform/fake/fake_backend.h"
#include "splash/info_text.h"
#include "splash/splash_layout.h"
#include "temp_folder.h"

namespace zanto::testing {
namespace {

using platform::fake::FakeInput;
using platform::fake::WindowRecord;
using Step = WindowRecord::OpacityStep;

// Opacity steps 50 ms apart from `fromMs`, from `first` by `step`, `count` of them.
std::vector<Step> steps(std::int64_t fromMs, int first, int step, int count) {
    // steps(3000, 255, -10, 26) runs from {3000, 255} to {4250, 5}: the last step is 25 intervals
    // after the first, not 26.
    std::vector<Step> out;
    for (int i = 0; i < count; ++i) {
        out.push_back({fromMs + 50 * i, first + step * i});
    }
    return out;
}

std::vector<Step> join(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The fading windows alone over the fake backend; what the main loop would do each turn is a
// hook the test may fill.
class FadingWindows : public ::testing::Test {
  protected:
    FadingWindows() {
        folder.write("fondus.bmp", bmpBytes(400, 300, {200, 220, 240}));
        folder.write("info.bmp", bmpBytes(300, 200, {250, 250, 230}));
        // The result is the absolute time at which the loop's work is next due: with 10 set, a
        // turn at 250 asks for one at 260. An unset `eachTurn` must be skipped, since calling an
        // empty std::function throws.
        splash.setTurnWork([this] {
            if (eachTurn) {
                eachTurn();
            }
            return turnWorkEveryMs > 0 ? now() + turnWorkEveryMs : platform::WindowSystem::never;
        });
    }

    std::int64_t now() { return fake.fakeClock().monotonicMs(); }
    const WindowRecord& record(platform::WindowId id) { return *fake.record(id); }

    platform::fake::FakeBackend fake;
    platform::WindowSystem ui{fake};
    TempFolder folder;
    // Built from `ui`, `fake` and `folder`, so it must stay declared after them: members are
    // constructed in declaration order and destroyed in reverse.
    SplashWindows splash{ui, fake.sound(), folder.path()};
    std::function<void()> eachTurn;
    // How often the main loop's work is due (0: only when a message comes).
    int turnWorkEveryMs = 0;
};

TEST_F(FadingWindows, SplashStaysItsSecondsThenFadesOutInFiftyMillisecondSteps) {
    struct Row {
        const char* sound;
        int seconds;
    } rows[] = {{"Stopwatch.wav", 3}, {"", 2}};
    platform::WindowId id = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seconds);
        const std::int64_t start = now();
        const std::size_t soundsBefore = fake.sounds().played().size();
        splash.showSplash("Tesmola Ardemo Software\r\nx@y.z\r\n2003", "fondus.bmp", row.sound,
                          row.seconds);
        const WindowRecord& r = record(++id);
        EXPECT_EQ(r.bitmap, (platform::PixelSize{400, 300}));
        EXPECT_EQ(r.layout.backgroundBitmap, (folder.path() / "fondus.bmp").string());
        // 400 * 4 / 6 rounds to 267 and 300 * 8 / 13 to 185; the 300 by 200 picture of the info
        // test gives 200 and 123 in the same way.
        EXPECT_EQ(r.layout.width, 267);
        EXPECT_EQ(r.layout.height, 185);
        EXPECT_EQ(r.shownMs, start);
        const std::int64_t fadeOut = start + 1000 * row.seconds;
        EXPECT_EQ(r.opacity, join({{start, 255}}, steps(fadeOut, 255, -10, 26)))
            << "opaque from the start, then 255, 245, ..., 5; never 0";
        // The last step comes at fadeOut + 1250 and the window goes one interval later: 4250 and
        // 4300 after the start for the 3-second row.
        EXPECT_EQ(r.destroyedMs, fadeOut + 1300);
        EXPECT_EQ(now(), r.destroyedMs) << "returns when the window is gone";
        const auto& played = fake.sounds().played();
        if (*row.sound == '\0') {
            EXPECT_EQ(played.size(), soundsBefore) << "no sound at all for \"\"";
        } else {
            ASSERT_EQ(played.size(), soundsBefore + 1);
            EXPECT_EQ(played.back().name, row.sound);
            EXPECT_EQ(played.back().flags, platform::sound::async);
            EXPECT_EQ(played.back().atMs, start);
        }
    }
}

TEST_F(FadingWindows, SplashShowsItsLinesInBoldArialFromTheStart) {
    std::string seenText;
    platform::Font seenFont;
    eachTurn = [&] {
        // The first text that is not empty is kept with its font; the window is gone by the time
        // showSplash returns, so both are copied here.
        if (auto* window = fake.topWindow(); window && seenText.empty()) {
            seenText = window->text(splashTextLabel);
            seenFont = window->font(splashTextLabel);
        }
    };
    splash.showSplash("Tesmola Ardemo Software\r\nx@y.z\r\n2003", "fondus.bmp", "", 1);
    EXPECT_EQ(seenText, "Tesmola Ardemo Software\r\nx@y.z\r\n2003");
    EXPECT_EQ(seenFont, splashFont());
}

TEST_F(FadingWindows, MissingPictureGivesAWindowWithoutClientAreaThatStillSoundsWaitsAndFades) {
    const std::int64_t start = now();
    splash.showSplash("t", "fondo2.bmp", "Stopwatch.wav", 2);
    const WindowRecord& r = record(1);
    EXPECT_EQ(r.bitmap, std::nullopt);
    EXPECT_EQ(r.layout.width, 0);
    EXPECT_EQ(r.layout.height, 0);
    EXPECT_EQ(r.layout.controls[0].y, -32);
    EXPECT_EQ(fake.sounds().played().size(), 1u);
    EXPECT_EQ(r.destroyedMs, start + 3300);
}

TEST_F(FadingWindows, InfoFadesInFromTheFirstPaintShowsItsTextAfterwardsAndFadesOutAfterTen) {
    folder.write("info.txt", "A\r\nB\r\n");
    // Starts as a text the window would not show, so that the check for "" fails if no turn falls
    // at 1000.
    std::string textDuringFadeIn = "unseen";
    std::string textAfter;
    std::string timeAfter;
    eachTurn = [&] {
        auto* window = fake.topWindow();
        if (window == nullptr) {
            return;
        }
        // Fixed moments, as the clock starts at 0 in this test: 1000 is within the fade-in, whose
        // last step is at 1250, and 1300 is one interval after that step.
        if (now() == 1000) {
            textDuringFadeIn = window->text(infoTextLabel);
        }
        if (now() == 1300) {
            textAfter = window->text(infoTextLabel);
            timeAfter = window->text(infoTimeLabel);
        }
    };
    splash.showInfoWindow("info.txt", "info.bmp", "gallo", 10);
    const WindowRecord& r = record(1);
    EXPECT_EQ(r.layout.width, 200);
    EXPECT_EQ(r.layout.height, 123);
    // The ten seconds count from the opening, not from the end of the fade-in: the fade-out starts
    // at 10,000 and not at 11,300.
    EXPECT_EQ(r.opacity, join(join({{0, 0}}, steps(0, 0, 10, 26)), steps(10'000, 255, -10, 26)))
        << "0 when made, then 0, 10, ..., 250 and, after ten seconds, 255, 245, ..., 5";
    EXPECT_EQ(r.destroyedMs, 11'300);
    EXPECT_EQ(textDuringFadeIn, "") << "the picture fades in alone";
    EXPECT_EQ(textAfter, "\r\nA\r\nB");
    EXPECT_EQ(timeAfter, " 10 s");
    ASSERT_EQ(fake.sounds().played().size(), 1u);
    EXPECT_EQ(fake.sounds().played()[0].name, "gallo");
}

TEST_F(FadingWindows, InfoTextEndsWithTheLinesAddedToIt) {
    // Where the live results are: after the file's text, and within what the window shows
    // however long the file is.
    const std::string tail = "\r\n\r\nRisultati in rete: http://192.168.1.20:8765/\r\n";
    splash.setInfoTextTail(tail);
    std::string manyLines;
    for (int line = 0; line < 40; ++line) {
        manyLines += "riga " + std::to_string(line) + "\r\n";
    }
    for (const std::string& file :
         {std::string("A\r\nB\r\n"), std::string(100'000, 'x'), manyLines}) {
        SCOPED_TRACE(file.size());
        folder.write("info.txt", file);
        std::string text;
        eachTurn = [&] {
            if (auto* window = fake.topWindow();
                window != nullptr && !window->text(infoTextLabel).empty()) {
                text = window->text(infoTextLabel);
            }
        };
        splash.showInfoWindow("info.txt", "info.bmp", "", 10);
        // Stops here when the text is too short, as the unsigned subtraction below would wrap
        // round.
        ASSERT_GT(text.size(), tail.size());
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
        EXPECT_LE(text.size(), infoTextBytesFor(platform::PixelSize{300, 200}));
        // The 200-pixel picture shows 13 rows of the label: the tail's three among them.
        std::size_t rows = 0;
        // Rows are counted by line ends: the short file gives 5, two before B and three in the
        // tail.
        for (std::size_t at = text.find("\r\n"); at != std::string::npos;
             at = text.find("\r\n", at + 2)) {
            ++rows;
        }
        EXPECT_LE(rows, 13U);
        if (file.size() < 10) {
            EXPECT_EQ(text, "\r\nA\r\nB" + tail);
        }
    }
}

TEST_F(FadingWindows, ClickShortensTheStayToAHundredMillisecondsButNeverCutsAFade) {
    // `fadeOut` is relative to the opening. A click in the stay gives its own time + 100; the one
    // at 500 waits for the fade-in to end at 1300 and gives 1400; the one at 2500 falls in the
    // fade-out begun at 2100 and moves nothing.
    struct Row {
        const char* what;
        std::vector<std::int64_t> clicks;
        std::int64_t fadeOut;
    } rows[] = {
        {"a click 2 s after showing", {2000}, 2100},
        {"a click during the fade-in counts once it is over", {500}, 1400},
        {"the latest of two clicks counts", {2000, 2050}, 2150},
        {"a click during the fade-out changes nothing", {2000, 2500}, 2100},
        {"no click: the full ten seconds", {}, 10'000},
    };
    platform::WindowId id = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::int64_t start = now();
        for (std::int64_t click : row.clicks) {
            // Queued before the window opens, since the call below blocks until it is gone;
            // `start` is added as the clock runs on from row to row.
            fake.at(start + click, FakeInput::windowClick());
        }
        splash.showInfoWindow("none.txt", "info.bmp", "", 10);
        const WindowRecord& r = record(++id);
        ASSERT_EQ(r.opacity.size(), 1u + 26 + 26);
        // Index 0 is the opacity at creation, 1 to 26 the fade-in and 27 to 52 the fade-out; the
        // size check above keeps these indexes in range.
        EXPECT_EQ(r.opacity[1 + 25], (Step{start + 1250, 250}));
        EXPECT_EQ(r.opacity[1 + 26], (Step{start + row.fadeOut, 255}));
        EXPECT_EQ(r.opacity.back(), (Step{start + row.fadeOut + 1250, 5}));
        EXPECT_EQ(r.destroyedMs, start + row.fadeOut + 1300);
    }
}

TEST_F(FadingWindows, WaitingGoesOnWithTheMainLoopsWorkEveryTurnDuringTheFades) {
    std::vector<std::int64_t> turns;
    eachTurn = [&] { turns.push_back(now()); };
    turnWorkEveryMs = 10;  // as running lanes at a screen's refresh
    splash.showInfoWindow("none.txt", "info.bmp", "", 3);
    ASSERT_FALSE(turns.empty());
    std::int64_t longestGap = 0;
    for (std::size_t i = 1; i < turns.size(); ++i) {
        longestGap = std::max(longestGap, turns[i] - turns[i - 1]);
    }
    // Fade steps are 50 ms apart, so a wait that slept from one step to the next would show here
    // as a gap above 10.
    EXPECT_LE(longestGap, turnWorkEveryMs) << "no fade step holds the thread";
    EXPECT_EQ(turns.front(), 0);
    // 3000 ms of stay and 1300 of fade-out: the loop's work goes on up to the moment the window is
    // destroyed.
    EXPECT_EQ(turns.back(), 4300);
}

}  // namespace
}  // namespace zanto::testing
