/*
 * Plays scripted operator input against a virtual clock that moves only when the program waits or
 * holds. Inputs sit in scheduled_ in time order; waitForInput advances the clock towards the next
 * one, and pumpInput hands those the clock has reached to the sink through deliver. holdMs
 * advances the clock too, but sets the input that fell due aside for the next pump. Windows belong
 * to the caller of create; live_ keeps plain pointers to them in order of creation, and gone_
 * keeps their records afterwards.
 */
#include "platform/fake/fake_backend.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

#include "platform/bitmap_header.h"
#include "platform/native_keys.h"
#include "platform/os/end_requests.h"
#include "platform/windows1252.h"

namespace zanto::platform::fake {

namespace {

unsigned virtualKeyOf(char typed) {
    const auto c = static_cast<unsigned char>(typed);
    switch (c) {
        case ' ':
            return vk::space;
        case '\r':
            return vk::enter;
        case '\b':
            return vk::back;
        case '\t':
            return vk::tab;
        case '\x1b':
            return vk::escape;
        default:
            break;
    }
    // Both cases of a letter give the same key: 'a' and 'A' become 'A'.
    if (std::isalnum(c)) {
        return static_cast<unsigned>(std::toupper(c));
    }
    return vk::other;
}

bool isAutoCheckBox(const WindowTemplate& layout, int control) {
    const ControlTemplate* c = layout.find(control);
    return c != nullptr && c->kind == ControlClass::Button &&
           (c->style & style::bsTypeMask) == style::bsAutoCheckBox;
}

}  // namespace

FakeInput FakeInput::keyDown(char typed, bool alt, bool repeat) {
    const auto c = static_cast<unsigned char>(typed);
    const unsigned char character = typedCharacter(c);
    return {Kind::KeyDown, 0, virtualKeyOf(typed), KeyParams{character, alt, repeat, 0}};
}

FakeInput FakeInput::controlKeyDown(char letter) {
    return {Kind::KeyDown, 0, virtualKeyOf(letter), KeyParams{0, false, false, 0, true}};
}

FakeInput FakeInput::keyUp(char typed) {
    return {Kind::KeyUp, 0, virtualKeyOf(typed), KeyParams{}};
}

// The sound and speech members are built from clock_, so it must stay declared before them.
FakeBackend::FakeBackend(LocalTime start) : clock_(start), sound_(clock_), speech_(clock_) {}

void FakeBackend::at(std::int64_t atMs, FakeInput input) {
    // The search finds the first entry later than atMs, so inputs for the same moment keep the
    // order in which they were scheduled.
    auto after = std::upper_bound(scheduled_.begin(), scheduled_.end(), atMs,
                                  [](std::int64_t t, const Scheduled& s) { return t < s.atMs; });
    scheduled_.insert(after, Scheduled{atMs, input});
}

void FakeBackend::holdKey(std::int64_t atMs, char typed, int heldMs) {
    at(atMs, FakeInput::keyDown(typed));
    // With heldMs 600 the repeats fall at 500, 533, 566 and 599 ms after the press and the release
    // at 600; a hold of 500 ms or less gives none.
    for (int t = 500; t < heldMs; t += 33) {  // the usual delay before repeats start
        at(atMs + t, FakeInput::keyDown(typed, false, true));
    }
    at(atMs + heldMs, FakeInput::keyUp(typed));
}

FakeWindow* FakeBackend::topWindow() const {
    for (auto it = live_.rbegin(); it != live_.rend(); ++it) {
        if ((*it)->visible()) {
            return *it;
        }
    }
    return live_.empty() ? nullptr : live_.back();
}

FakeWindow* FakeBackend::keyboardWindow() const {
    // The visible window activated last, as a window manager gives the keys to it; among
    // windows never activated, the newest.
    FakeWindow* active = nullptr;
    // Walks from newest to oldest and replaces the choice only for a strictly higher activation
    // number, so a tie stays with the newer window.
    for (auto it = live_.rbegin(); it != live_.rend(); ++it) {
        if ((*it)->visible() && ((*it)->layout().exStyle & style::exNoActivate) == 0 &&
            (active == nullptr || (*it)->activatedAs() > active->activatedAs())) {
            active = *it;
        }
    }
    if (active != nullptr) {
        return active;
    }
    // No window that takes the keyboard is visible: the newest hidden one that could take it gets
    // the keys.
    for (auto it = live_.rbegin(); it != live_.rend(); ++it) {
        if (((*it)->layout().exStyle & style::exNoActivate) == 0) {
            return *it;
        }
    }
    return nullptr;
}

FakeWindow* FakeBackend::window(WindowId id) const {
    auto it = std::find_if(live_.begin(), live_.end(),
                           [id](const FakeWindow* w) { return w->id() == id; });
    return it == live_.end() ? nullptr : *it;
}

const WindowRecord* FakeBackend::record(WindowId id) const {
    // A live window answers with its own record, so a pointer taken now should be fetched again
    // once the window is gone.
    if (const FakeWindow* alive = window(id)) {
        return &alive->record();
    }
    auto it = gone_.find(id);
    return it == gone_.end() ? nullptr : &it->second;
}

std::unique_ptr<NativeWindow> FakeBackend::create(WindowId id, const WindowTemplate& layout,
                                                  InputSink&) {
    // The callback saves the record before it drops the pointer from live_. It captures the
    // backend, which must therefore outlive the windows it makes.
    auto window = std::make_unique<FakeWindow>(id, layout, [this](FakeWindow* gone) {
        gone_[gone->id()] = gone->record();
        std::erase(live_, gone);
    });
    window->keepTimesBy(&clock_);
    window->countActivationsBy(&activations_);
    if (!layout.backgroundBitmap.empty()) {
        window->record().bitmap = bitmapSize(layout.backgroundBitmap);
    }
    live_.push_back(window.get());
    return window;
}

std::optional<PixelSize> FakeBackend::bitmapSize(const std::string& file) {
    // Noted before the file is read, so a file that yields no size is listed too.
    bitmapsRead_.push_back(file);
    return bitmapFileSize(pathFrom1252(file));
}

void FakeBackend::holdMs(int milliseconds) {
    clock_.sleepMs(milliseconds);
    // What the operator did meanwhile is read off the display, as a real backend's hold reads
    // it, and waits there for the loop.
    const std::vector<Scheduled> due = takeDue();
    // Appended, not assigned: several holds may pass before the next pump, and their input keeps
    // its order.
    takenDuringHold_.insert(takenDuringHold_.end(), due.begin(), due.end());
}

std::vector<FakeBackend::Scheduled> FakeBackend::takeDue() {
    const std::int64_t now = clock_.monotonicMs();
    auto end = scheduled_.begin();
    // The order by time lets the scan stop at the first later entry: at 100 ms, entries for 50 and
    // 100 are taken and one for 101 stays.
    while (end != scheduled_.end() && end->atMs <= now) {
        ++end;
    }
    std::vector<Scheduled> due(scheduled_.begin(), end);
    scheduled_.erase(scheduled_.begin(), end);
    return due;
}

void FakeBackend::pumpInput(InputSink& input) {
    // The watcher runs before the clock is read and input is taken, so what it schedules for the
    // present moment is delivered in this same pump.
    if (watcher_) {
        watcher_();
    }
    const std::int64_t now = clock_.monotonicMs();
    // Taken out before delivery: sinks are re-entrant. What a hold read off the display comes
    // first: it was made first.
    std::vector<Scheduled> ready = std::exchange(takenDuringHold_, {});
    const std::vector<Scheduled> due = takeDue();
    ready.insert(ready.end(), due.begin(), due.end());
    for (const auto& s : ready) {
        deliver(s.input, s.atMs, input);
    }
    joystick_.poll(input, now);
}

// The virtual clock moves to the deadline or to the next scripted input or poll, whichever
// comes first.
void FakeBackend::waitForInput(std::int64_t deadlineMs) {
    ++waits_;
    if (endRequested() || !takenDuringHold_.empty()) {
        // A request waiting to be taken wakes the wait, as on a real system; so does input the
        // backend holds already.
        return;
    }
    const std::int64_t now = clock_.monotonicMs();
    // Once reached, the horizon holds no more: a modal window's loop goes on past it.
    std::int64_t until = waitHorizonMs_ > now ? std::min(deadlineMs, waitHorizonMs_) : deadlineMs;
    // The front entry is the earliest. At 100 ms with deadline 1000, an input at 350 and a poll at
    // 300, the clock moves by 200 to 300.
    if (!scheduled_.empty()) {
        until = std::min(until, scheduled_.front().atMs);
    }
    if (const auto poll = joystick_.nextPollMs(now)) {
        until = std::min(until, *poll);
    }
    if (until == std::numeric_limits<std::int64_t>::max()) {
        // Nothing will ever come: a real program would sleep on; a test moves on a second.
        until = now + 1000;
    }
    // An input already due or a deadline already past leaves the clock where it is; it never runs
    // backwards.
    if (until > now) {
        clock_.advanceMs(until - now);
    }
}

void FakeBackend::deliver(const FakeInput& in, std::int64_t atMs, InputSink& sink) {
    // The target is looked up at delivery, not when the input was scheduled, so a window opened or
    // closed in between changes who gets it.
    FakeWindow* window = topWindow();
    switch (in.kind) {
        case FakeInput::Kind::Click:
            // The mouse goes to the newest window that has the control.
            for (auto it = live_.rbegin(); it != live_.rend(); ++it) {
                if ((*it)->visible() && (*it)->layout().find(in.control) != nullptr) {
                    window = *it;
                    break;
                }
            }
            // A click on a control that the chosen window lacks is dropped.
            if (window != nullptr && window->layout().find(in.control) != nullptr) {
                // A click in a window activates it.
                if ((window->layout().exStyle & style::exNoActivate) == 0) {
                    window->activate();
                }
                const auto* control = window->layout().find(in.control);
                if (control->kind == ControlClass::Button) {
                    // A native check button flips itself on a click.
                    if (isAutoCheckBox(window->layout(), in.control)) {
                        // Flipped before the sink is told, so a handler that reads the box sees
                        // its new state.
                        window->setChecked(in.control, !window->checked(in.control));
                    }
                    // Called directly, where the other kinds of input are posted as messages.
                    sink.buttonClicked(window->id(), in.control, atMs);
                } else {
                    window->setFocus(in.control);
                }
            }
            return;
        case FakeInput::Kind::PressOff:
            // A press let go outside the control: it takes the focus, but no click is reported.
            if (window != nullptr && window->layout().find(in.control) != nullptr) {
                window->setFocus(in.control);
                sink.post(Message{window->id(), 0, msg::lButtonUp, 0, 0, atMs});
            }
            return;
        case FakeInput::Kind::WindowClick:
            if (window != nullptr) {
                sink.post(Message{window->id(), 0, msg::lButtonDown, 1, 0, atMs});
            }
            return;
        case FakeInput::Kind::KeyDown:
            window = keyboardWindow();
            if (window != nullptr) {
                // The message carries the scheduled time, not that of the pump, so a press made
                // during a hold keeps its own moment.
                sink.post(Message{window->id(), window->focus(), msg::keyDown, in.virtualKey,
                                  in.key.pack(), atMs});
            }
            return;
        case FakeInput::Kind::KeyUp:
            window = keyboardWindow();
            if (window != nullptr) {
                sink.post(
                    Message{window->id(), window->focus(), msg::keyUp, in.virtualKey, 0, atMs});
            }
            return;
        case FakeInput::Kind::JoystickButtons:
            if (joystick_.capturedBy() != 0) {
                // A button counts as pressed when its bit is set both in the low four bits and in
                // bits 8 to 11: 0x0101 gives down, 0x0100 gives up.
                const bool pressed = ((in.value & 0xF) & ((in.value >> 8) & 0xF)) != 0;
                sink.post(Message{joystick_.capturedBy(), 0,
                                  pressed ? msg::joy1ButtonDown : msg::joy1ButtonUp, in.value, 0,
                                  atMs});
            }
            return;
        case FakeInput::Kind::JoystickMove:
            // Without a window that has captured the joystick, the move is dropped.
            if (joystick_.capturedBy() != 0) {
                sink.post(Message{joystick_.capturedBy(), 0, msg::joy1Move, 0,
                                  static_cast<std::intptr_t>(in.value & 0xFFFF), atMs});
            }
            return;
        case FakeInput::Kind::SystemClose:
            window = keyboardWindow();
            if (window != nullptr) {
                // Only posts the request; the window stays in live_ until its owner lets it go.
                sink.post(Message{window->id(), 0, msg::sysCommand, scClose, 0, atMs});
            }
            return;
    }
}

}  // namespace zanto::platform::fake
