#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/joystick_service.h"
#include "platform/native/message_box.h"
#include "platform/native/native_window.h"
#include "platform/native/sound_service.h"
#include "platform/native/speech_engine.h"
#include "platform/native/voice.h"
#include "platform/speech_members.h"

namespace zanto::platform::fake {

class FakeClock;

// Records every message box; answers from a script, else as the escape key would.
class FakeMessageBoxes final : public MessageBoxes {
  public:
    struct Shown {
        std::string text;
        std::string caption;
        MessageBoxButtons buttons;
    };

    MessageBoxAnswer show(std::string_view text, std::string_view caption,
                          MessageBoxButtons buttons) override;

    void answerNext(MessageBoxAnswer answer) { answers_.push_back(answer); }
    const std::vector<Shown>& shown() const { return shown_; }

  private:
    std::vector<Shown> shown_;
    std::deque<MessageBoxAnswer> answers_;
};

// Records every sound that starts; a synchronous one holds the virtual clock for its duration.
// Each cue sounds for its set length (the default length when none is set).
class FakeSound final : public SoundService {
  public:
    struct Played {
        std::string name;
        std::uint32_t flags;
        std::int64_t atMs;
    };

    explicit FakeSound(FakeClock& clock) : clock_(clock) {}
    void play(std::string_view name, std::uint32_t flags) override;

    void setDefaultDurationMs(int ms) { defaultDurationMs_ = ms; }
    void setDurationMs(const std::string& name, int ms) { durationsMs_[name] = ms; }
    const std::vector<Played>& played() const { return played_; }
    // The cue still sounding, or "" when none is.
    std::string sounding() const;

  private:
    int durationOf(const std::string& name) const;

    FakeClock& clock_;
    int defaultDurationMs_ = 0;
    std::map<std::string, int> durationsMs_;
    std::vector<Played> played_;
    std::int64_t soundingUntilMs_ = 0;
};

// The voice of the fake speech engine: it "speaks" for a set virtual time.
class FakeVoice final : public Voice {
  public:
    explicit FakeVoice(FakeClock& clock) : clock_(clock) {}

    bool available() override { return installed_; }
    ResultCode speakAsync(std::string_view text) override;
    bool isSpeaking() override;
    void stop() override;

    void setInstalled(bool installed) { installed_ = installed; }
    void setSpeakingMs(int ms) { speakingMs_ = ms; }
    void setSpeakResult(ResultCode code) { speakResult_ = code; }
    void onSpeak(std::function<void(const std::string&)> listener) {
        onSpeak_ = std::move(listener);
    }

  private:
    FakeClock& clock_;
    bool installed_ = true;
    int speakingMs_ = 500;
    ResultCode speakResult_ = resultOk;
    std::int64_t speakingUntilMs_ = 0;
    std::function<void(const std::string&)> onSpeak_;
};

// The speech engine "Speech.VoiceText.1" with the members every backend has, over the fake
// voice. Every step that reaches the engine is recorded as a line.
class FakeSpeech final : public SpeechEngines {
  public:
    explicit FakeSpeech(FakeClock& clock) : voice_(clock) {}

    ResultCode create(std::string_view progId, std::unique_ptr<SpeechObject>& object) override;
    std::string describe(ResultCode code) override { return engines_.describe(code); }

    void setInstalled(bool installed) { voice_.setInstalled(installed); }
    void setSpeakingMs(int ms) { voice_.setSpeakingMs(ms); }
    // What the voice answers a speak request with.
    void setSpeakResult(ResultCode code) { voice_.setSpeakResult(code); }
    // Called with the text at each speak request: lets a test look at the program mid-speech.
    void onSpeak(std::function<void(const std::string&)> listener) {
        voice_.onSpeak(std::move(listener));
    }
    const std::vector<std::string>& calls() const { return calls_; }
    // The texts given to "SPEAK", in order.
    std::vector<std::string> spoken() const;

  private:
    FakeVoice voice_;
    VoiceSpeechEngines engines_{voice_};
    std::vector<std::string> calls_;
};

// Joystick 1 present or not; remembers which window captured it. Its x axis may follow a signal
// of the virtual time, which is read as the real service reads its device: at most every
// minPollMs, and only when the program asks for input.
class FakeJoystick final : public JoystickService {
  public:
    static constexpr int minPollMs = 10;
    using AxisSignal = std::function<std::uint16_t(std::int64_t ms)>;

    int deviceCount() override { return devices_; }
    bool capture(WindowId window, int pollMs, bool changedOnly) override;
    void release() override { captured_ = 0; }

    // A move at every poll from now on, with x as the signal gives it at the poll's time.
    void setAxisSignal(AxisSignal signal) { axis_ = std::move(signal); }
    // Posts the reading that is due at nowMs, if one is, timed at nowMs.
    void poll(InputSink& input, std::int64_t nowMs);
    // When the next reading is due; nothing while no reading will come.
    std::optional<std::int64_t> nextPollMs(std::int64_t nowMs) const;

    void setDeviceCount(int devices) { devices_ = devices; }
    WindowId capturedBy() const { return captured_; }
    int pollMs() const { return pollMs_; }
    bool changedOnly() const { return changedOnly_; }

  private:
    int devices_ = 1;
    WindowId captured_ = 0;
    int pollMs_ = -1;
    bool changedOnly_ = true;
    AxisSignal axis_;
    std::optional<std::int64_t> lastPollMs_;
};

}  // namespace zanto::platform::fake
