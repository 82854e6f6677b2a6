/*
 * Stands in for message boxes, sound, speech and the joystick, and keeps what the program asked of
 * them. Durations are compared with the shared virtual clock, not run on threads, so a sound or
 * utterance ends once that clock has moved far enough. Speech calls pass through a recording
 * wrapper, whose lines spoken() later reads back, while a joystick reading is posted only from
 * within poll.
 */
#include "platform/fake/fake_services.h"

#include <algorithm>
#include <cstdio>

#include "platform/fake/fake_clock.h"

namespace zanto::platform::fake {

MessageBoxAnswer FakeMessageBoxes::show(std::string_view text, std::string_view caption,
                                        MessageBoxButtons buttons) {
    shown_.push_back(Shown{std::string(text), std::string(caption), buttons});
    if (!answers_.empty()) {
        // Each scripted answer serves one box, in order, and is returned whatever buttons the box
        // offers.
        const MessageBoxAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    return escapeAnswer(buttons);
}

void FakeSound::play(std::string_view name, std::uint32_t flags) {
    std::string cue(name);
    // A dropped request leaves no entry in played_. This needs both flags and the same cue still
    // sounding; a different cue replaces the current one.
    if ((flags & sound::noRestart) != 0 && (flags & sound::async) != 0 && sounding() == cue) {
        return;
    }
    const std::int64_t now = clock_.monotonicMs();
    played_.push_back(Played{cue, flags, now});
    // A cue of 250 ms started at 1000 sounds until 1250, when sounding() already returns an empty
    // name. A length of 0 therefore never counts as sounding.
    soundingUntilMs_ = now + durationOf(cue);
    if (flags == sound::sync) {
        clock_.advanceMs(durationOf(cue));
    }
}

int FakeSound::durationOf(const std::string& name) const {
    const auto found = durationsMs_.find(name);
    return found == durationsMs_.end() ? defaultDurationMs_ : found->second;
}

std::string FakeSound::sounding() const {
    if (played_.empty() || clock_.monotonicMs() >= soundingUntilMs_) {
        return {};
    }
    return played_.back().name;
}

namespace {

std::string describeValue(const AutomationValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return "\"" + *text + "\"";
    }
    if (const auto* number = std::get_if<double>(&value)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", *number);
        return buffer;
    }
    return "empty";
}

}  // namespace

// Records each step on its way to the engine's own object.
class RecordingSpeechObject final : public SpeechObject {
  public:
    // The list is held by reference, so the FakeSpeech that owns it must outlive the objects its
    // create hands out.
    RecordingSpeechObject(std::unique_ptr<SpeechObject> object, std::vector<std::string>& calls)
        : object_(std::move(object)), calls_(calls) {}
    ~RecordingSpeechObject() override {
        object_.reset();
        calls_.push_back("release");
    }

    ResultCode lookUp(std::string_view memberName, int& memberId) override {
        calls_.push_back("lookUp " + std::string(memberName));
        return object_->lookUp(memberName, memberId);
    }

    ResultCode invoke(int memberId, InvokeKind kind, std::span<const AutomationValue> arguments,
                      AutomationValue* result) override {
        const auto name = speechMemberName(memberId);
        std::string line = "invoke " + (name ? std::string(*name) : "#" + std::to_string(memberId));
        for (const auto& argument : arguments) {
            line += " " + describeValue(argument);
        }
        calls_.push_back(line);
        return object_->invoke(memberId, kind, arguments, result);
    }

  private:
    std::unique_ptr<SpeechObject> object_;
    std::vector<std::string>& calls_;
};

ResultCode FakeVoice::speakAsync(std::string_view text) {
    // The listener runs before the result is looked at, so it also hears requests that fail, and
    // the end time for this text is not yet set.
    if (onSpeak_) {
        onSpeak_(std::string(text));
    }
    if (speakResult_ != resultOk) {
        return speakResult_;
    }
    speakingUntilMs_ = clock_.monotonicMs() + speakingMs_;
    return resultOk;
}

bool FakeVoice::isSpeaking() {
    return clock_.monotonicMs() < speakingUntilMs_;
}

void FakeVoice::stop() {
    // The end only moves earlier, so stopping after speech has run out changes nothing.
    speakingUntilMs_ = std::min(speakingUntilMs_, clock_.monotonicMs());
}

ResultCode FakeSpeech::create(std::string_view progId, std::unique_ptr<SpeechObject>& object) {
    calls_.push_back("create " + std::string(progId));
    std::unique_ptr<SpeechObject> engine;
    const ResultCode created = engines_.create(progId, engine);
    // The caller's pointer is cleared even when creation fails. If it still held a recording
    // object, that object's "release" line lands after the "create" line.
    object.reset();
    if (engine) {
        object = std::make_unique<RecordingSpeechObject>(std::move(engine), calls_);
    }
    return created;
}

std::vector<std::string> FakeSpeech::spoken() const {
    std::vector<std::string> texts;
    const std::string prefix = "invoke SPEAK \"";
    for (const auto& line : calls_) {
        if (line.starts_with(prefix)) {
            // Cutting at the last quote keeps quotes inside the text and drops a number after it:
            // invoke SPEAK "Hi" 1 yields Hi.
            texts.push_back(line.substr(prefix.size(), line.rfind('"') - prefix.size()));
        }
    }
    return texts;
}

bool FakeJoystick::capture(WindowId window, int pollMs, bool changedOnly) {
    if (devices_ == 0) {
        return false;
    }
    captured_ = window;
    pollMs_ = pollMs;
    changedOnly_ = changedOnly;
    return true;
}

void FakeJoystick::poll(InputSink& input, std::int64_t nowMs) {
    const int period = std::max(pollMs_, minPollMs);
    // The first reading is due at once, later ones a full period after the last. A pollMs_ below
    // minPollMs, such as the initial -1, counts as 10 ms.
    if (captured_ == 0 || !axis_ || (lastPollMs_ && nowMs - *lastPollMs_ < period)) {
        return;
    }
    lastPollMs_ = nowMs;
    input.post(
        Message{captured_, 0, msg::joy1Move, 0, static_cast<std::intptr_t>(axis_(nowMs)), nowMs});
}

std::optional<std::int64_t> FakeJoystick::nextPollMs(std::int64_t nowMs) const {
    if (captured_ == 0 || !axis_) {
        return std::nullopt;
    }
    // Has to follow the same rule as poll. A reading at 100 with a 30 ms period gives 130, even if
    // nowMs is already later.
    return lastPollMs_ ? *lastPollMs_ + std::max(pollMs_, minPollMs) : nowMs;
}

}  // namespace zanto::platform::fake
