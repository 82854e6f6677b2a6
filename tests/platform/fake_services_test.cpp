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
    EXPECT_EQ(engine, nullptr);

    speech.setInstalled(true);
    speech.setSpeakResult(static_cast<ResultCode>(0x80004005));
    ASSERT_EQ(speech.create("Speech.VoiceText.1", engine), resultOk);
    int speak = 0;
    ASSERT_EQ(engine->lookUp("SPEAK", speak), resultOk);
    EXPECT_EQ(engine->invoke(speak, InvokeKind::Method, {}, nullptr),
              static_cast<ResultCode>(0x80004005));
    EXPECT_EQ(speech.describe(static_cast<ResultCode>(0x80004005)), "Error 0x80004005");
}

TEST(FakeSound, SynchronousSoundsHoldTheClock) {
    FakeClock clock;
    FakeSound sound(clock);
    sound.setDefaultDurationMs(400);
    sound.play("whop", sound::sync);
    sound.play("falsa", sound::async);
    ASSERT_EQ(sound.played().size(), 2u);
    EXPECT_EQ(sound.played()[0].atMs, 0);
    EXPECT_EQ(sound.played()[1].atMs, 400);
    EXPECT_EQ(clock.monotonicMs(), 400);
}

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
