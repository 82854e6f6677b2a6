/*
 * Turns text into 16-bit samples with espeak-ng and plays them through SDL2_mixer on the speech
 * channel. A request runs through ready(), which sets up the process-wide engine and selects the
 * voice, then synthesis, then a wave image built in memory and loaded as a chunk. While a chunk is
 * loaded the mixer tells whether speech goes on; without one, a clock deadline worked out from the
 * sample count does.
 */
#include "platform/desktop/espeak_speech.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <espeak-ng/espeak_ng.h>

#include <QString>

#include "platform/desktop/decimal_comma.h"
#include "platform/desktop/text_1252.h"

namespace zanto::platform::desktop {

namespace {

// espeak-ng is one engine per process: it is set up once and its voice is changed only when
// another engine object asks for another voice.
struct Library {
    bool initialised = false;
    bool failed = false;
    int sampleRate = 0;
    std::string voice;
};

// Built on first use and shared by all EspeakSpeech objects, so setup, its failure and the current
// voice are common to them.
Library& library() {
    static Library instance;
    return instance;
}

// espeak-ng calls this with blocks of samples while it synthesises. The vector to fill arrives as
// the user data that synthesise() passed in; a call without samples adds nothing, and returning 0
// lets synthesis go on.
int collectSamples(short* samples, int count, espeak_EVENT* events) {
    if (samples != nullptr && count > 0 && events != nullptr && events->user_data != nullptr) {
        auto* out = static_cast<std::vector<std::int16_t>*>(events->user_data);
        out->insert(out->end(), samples, samples + count);
    }
    return 0;
}

// Low byte first whatever the host's byte order: 0x1234 in 2 bytes goes out as 34 12.
void writeLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// A RIFF wave of 16-bit mono samples, for SDL2_mixer to convert to the device's format.
std::vector<std::uint8_t> waveFile(const std::vector<std::int16_t>& samples, int rate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    const auto tag = [&out](const char* text) { out.insert(out.end(), text, text + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 100 samples give 200 data bytes, 236 here
    // and a 244-byte file.
    writeLe(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    writeLe(out, 16, 4);
    writeLe(out, 1, 2);  // PCM
    writeLe(out, 1, 2);  // mono
    writeLe(out, static_cast<std::uint32_t>(rate), 4);
    writeLe(out, static_cast<std::uint32_t>(rate * 2), 4);
    writeLe(out, 2, 2);
    writeLe(out, 16, 2);
    tag("data");
    writeLe(out, dataBytes, 4);
    for (std::int16_t sample : samples) {
        writeLe(out, static_cast<std::uint16_t>(sample), 2);
    }
    return out;
}

}  // namespace

EspeakSpeech::EspeakSpeech(AudioDevice& device, std::string voice)
    : device_(device), voice_(std::move(voice)) {}

bool EspeakSpeech::ready() {
    Library& lib = library();
    // A failed setup is remembered and not tried again, while a voice that cannot be set is tried
    // again at the next call.
    if (!lib.initialised && !lib.failed) {
        espeak_ng_InitializePath(nullptr);
        espeak_ng_ERROR_CONTEXT context = nullptr;
        if (espeak_ng_Initialize(&context) != ENS_OK ||
            espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK) {
            espeak_ng_ClearErrorContext(&context);
            lib.failed = true;
            return false;
        }
        espeak_SetSynthCallback(collectSamples);
        lib.sampleRate = espeak_ng_GetSampleRate();
        lib.initialised = true;
    }
    if (lib.failed) {
        return false;
    }
    if (lib.voice != voice_) {
        if (espeak_ng_SetVoiceByName(voice_.c_str()) != ENS_OK) {
            return false;
        }
        lib.voice = voice_;
    }
    sampleRate_ = lib.sampleRate;
    return sampleRate_ > 0;
}

EspeakSpeech::~EspeakSpeech() {
    stop();
}

ResultCode EspeakSpeech::speakAsync(std::string_view text) {
    std::vector<std::int16_t> samples;
    if (!synthesise(text, samples)) {
        return resultFailed;
    }
    // Stopping after synthesis leaves earlier speech playing if the new text fails, and frees the
    // old chunk before chunk_ is overwritten.
    stop();
    // ready() has made sure the rate is above zero. At 22,050 Hz, 11,025 samples last 500,000
    // microseconds.
    const auto length = std::chrono::microseconds(static_cast<std::int64_t>(samples.size()) *
                                                  1'000'000 / sampleRate_);
    playingUntil_ = Steady::now() + length;
    if (samples.empty() || !device_.wake()) {
        return resultOk;  // nothing to play, or no output at all: it "speaks" for as long as the
                          // words last
    }
    wave_ = waveFile(samples, sampleRate_);
    // SDL reads straight from wave_ without copying it; the final 1 makes the mixer close the
    // reader.
    chunk_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(wave_.data(), static_cast<int>(wave_.size())), 1);
    if (chunk_ == nullptr || Mix_PlayChannel(AudioDevice::speechChannel, chunk_, 0) < 0) {
        return resultFailed;
    }
    return resultOk;
}

bool EspeakSpeech::isSpeaking() {
    if (chunk_ != nullptr) {
        return device_.awake() && Mix_Playing(AudioDevice::speechChannel) != 0;
    }
    return Steady::now() < playingUntil_;
}

void EspeakSpeech::stop() {
    playingUntil_ = {};
    if (chunk_ != nullptr) {
        if (device_.awake()) {
            Mix_HaltChannel(AudioDevice::speechChannel);
        }
        // The channel is halted first, so the mixer is not playing the chunk when it is freed.
        Mix_FreeChunk(chunk_);
        chunk_ = nullptr;
    }
}

bool EspeakSpeech::synthesise(std::string_view text1252, std::vector<std::int16_t>& samples) {
    if (!ready()) {
        return false;
    }
    const QByteArray utf8 = toQString(withDecimalCommas(text1252)).toUtf8();
    samples.clear();
    // The size includes the terminating zero. Output is synchronous, so the samples are complete
    // when this returns.
    return espeak_ng_Synthesize(utf8.constData(), static_cast<std::size_t>(utf8.size()) + 1, 0,
                                POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &samples) == ENS_OK;
}

}  // namespace zanto::platform::desktop
