#include "platform/desktop/espeak_speech.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio_test_support.h"
#include "platform/speech_members.h"

namespace zanto::platform::desktop {
namespace {

using testing::secondsSince;

TEST(EspeakSpeech, ItalianVoiceSpeaksTheCommandsForAPlausibleTime) {
    AudioDevice device;
    EspeakSpeech speech(device);
    ASSERT_TRUE(speech.available());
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
    VoiceSpeechEngines engines(speech);
    std::unique_ptr<SpeechObject> engine;
    ASSERT_EQ(engines.create("Speech.VoiceText.1", engine), resultOk);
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

TEST(EspeakSpeech, AMissingVoiceIsNoEngineAndLeavesTheWorkingOneAlone) {
    AudioDevice device;
    EspeakSpeech speech(device);
    VoiceSpeechEngines engines(speech);
    std::unique_ptr<SpeechObject> engine;
    ASSERT_EQ(engines.create("Speech.VoiceText.1", engine), resultOk);

    EspeakSpeech noVoice(device, "no-such-voice");
    VoiceSpeechEngines noEngines(noVoice);
    std::unique_ptr<SpeechObject> none;
    EXPECT_FALSE(noVoice.available());
    EXPECT_EQ(noEngines.create("Speech.VoiceText.1", none), resultClassNotRegistered);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(noVoice.speakAsync("pronti"), resultFailed);
    // The working engine is not disturbed by the failed one.
    EXPECT_EQ(engines.create("Speech.VoiceText.1", engine), resultOk);
    std::vector<std::int16_t> samples;
    EXPECT_TRUE(speech.synthesise("pronti", samples));
}

// The object released mid-speech silences the voice: nothing of it sounds on afterwards.
TEST(EspeakSpeech, ReleasedMidSpeechItFallsSilent) {
    AudioDevice device;
    EspeakSpeech speech(device);
    VoiceSpeechEngines engines(speech);
    {
        std::unique_ptr<SpeechObject> engine;
        ASSERT_EQ(engines.create("Speech.VoiceText.1", engine), resultOk);
        int speakId = 0;
        ASSERT_EQ(engine->lookUp("speak", speakId), resultOk);
        const AutomationValue request[] = {std::string("ai vostri posti"), 4.0};
        ASSERT_EQ(engine->invoke(speakId, InvokeKind::Method, request, nullptr), resultOk);
        EXPECT_TRUE(speech.isSpeaking());
    }
    EXPECT_FALSE(speech.isSpeaking());
}

}  // namespace
}  // namespace zanto::platform::desktop
