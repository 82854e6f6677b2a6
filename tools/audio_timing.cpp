// Measures when the timer's sounds reach the audio output: the pistol shot against the moment
// the race is timed from, and speech from the request to its first sample. Run it in a folder
// holding the cues (run/ or assets/); SDL_AUDIODRIVER=dummy works without a sound card.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "output_watch.h"
#include "platform/desktop/audio_device.h"
#include "platform/desktop/espeak_speech.h"
#include "platform/desktop/sdl_sound.h"
#include "platform/speech_members.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace zanto::platform;
using namespace zanto::platform::desktop;

// Waits until the watch is no longer armed, for at most three seconds, and gives the first
// sample's time relative to fromUs. The caller must arm the watch before asking for the sound. The
// result is negative if the sample came before fromUs.
double waitFirstSampleMs(std::int64_t fromUs) {
    const auto until = Clock::now() + std::chrono::seconds(3);
    while (zanto::tools::armed() && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return static_cast<double>(zanto::tools::firstSampleUs() - fromUs) / 1e3;
}

// Sorts its own copy, so the caller's order is kept. There must be at least one value, as front()
// and back() need one. For an even count the median is the upper of the middle two: with 20 runs,
// the eleventh.
void summary(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s min %7.2f  median %7.2f  max %7.2f ms (%zu runs)\n", what, ms.front(),
                ms[ms.size() / 2], ms.back(), ms.size());
}

}  // namespace

int main() {
    AudioDevice device;
    std::printf("audio driver: %s, %d frames per buffer (%.1f ms)\n", device.driver().c_str(),
                AudioDevice::bufferFrames, AudioDevice::bufferFrames * 1000.0 / 44100);
    zanto::tools::watchOutput();

    SdlSound sound(device, std::filesystem::current_path());
    std::vector<double> shot;
    for (int run = 0; run < 20; ++run) {
        // Armed before the request, because the first sample may be mixed before play() returns.
        zanto::tools::arm();
        sound.play("pistola3.wav", sound::async);
        // startRace reads the clock right after the request: that is the race's zero.
        const std::int64_t raceZero = zanto::tools::steadyUs();
        shot.push_back(waitFirstSampleMs(raceZero));
        // The pause grows from 37 to 94 ms over the runs, so the requests do not keep falling at
        // the same point of the output's buffer cycle.
        std::this_thread::sleep_for(std::chrono::milliseconds(37 + run * 3));
    }
    sound.play("whop", sound::async);
    summary("pistol: first sample mixed after race zero", shot);

    EspeakSpeech speech(device);
    VoiceSpeechEngines engines(speech);
    for (const char* text : {"zanto 4", "ai vostri posti", "pronti", " 12.34"}) {
        std::vector<double> first, synth, heard;
        double spoken = 0;
        for (int run = 0; run < 5; ++run) {
            // Taken before the engine is made, so all three times include its creation, the name
            // look-ups and the registration, not just the speaking.
            const std::int64_t start = zanto::tools::steadyUs();
            zanto::tools::arm();
            std::unique_ptr<SpeechObject> engine;
            engines.create("Speech.VoiceText.1", engine);
            int registerId = 0, speakId = 0, speakingId = 0;
            engine->lookUp("REGISTER", registerId);
            engine->lookUp("SPEAK", speakId);
            engine->lookUp("ISSPEAKING", speakingId);
            const AutomationValue registration[] = {std::string(), std::string("Test ZK App")};
            engine->invoke(registerId, InvokeKind::Method, registration, nullptr);
            const AutomationValue request[] = {std::string(text), 4.0};
            engine->invoke(speakId, InvokeKind::Method, request, nullptr);
            // This is the moment at which the Speak call returned; waiting for the first sample
            // comes after it and does not add to it.
            synth.push_back(static_cast<double>(zanto::tools::steadyUs() - start) / 1e3);
            first.push_back(waitFirstSampleMs(start));
            // Starting from 1 makes the loop ask at least once. It asks about every millisecond,
            // so the end is seen up to roughly that much late.
            AutomationValue speaking = 1.0;
            while (std::get<double>(speaking) != 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                engine->invoke(speakingId, InvokeKind::PropertyGet, {}, &speaking);
            }
            heard.push_back(static_cast<double>(zanto::tools::steadyUs() - start) / 1e3);
            // The text is synthesised once more, after the times are taken, only to count its
            // samples: their number * 1000 / the sample rate is the length in ms. The last run's
            // value is the one printed.
            std::vector<std::int16_t> samples;
            speech.synthesise(text, samples);
            spoken = samples.size() * 1000.0 / speech.sampleRate();
        }
        std::printf("\n\"%s\": %.0f ms of speech\n", text, spoken);
        summary("  request to synthesis done", synth);
        summary("  request to first sample mixed", first);
        summary("  request to ISSPEAKING 0", heard);
    }
    return 0;
}
