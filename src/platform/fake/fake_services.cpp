#include "platform/fake/fake_services.h"

#include <algorithm>
#include <cstdio>

#include "platform/fake/fake_clock.h"

namespace zanto::platform::fake {

MessageBoxAnswer FakeMessageBoxes::show(std::string_view text, std::string_view caption,
                                        MessageBoxButtons buttons) {
    shown_.push_back(Shown{std::string(text), std::string(caption), buttons});
    if (!answers_.empty()) {
        const MessageBoxAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    return escapeAnswer(buttons);
}

void FakeSound::play(std::string_view name, std::uint32_t flags) {
    std::string cue(name);
    if ((flags & sound::noRestart) != 0 && (flags & sound::async) != 0 && sounding() == cue) {
        return;
    }
    const std::int64_t now = clock_.monotonicMs();
    played_.push_back(Played{cue, flags, now});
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

class FakeSpeechObject final : public SpeechObject {
  public:
    explicit FakeSpeechObject(FakeSpeech& engine) : engine_(engine) {}
    ~FakeSpeechObject() override { engine_.calls_.push_back("release"); }

    ResultCode lookUp(std::string_view memberName, int& memberId) override {
        static constexpr std::string_view members[] = {"REGISTER", "SPEAK", "ISSPEAKING"};
        engine_.calls_.push_back("lookUp " + std::string(memberName));
        for (int i = 0; i < 3; ++i) {
            if (members[i] == memberName) {
                memberId = i + 1;
                return resultOk;
            }
        }
        return resultUnknownName;
    }

    ResultCode invoke(int memberId, InvokeKind, std::span<const AutomationValue> arguments,
                      AutomationValue* result) override {
        static constexpr const char* names[] = {"", "REGISTER", "SPEAK", "ISSPEAKING"};
        std::string line = std::string("invoke ") + names[memberId];
        for (const auto& argument : arguments) {
            line += " " + describeValue(argument);
        }
        engine_.calls_.push_back(line);
        const std::int64_t now = engine_.clock_.monotonicMs();
        switch (memberId) {
            case 2:
                if (engine_.onSpeak_ && !arguments.empty()) {
                    if (const auto* text = std::get_if<std::string>(&arguments[0])) {
                        engine_.onSpeak_(*text);
                    }
                }
                if (engine_.speakResult_ != resultOk) {
                    return engine_.speakResult_;
                }
                engine_.speakingUntilMs_ = now + engine_.speakingMs_;
                return resultOk;
            case 3:
                if (result) {
                    *result = now < engine_.speakingUntilMs_ ? 1.0 : 0.0;
                }
                return resultOk;
            default:
                return resultOk;
        }
    }

  private:
    FakeSpeech& engine_;
};

ResultCode FakeSpeech::create(std::string_view progId, std::unique_ptr<SpeechObject>& object) {
    calls_.push_back("create " + std::string(progId));
    if (!installed_) {
        return resultClassNotRegistered;
    }
    object = std::make_unique<FakeSpeechObject>(*this);
    return resultOk;
}

std::string FakeSpeech::describe(ResultCode code) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "Error 0x%08X", static_cast<unsigned>(code));
    return buffer;
}

std::vector<std::string> FakeSpeech::spoken() const {
    std::vector<std::string> texts;
    const std::string prefix = "invoke SPEAK \"";
    for (const auto& line : calls_) {
        if (line.starts_with(prefix)) {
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
    return lastPollMs_ ? *lastPollMs_ + std::max(pollMs_, minPollMs) : nowMs;
}

}  // namespace zanto::platform::fake
