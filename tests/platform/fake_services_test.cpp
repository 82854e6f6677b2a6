/*
 * Drives FakeSpeech and FakeSound on a FakeClock, so that durations are checked to the millisecond
 * without real waiting. A speech object comes out of create, its members are looked up by name and
 * then invoked by id, and the fake keeps each step in calls() and the texts in spoken(). FakeSound
 * keeps the name and start time of the sounds it starts. The clock is made first because both
 * fakes work on it.
 */
#include "platform/fake/fake_services.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/fake/fake_clock.h"

namespace zanto::platform::fake {
namespace {

// What a caller of the speech engine does: create, register, speak, ask until it has finished.
TEST(FakeSpeech, SpeaksForItsSetTimeAndRecordsEveryStep) {
    FakeClock clock;
    FakeSpeech speech(clock);
    speech.setSpeakingMs(250);
    {
        // The engine lives in this block so that its end is noted as "release", the last call,
        // before the records are read.
        std::unique_ptr<SpeechObject> engine;
        ASSERT_EQ(speech.create("Speech.VoiceText.1", engine), resultOk);
        int speak = 0;
        int speaking = 0;
        ASSERT_EQ(engine->lookUp("SPEAK", speak), resultOk);
        ASSERT_EQ(engine->lookUp("ISSPEAKING", speaking), resultOk);
        const std::array<AutomationValue, 2> arguments{std::string("12.34"), 4.0};
        ASSERT_EQ(engine->invoke(speak, InvokeKind::Method, arguments, nullptr), resultOk);
        int polls = 0;
        AutomationValue busy = 1.0;
        // busy starts at 1.0 so that the loop is entered. Speech lasts 250 ms and the clock moves
        // 100 ms a round: at 100 and 200 it still speaks, at 300 it has finished, which makes
        // three polls.
        while (std::get<double>(busy) != 0) {
            clock.sleepMs(100);
            ++polls;
            ASSERT_EQ(engine->invoke(speaking, InvokeKind::PropertyGet, {}, &busy), resultOk);
        }
        EXPECT_EQ(polls, 3);
        int unknown = 0;
        EXPECT_EQ(engine->lookUp("SING", unknown), resultUnknownName);
    }
    EXPECT_EQ(speech.spoken(), std::vector<std::string>{"12.34"});
    EXPECT_EQ(speech.calls().front(), "create Speech.VoiceText.1");
    EXPECT_EQ(speech.calls().back(), "release");
}

TEST(FakeSpeech, MissingEngineAndFailingSpeakGiveTheirCodes) {
    FakeClock clock;
    FakeSpeech speech(clock);
    speech.setInstalled(false);
    std::unique_ptr<SpeechObject> engine;
    EXPECT_EQ(speech.create("Speech.VoiceText.1", engine), resultClassNotRegistered);
    // A failed create leaves the pointer null, so a caller must look at the code before using it.
    EXPECT_EQ(engine, nullptr);

    speech.setInstalled(true);
    speech.setSpeakResult(static_cast<ResultCode>(0x80004005));
    ASSERT_EQ(speech.create("Speech.VoiceText.1", engine), resultOk);
    int speak = 0;
    ASSERT_EQ(engine->lookUp("SPEAK", speak), resultOk);
    const std::array<AutomationValue, 2> arguments{std::string("pronti"), 4.0};
    // Only speaking fails: create and lookUp still succeed, and invoke hands back the set code
    // unchanged.
    EXPECT_EQ(engine->invoke(speak, InvokeKind::Method, arguments, nullptr),
              static_cast<ResultCode>(0x80004005));
    EXPECT_EQ(speech.describe(static_cast<ResultCode>(0x80004005)),
              "Errore non specificato: sintesi vocale non riuscita.");
}

// The fake's members are those of the program's engines: names are found in any case, and an id
// that names no member is refused instead of read past the table.
TEST(FakeSpeech, MembersAreFoundInAnyCase) {
    FakeClock clock;
    FakeSpeech speech(clock);
    std::unique_ptr<SpeechObject> engine;
    ASSERT_EQ(speech.create("Speech.VoiceText.1", engine), resultOk);
    int upper = 0;
    int lower = 0;
    ASSERT_EQ(engine->lookUp("ISSPEAKING", upper), resultOk);
    ASSERT_EQ(engine->lookUp("isSpeaking", lower), resultOk);
    EXPECT_EQ(lower, upper);
}

TEST(FakeSpeech, AnIdThatNamesNoMemberIsRefused) {
    FakeClock clock;
    FakeSpeech speech(clock);
    std::unique_ptr<SpeechObject> engine;
    ASSERT_EQ(speech.create("Speech.VoiceText.1", engine), resultOk);
    // 0 and 4 lie just outside the member ids, which run from 1 to 3. The others are far off on
    // both sides.
    for (int id : {0, 4, -1, 1000000}) {
        SCOPED_TRACE(id);
        AutomationValue result;
        EXPECT_EQ(engine->invoke(id, InvokeKind::PropertyGet, {}, &result), resultMemberNotFound);
        // A refused call leaves the caller's result as it was.
        EXPECT_EQ(result, AutomationValue{});
    }
    // Calls are noted even when refused, with the bare id since there is no name to give.
    EXPECT_EQ(speech.calls().back(), "invoke #1000000");
}

TEST(FakeSound, SynchronousSoundsHoldTheClock) {
    FakeClock clock;
    FakeSound sound(clock);
    sound.setDefaultDurationMs(400);
    // A synchronous sound moves the clock by its own length before play returns, so the next one
    // starts at 400. The asynchronous one returns at once and leaves the clock there.
    sound.play("whop", sound::sync);
    sound.play("falsa", sound::async);
    ASSERT_EQ(sound.played().size(), 2u);
    EXPECT_EQ(sound.played()[0].atMs, 0);
    EXPECT_EQ(sound.played()[1].atMs, 400);
    EXPECT_EQ(clock.monotonicMs(), 400);
}

// A cue of 80 ms started at 0 is still sounding at 79, so the second play is dropped, and is over
// at exactly 80, so the third starts. The flag protects only the same cue: falsa starts at 80 too
// and ends whop early. That makes three sounds from four requests.
TEST(FakeSound, NoRestartLeavesTheSameCueSounding) {
    FakeClock clock;
    FakeSound sound(clock);
    sound.setDurationMs("whop", 80);
    constexpr auto whileSounding = sound::async | sound::noRestart;
    sound.play("whop", whileSounding);
    clock.advanceMs(79);
    sound.play("whop", whileSounding);  // still sounding: nothing starts
    EXPECT_EQ(sound.sounding(), "whop");
    clock.advanceMs(1);
    EXPECT_EQ(sound.sounding(), "");
    sound.play("whop", whileSounding);
    sound.play("falsa", whileSounding);  // another cue cuts it off
    ASSERT_EQ(sound.played().size(), 3u);
    EXPECT_EQ(sound.played()[1].atMs, 80);
    EXPECT_EQ(sound.played()[2].name, "falsa");
}

}  // namespace
}  // namespace zanto::platform::fake
