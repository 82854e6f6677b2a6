#include "platform/desktop/espeak_speech.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio_test_support.h"

namespace zanto::platform::desktop {
namespace {

using testing::secondsSince;

TEST(EspeakSpeech, ItalianVoiceSpeaksTheCommandsForAPlausibleTime) {
    AudioDevice device;
    EspeakSpeech speech(device);
    std::unique_ptr<SpeechObject> engine;
    ASSERT_EQ(speech.create("Speech.VoiceText.1", engine), resultOk);
    struct Case {
        const char* text;
        double minSeconds;
        double maxSeconds;
    } cases[] = {{"ai vostri posti", 0.6, 2.5}, {"pronti", 0.3, 1.5}, {" 12.34", 0.8, 3.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::int16_t> samples;
        ASSERT_TRUE(speech.synthesise(c.text, samples));
        const double seconds = static_cast<double>(samples.size()) / speech.sampleRate();
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        int loud = 0;
        for (std::int16_t s : samples) {
            loud += std::abs(s) > 1000;
        }
        EXPECT_GT(loud, static_cast<int>(samples.size() / 20)) << "speech, not silence";
    }
}

TEST(EspeakSpeech, IsSpeakingReadsOneWhileTheWordsPlayThenFallsToZero) {
    AudioDevice device;
    EspeakSpeech speech(device);
    std::unique_ptr<SpeechObject> engine;
    ASSERT_EQ(speech.create("Speech.VoiceText.1", engine), resultOk);
    std::vector<std::int16_t> samples;
    ASSERT_TRUE(speech.synthesise("ai vostri posti", samples));
    const double length = static_cast<double>(samples.size()) / speech.sampleRate();

    int registerId = 0, speakId = 0, speakingId = 0;
    ASSERT_EQ(engine->lookUp("REGISTER", registerId), resultOk);
    ASSERT_EQ(engine->lookUp("SPEAK", speakId), resultOk);
    ASSERT_EQ(engine->lookUp("ISSPEAKING", speakingId), resultOk);
    const AutomationValue registration[] = {std::string(), std::string("Test ZK App")};
    EXPECT_EQ(engine->invoke(registerId, InvokeKind::Method, registration, nullptr), resultOk);

    const auto start = std::chrono::steady_clock::now();
    const AutomationValue request[] = {std::string("ai vostri posti"), 4.0};
    ASSERT_EQ(engine->invoke(speakId, InvokeKind::Method, request, nullptr), resultOk);
    AutomationValue speaking;
    ASSERT_EQ(engine->invoke(speakingId, InvokeKind::PropertyGet, {}, &speaking), resultOk);
    EXPECT_EQ(speaking, AutomationValue(1.0));
    while (std::get<double>(speaking) != 0 && secondsSince(start) < length + 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(engine->invoke(speakingId, InvokeKind::PropertyGet, {}, &speaking), resultOk);
    }
    const double took = secondsSince(start);
    EXPECT_EQ(speaking, AutomationValue(0.0));
    // SDL's dummy output paces whole milliseconds and plays up to about 15 % fast.
    EXPECT_GE(took, length * 0.75);
    EXPECT_LE(took, length + 1.0);
}

TEST(EspeakSpeech, UnknownMembersAndMissingVoiceFailAsTheTimerExpects) {
    AudioDevice device;
    EspeakSpeech speech(device);
    std::unique_ptr<SpeechObject> engine;
    EXPECT_EQ(speech.create("Other.Engine.1", engine), resultClassNotRegistered);
    EXPECT_EQ(engine, nullptr);
    ASSERT_EQ(speech.create("Speech.VoiceText.1", engine), resultOk);
    int id = 0;
    EXPECT_EQ(engine->lookUp("SHOUT", id), resultUnknownName);
    ASSERT_EQ(engine->lookUp("speak", id), resultOk) << "names are found whatever their case";
    const AutomationValue notText[] = {4.0, 4.0};
    const ResultCode mismatch = engine->invoke(id, InvokeKind::Method, notText, nullptr);
    EXPECT_NE(mismatch, resultOk);
    EXPECT_NE(speech.describe(mismatch).find("Tipo"), std::string::npos);

    EspeakSpeech noVoice(device, "no-such-voice");
    std::unique_ptr<SpeechObject> none;
    EXPECT_EQ(noVoice.create("Speech.VoiceText.1", none), resultClassNotRegistered);
    EXPECT_EQ(none, nullptr);
    // The working engine is not disturbed by the failed one.
    EXPECT_EQ(speech.create("Speech.VoiceText.1", engine), resultOk);
    std::vector<std::int16_t> samples;
    EXPECT_TRUE(speech.synthesise("pronti", samples));
    for (ResultCode code : {resultOk, resultClassNotRegistered, resultUnknownName,
                            static_cast<ResultCode>(0x80004005), static_cast<ResultCode>(0x1234)}) {
        EXPECT_FALSE(speech.describe(code).empty()) << code;
    }
}

}  // namespace
}  // namespace zanto::platform::desktop
