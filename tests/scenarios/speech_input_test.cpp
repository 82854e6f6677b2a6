#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "beam_course.h"
#include "fake_timer.h"
#include "text_search.h"

namespace zanto::testing {
namespace {

using platform::fake::FakeInput;

// Each command of speech returns 800 ms after its request: spoken for 750 ms, heard at the
// next of the voice's 100 ms polls.
constexpr int speakingMs = 750;
constexpr std::int64_t spokenMs = 800;

// Where the input is made: while the timer speaks, or holds the thread between its commands.
struct Speech {
    const char* what;
    // Sets the race up; returns when, from the timer's origin, the input is made.
    std::function<std::int64_t(FakeTimer&)> prepare;
    // When the thread is free again, known once it has been.
    std::function<std::int64_t(FakeTimer&)> end;
    // The input is made during start-up, before the main window shows.
    bool duringStartUp = false;
};

std::int64_t spokenStartEnd(FakeTimer& t, std::int64_t pressed) {
    const auto& pauses = t.app.spokenStart().lastPausesMs();
    return pressed + spokenMs + pauses[0] + spokenMs + pauses[1];
}

const Speech speeches[] = {
    {"T's announcement of the first finisher",
     [](FakeTimer& t) {
         t.key(0, 'v');
         t.key(1000, 's');
         t.key(2000, 't');
         return std::int64_t{2300};
     },
     [](FakeTimer&) { return 2000 + spokenMs; }},
    {"X's announcement of the false start",
     [](FakeTimer& t) {
         t.key(0, 'v');
         t.key(2000, 'x');
         return std::int64_t{2300};
     },
     [](FakeTimer&) { return 2000 + spokenMs; }},
    {"the spoken start's first command",
     [](FakeTimer& t) {
         t.click(2000, control::spokenStartButton);
         return std::int64_t{2300};
     },
     [](FakeTimer& t) { return spokenStartEnd(t, 2000); }},
    {"the pause after the spoken start's first command",
     [](FakeTimer& t) {
         t.click(2000, control::spokenStartButton);
         return 2000 + spokenMs + 300;
     },
     [](FakeTimer& t) { return spokenStartEnd(t, 2000); }},
    {"the spoken start's second command",
     [](FakeTimer& t) {
         t.click(2000, control::spokenStartButton);
         // The first pause is 2.0 to 2.5 s: past it, the second command is being spoken.
         return 2000 + spokenMs + 2500 + 300;
     },
     [](FakeTimer& t) { return spokenStartEnd(t, 2000); }},
    {"the greeting (made before the main window shows)",
     // Made 300 ms into the greeting, which begins at the backend's 0, before the origin.
     [](FakeTimer& t) { return 300 - t.originMs(); }, [](FakeTimer&) { return std::int64_t{0}; },
     true},
};

// What an input does, and how to tell that it has been done.
struct Input {
    char key;
    // Seen in the program once the input has been acted on; `before` is the log then.
    std::function<bool(FakeTimer&, const std::string& before, std::size_t spokenBefore)> done;
    // Whether the race is timed from this input.
    bool restartsTiming;
};

// A time was announced since (not a command of the spoken start).
bool announced(FakeTimer& t, const std::string&, std::size_t spokenBefore) {
    const auto spoken = t.fake.speechEngine().spoken();
    return spoken.size() > spokenBefore && spoken.back().find('.') != std::string::npos;
}

const Input inputs[] = {
    {'v',
     [](FakeTimer& t, const std::string& before, std::size_t) {
         return countOf(t.logText(), "START>") > countOf(before, "START>");
     },
     true},
    {'s',
     [](FakeTimer& t, const std::string& before, std::size_t) {
         return countOf(t.logText(), "STOP") > countOf(before, "STOP");
     },
     false},
    {'t', announced, true},
    {'x', announced, true},
    {'f',
     [](FakeTimer& t, const std::string&, std::size_t) {
         return !t.app.mainWindow().exists() ||
                t.mainFakeWindow().readOnly(control::logBox);  // sealed for the end
     },
     false},
};

// Every input made while the timer speaks, or pauses between its commands, is acted on the
// moment the thread is free again, with nothing else pressed after it, and is timed at its
// own moment.
TEST(SpeechInput, EachInputIsActedOnWhenTheSpeechEndsAndTimedWhenItWasMade) {
    for (const Speech& speech : speeches) {
        for (const Input& input : inputs) {
            SCOPED_TRACE(std::string(speech.what) + ", key " + input.key);
            FakeTimer t;
            t.fake.speechEngine().setSpeakingMs(speakingMs);
            if (speech.duringStartUp) {
                t.fake.at(300, FakeInput::keyDown(input.key));
                t.fake.at(380, FakeInput::keyUp(input.key));
            }
            t.startUp();
            const std::int64_t madeAt = speech.prepare(t);
            if (!speech.duringStartUp) {
                t.at(madeAt, FakeInput::keyDown(input.key));
                t.at(madeAt + 80, FakeInput::keyUp(input.key));
            }

            // What the program showed just before the input, and the moment it was acted on.
            std::string before;
            std::size_t spokenBefore = 0;
            std::int64_t actedAt = -1;
            bool beforeTaken = false;
            auto look = [&] {
                if (!beforeTaken && t.nowMs() < madeAt) {
                    before = t.logText();
                    spokenBefore = t.fake.speechEngine().spoken().size();
                    return;
                }
                beforeTaken = true;
                if (actedAt < 0 && t.nowMs() >= madeAt && input.done(t, before, spokenBefore)) {
                    actedAt = t.nowMs();
                }
            };
            if (madeAt < 0) {  // made before the main window: nothing was there before it
                beforeTaken = true;
            }
            t.fake.watch(look);
            t.fake.speechEngine().onSpeak([&](const std::string&) { look(); });
            t.runUntil(20000);

            if (actedAt < 0) {
                ADD_FAILURE() << "never acted on; the log:\n" << t.logText();
                continue;
            }
            EXPECT_EQ(actedAt, speech.end(t)) << "acted on when the thread was free again";
            if (input.restartsTiming) {
                const double made = 10 * 3600 + 25 * 60 + (t.originMs() + madeAt) / 1000.0;
                if (input.key == 'v' || t.app.raceState().lastStopped == -1) {
                    EXPECT_NEAR(t.app.raceState().raceStart, made, 1e-6) << "timed at its input";
                }
            }
        }
    }
}

// Several inputs made during one announcement come in their order, each timed at its own
// moment.
TEST(SpeechInput, InputsMadeDuringOneAnnouncementComeInTheirOrder) {
    FakeTimer t;
    t.fake.speechEngine().setSpeakingMs(2000);  // " 1.00" is spoken from 2.0 s to 4.1 s
    t.startUp();
    t.key(0, 'v');
    t.key(1000, 's');
    t.key(2000, 't');
    t.key(2300, 'v');
    t.key(2530, 's');
    t.key(2900, 's');
    t.key(3400, 'x');  // spoken after the speech: its own announcement, timed at 3.4 s
    ASSERT_TRUE(t.runUntil(4100));
    EXPECT_EQ(stopTimesInHundredths(t.logText()), (std::vector<int>{100, 23, 60})) << t.logText();
    EXPECT_EQ(countOf(t.logText(), "START>"), 2);
    ASSERT_TRUE(t.runUntil(8000));
    EXPECT_EQ(t.fake.speechEngine().spoken(),
              (std::vector<std::string>{"zanto 4", " 1.00", " 0.23"}));
    EXPECT_NEAR(t.app.raceState().raceStart, 10 * 3600 + 25 * 60 + (t.originMs() + 3400) / 1000.0,
                1e-6);
}

}  // namespace
}  // namespace zanto::testing
