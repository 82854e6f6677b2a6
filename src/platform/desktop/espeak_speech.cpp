#include "platform/desktop/espeak_speech.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <espeak-ng/espeak_ng.h>

#include <QString>
#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/desktop/decimal_comma.h"
#include "platform/desktop/text_1252.h"

namespace zanto::platform::desktop {

namespace {

constexpr ResultCode resultMemberNotFound = static_cast<ResultCode>(0x80020003);
constexpr ResultCode resultTypeMismatch = static_cast<ResultCode>(0x80020005);
constexpr ResultCode resultBadParamCount = static_cast<ResultCode>(0x8002000E);
constexpr ResultCode resultFailed = static_cast<ResultCode>(0x80004005);

// Member names are found whatever their case, as automation does.
bool sameLetters(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::toupper(x) == std::toupper(y); });
}

enum Member { registerMember = 1, speakMember, isSpeakingMember };

// espeak-ng is one engine per process: it is set up once and its voice is changed only when
// another engine object asks for another voice.
struct Library {
    bool initialised = false;
    bool failed = false;
    int sampleRate = 0;
    std::string voice;
};

Library& library() {
    static Library instance;
    return instance;
}

int collectSamples(short* samples, int count, espeak_EVENT* events) {
    if (samples != nullptr && count > 0 && events != nullptr && events->user_data != nullptr) {
        auto* out = static_cast<std::vector<std::int16_t>*>(events->user_data);
        out->insert(out->end(), samples, samples + count);
    }
    return 0;
}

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

// One engine object: lives for one call of the timer's say.
class EspeakObject final : public SpeechObject {
  public:
    explicit EspeakObject(EspeakSpeech& engine) : engine_(engine) {}
    ~EspeakObject() override { stop(); }

    ResultCode lookUp(std::string_view memberName, int& memberId) override {
        static constexpr std::array<std::string_view, 3> names = {"REGISTER", "SPEAK",
                                                                  "ISSPEAKING"};
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (sameLetters(memberName, names[i])) {
                memberId = static_cast<int>(i) + 1;
                return resultOk;
            }
        }
        return resultUnknownName;
    }

    ResultCode invoke(int memberId, InvokeKind kind, std::span<const AutomationValue> arguments,
                      AutomationValue* result) override {
        switch (memberId) {
            case registerMember:
                return kind == InvokeKind::Method ? resultOk : resultMemberNotFound;
            case speakMember:
                return kind == InvokeKind::Method ? speak(arguments) : resultMemberNotFound;
            case isSpeakingMember:
                if (kind != InvokeKind::PropertyGet) {
                    return resultMemberNotFound;
                }
                if (result != nullptr) {
                    *result = speaking() ? 1.0 : 0.0;
                }
                return resultOk;
            default:
                return resultMemberNotFound;
        }
    }

  private:
    using Steady = std::chrono::steady_clock;

    ResultCode speak(std::span<const AutomationValue> arguments) {
        if (arguments.empty() || arguments.size() > 2) {
            return resultBadParamCount;
        }
        const auto* text = std::get_if<std::string>(&arguments[0]);
        if (text == nullptr) {
            return resultTypeMismatch;
        }
        std::vector<std::int16_t> samples;
        if (!engine_.synthesise(*text, samples)) {
            return resultFailed;
        }
        stop();
        const auto length = std::chrono::microseconds(static_cast<std::int64_t>(samples.size()) *
                                                      1'000'000 / engine_.sampleRate());
        playingUntil_ = Steady::now() + length;
        if (samples.empty() || !engine_.device().open()) {
            return resultOk;  // nothing to play, or no output at all: it "speaks" for as long
                              // as the words last
        }
        wave_ = waveFile(samples, engine_.sampleRate());
        chunk_ =
            Mix_LoadWAV_RW(SDL_RWFromConstMem(wave_.data(), static_cast<int>(wave_.size())), 1);
        if (chunk_ == nullptr || Mix_PlayChannel(AudioDevice::speechChannel, chunk_, 0) < 0) {
            return resultFailed;
        }
        return resultOk;
    }

    bool speaking() const {
        if (chunk_ != nullptr) {
            return Mix_Playing(AudioDevice::speechChannel) != 0;
        }
        return Steady::now() < playingUntil_;
    }

    void stop() {
        if (chunk_ != nullptr) {
            Mix_HaltChannel(AudioDevice::speechChannel);
            Mix_FreeChunk(chunk_);
            chunk_ = nullptr;
        }
    }

    EspeakSpeech& engine_;
    std::vector<std::uint8_t> wave_;
    Mix_Chunk* chunk_ = nullptr;
    Steady::time_point playingUntil_{};
};

}  // namespace

EspeakSpeech::EspeakSpeech(AudioDevice& device, std::string voice)
    : device_(device), voice_(std::move(voice)) {}

bool EspeakSpeech::ready() {
    Library& lib = library();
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

ResultCode EspeakSpeech::create(std::string_view id, std::unique_ptr<SpeechObject>& object) {
    object.reset();
    if (id != progId || !ready()) {
        return resultClassNotRegistered;
    }
    object = std::make_unique<EspeakObject>(*this);
    return resultOk;
}

bool EspeakSpeech::synthesise(std::string_view text1252, std::vector<std::int16_t>& samples) {
    if (!ready()) {
        return false;
    }
    const QByteArray utf8 = toQString(withDecimalCommas(text1252)).toUtf8();
    samples.clear();
    return espeak_ng_Synthesize(utf8.constData(), static_cast<std::size_t>(utf8.size()) + 1, 0,
                                POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &samples) == ENS_OK;
}

std::string EspeakSpeech::describe(ResultCode code) {
    switch (code) {
        case resultOk:
            return "Operazione completata.";
        case resultClassNotRegistered:
            return "Classe non registrata.";
        case resultUnknownName:
            return "Nome sconosciuto.";
        case resultMemberNotFound:
            return "Membro non trovato.";
        case resultTypeMismatch:
            return "Tipo non corrispondente.";
        case resultBadParamCount:
            return "Numero di parametri non valido.";
        case resultFailed:
            return "Errore non specificato: sintesi vocale non riuscita.";
        default: {
            char text[64];
            std::snprintf(text, sizeof text, "Errore sconosciuto (0x%08X).",
                          static_cast<unsigned>(code));
            return text;
        }
    }
}

}  // namespace zanto::platform::desktop
