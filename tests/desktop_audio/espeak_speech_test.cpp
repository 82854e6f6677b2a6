#include "platform/desktop/espeak_speech.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "audio_test_support.h"
#include "platform/desktop/decimal_comma.h"
#include "platform/speech_members.h"

namespace zanto::platform::desktop {
namespace {

using testing::OutputClock;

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

// The times the timer announces are read as Italians read them: «otto virgola quarantasette».
TEST(EspeakSpeech, DecimalPointOfANumberIsSpokenAsTheItalianComma) {
    struct Case {
        const char* said;
        const char* spoken;  // what espeak-ng is given
    } cases[] = {
        {"8.47", "8,47"},
        {" 12.34", " 12,34"},
        {"123.05", "123,05"},
        {"0.5 e 1.25", "0,5 e 1,25"},
        {"fine.", "fine."},      // a full stop stays one
        {"3. giro", "3. giro"},  // no digit after the point
        {".5", ".5"},            // no digit before it
        {"1:02.34", "1:02,34"},
        {"1,5", "1,5"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        EXPECT_EQ(withDecimalCommas(c.said), c.spoken);
    }

    // What the engine speaks for a time is espeak-ng's own reading of the number with a comma.
    // espeak-ng's output differs by a few samples from one call to the next (0.1 % at most);
    // «punto» instead of «virgola» is a tenth shorter.
    AudioDevice device;
    EspeakSpeech speech(device);
    for (const auto& [said, withComma] : {std::pair{"8.47", "8,47"}, {" 12.34", " 12,34"}}) {
        SCOPED_TRACE(said);
        std::vector<std::int16_t> spoken, reference;
        ASSERT_TRUE(speech.synthesise(said, spoken));
        ASSERT_TRUE(speech.synthesise(withComma, reference));
        ASSERT_FALSE(reference.empty());
        const auto difference = std::abs(static_cast<std::int64_t>(spoken.size()) -
                                         static_cast<std::int64_t>(reference.size()));
        EXPECT_LT(difference, static_cast<std::int64_t>(reference.size() / 100))
            << spoken.size() << " samples spoken, " << reference.size() << " with the comma";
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

    ASSERT_TRUE(device.open());
    const OutputClock output(AudioDevice::speechChannel);
    const std::int64_t start = output.frames();
    const AutomationValue request[] = {std::string("ai vostri posti"), 4.0};
    ASSERT_EQ(engine->invoke(speakId, InvokeKind::Method, request, nullptr), resultOk);
    AutomationValue speaking;
    ASSERT_EQ(engine->invoke(speakingId, InvokeKind::PropertyGet, {}, &speaking), resultOk);
    EXPECT_EQ(speaking, AutomationValue(1.0));
    // Asked again after every buffer the output plays, until it reads zero; the words end
    // after `words` frames of the output.
    const auto words = static_cast<std::int64_t>(length * output.framesIn(1000));
    std::int64_t askedAt = start;
    while (std::get<double>(speaking) != 0 && askedAt < start + 2 * words) {
        output.waitUntil(output.frames() + 1);
        askedAt = output.frames();
        ASSERT_EQ(engine->invoke(speakingId, InvokeKind::PropertyGet, {}, &speaking), resultOk);
    }
    EXPECT_EQ(speaking, AutomationValue(0.0)) << "still speaking long after the words ended";
    const std::int64_t heard = output.silentAfter(start) - start;
    EXPECT_GE(heard, words - output.bufferFrames()) << "the words were cut short";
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
