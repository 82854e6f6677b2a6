#include "platform/window_system.h"

#include <algorithm>
#include <utility>

#include "platform/dialog_keys.h"

namespace zanto::platform {

namespace {

// Internal message for a mouse click on a button, posted by the backends' input.
constexpr std::uint32_t buttonClickMessage = 0x8001;

bool isButton(const Window& window, int control) {
    const ControlTemplate* layout = window.layout().find(control);
    return layout != nullptr && layout->kind == ControlClass::Button;
}

// The kind is a number in the low four bits, not a set of flags, so it is compared whole: 0x10003
// masks to 3 and matches, while a default push button gives 1 and does not.
bool isAutoCheckBox(const Window& window, int control) {
    const ControlTemplate* layout = window.layout().find(control);
    return layout != nullptr && layout->kind == ControlClass::Button &&
           (layout->style & style::bsTypeMask) == style::bsAutoCheckBox;
}

}  // namespace

// Windows that still exist are released here without msg::destroy being sent.
WindowSystem::~WindowSystem() = default;

Window& WindowSystem::create(const WindowTemplate& layout) {
    // Entries are never removed from windows_, so ids start at 1, are not reused, and find can
    // index with id - 1.
    const auto id = static_cast<WindowId>(windows_.size() + 1);
    auto window = std::make_unique<Window>(id, layout);
    // Until the push_back below, find(id) gives null, so an invalidate by id during creation has
    // no effect.
    window->native_ = backend_.windows().create(id, layout, *this);
    windows_.push_back(std::move(window));
    return *windows_.back();
}

void WindowSystem::show(Window& window, MessageHandler handler) {
    if (!window.exists()) {
        return;
    }
    // Handler and open flag are set before the send, so the msg::initDialog handler already sees
    // an open window. It may also destroy it, hence the second exists() test.
    window.handler_ = std::move(handler);
    window.open_ = true;
    send(window, msg::initDialog, 0, 0);
    if (window.exists()) {
        window.native()->show();
        window.paintPending_ = true;
    }
}

void WindowSystem::setControlHandler(Window& window, int control, MessageHandler handler) {
    // Replaces any earlier handler of the control. It must be callable, since dispatchCommand does
    // not test for an empty one.
    window.controlHandlers_[control] = std::move(handler);
}

void WindowSystem::destroy(Window& window) {
    if (!window.exists()) {
        return;
    }
    // Sent while the native window is still there, so the handler can read its controls a last
    // time. Timers and messages are erased afterwards, which also removes those the handler adds
    // for this window.
    send(window, msg::destroy, 0, 0);
    window.open_ = false;
    window.paintPending_ = false;
    window.native_.reset();
    std::erase_if(timers_, [&](const Timer& t) { return t.window == window.id(); });
    std::erase_if(queue_, [&](const Message& m) { return m.window == window.id(); });
}

// Runs the window's handler before returning, past the queue and any control handler.
// messageTime() keeps the time of the message already being dispatched.
int WindowSystem::send(Window& window, std::uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam) {
    return callHandler(window, Message{window.id(), 0, message, wParam, lParam});
}

void WindowSystem::post(const Message& message) {
    queue_.push_back(message);
    // Stamped on posting, not on dispatch: a message posted at 1000 and handled at 1040 reports
    // 1000.
    if (queue_.back().time == unstamped) {
        queue_.back().time = clock().monotonicMs();
    }
}

void WindowSystem::buttonClicked(WindowId window, int control, std::int64_t time) {
    post(Message{window, control, buttonClickMessage, 0, 0, time});
}

void WindowSystem::clickButton(Window& window, int control) {
    if (!window.exists()) {
        return;
    }
    // The flip comes first so that the command's handler reads the new state.
    if (isAutoCheckBox(window, control)) {
        window.setChecked(control, !window.checked(control));
    }
    dispatchCommand(window, Message{window.id(), control, msg::command,
                                    static_cast<std::uintptr_t>(control & 0xFFFF), 0});
}

void WindowSystem::invalidate(Window& window) {
    if (window.exists()) {
        // Only a flag, so several requests before the next paint give one msg::paint.
        window.paintPending_ = true;
    }
}

void WindowSystem::invalidate(WindowId window) {
    if (Window* found = find(window)) {
        invalidate(*found);
    }
}

void WindowSystem::setTimer(Window& window, int timerId, int periodMs) {
    if (!window.exists()) {
        return;
    }
    // At least 1 ms ahead: with a period of 0 the timer could be due at every step and the loop
    // would never rest. Setting a timer again also restarts its countdown.
    const std::int64_t due = clock().monotonicMs() + std::max(periodMs, 1);
    for (auto& timer : timers_) {
        if (timer.window == window.id() && timer.id == timerId) {
            timer.periodMs = periodMs;
            timer.dueMs = due;
            return;
        }
    }
    timers_.push_back(Timer{window.id(), timerId, periodMs, due});
}

// Returns whether the timer existed. Ticks are not queued, so none made earlier can still arrive.
bool WindowSystem::killTimer(Window& window, int timerId) {
    return std::erase_if(timers_, [&](const Timer& t) {
               return t.window == window.id() && t.id == timerId;
           }) > 0;
}

WindowSystem::Step WindowSystem::processOne() {
    backend_.windows().pumpInput(*this);
    Message message;
    bool pending = false;
    if (!queue_.empty()) {
        // Copied and removed before dispatch, because a handler may call processOne itself.
        message = queue_.front();
        queue_.pop_front();
        pending = true;
    } else {
        pending = nextPaint(message) || nextTimer(message);
    }
    if (pending) {
        // Paints and ticks have no stamp yet; they count as made now.
        if (message.time == unstamped) {
            message.time = clock().monotonicMs();
        }
        // Handlers may run waiting loops of their own: the outer message's time comes back.
        const std::int64_t outer = std::exchange(dispatchedTime_, message.time);
        dispatch(message);
        dispatchedTime_ = outer;
    }
    return Step{pending, openWindowCount()};
}

void WindowSystem::waitForWork(std::int64_t deadlineMs) {
    if (!queue_.empty()) {
        return;
    }
    for (const auto& window : windows_) {
        // Same test as in nextPaint. A flag on a window not yet open yields no message, so
        // returning for it would make the loop spin.
        if (window->paintPending_ && window->isOpen()) {
            return;
        }
    }
    // The earliest moment wins: with a deadline of 5000 and timers due at 1200 and 1900, the wait
    // ends by 1200.
    for (const Timer& timer : timers_) {
        deadlineMs = std::min(deadlineMs, timer.dueMs);
    }
    if (deadlineMs > clock().monotonicMs()) {
        backend_.windows().waitForInput(deadlineMs);
    }
}

std::int64_t WindowSystem::messageTime() const {
    return dispatchedTime_ != unstamped ? dispatchedTime_ : backend_.clock().monotonicMs();
}

void WindowSystem::waitWhileOpen(const Window& window, const TurnWork& eachTurn) {
    // The first step does not wait: the caller's work may be due already.
    std::int64_t due = clock().monotonicMs();
    while (window.exists()) {
        if (!processOne().handled) {
            waitForWork(due);
        }
        // Also runs after the step that destroyed the window, so eachTurn must cope with it being
        // gone.
        due = eachTurn ? eachTurn() : never;
    }
}

int WindowSystem::openWindowCount() const {
    return static_cast<int>(
        std::count_if(windows_.begin(), windows_.end(), [](const auto& w) { return w->isOpen(); }));
}

// Also returns destroyed windows, so callers have to check exists().
Window* WindowSystem::find(WindowId id) {
    if (id == 0 || id > windows_.size()) {
        return nullptr;
    }
    return windows_[id - 1].get();
}

bool WindowSystem::nextPaint(Message& out) {
    for (auto& window : windows_) {
        if (window->paintPending_ && window->isOpen()) {
            // Cleared before the handler runs, so an invalidate made while painting asks for a
            // further paint.
            window->paintPending_ = false;
            out = Message{window->id(), 0, msg::paint, 0, 0};
            return true;
        }
    }
    return false;
}

// Takes the timer due earliest. With a period of 100, a tick due at 1000 but taken at 1250 is
// followed by one at 1350, not by the missed ones.
bool WindowSystem::nextTimer(Message& out) {
    const std::int64_t now = clock().monotonicMs();
    auto due = std::min_element(timers_.begin(), timers_.end(),
                                [](const Timer& a, const Timer& b) { return a.dueMs < b.dueMs; });
    if (due == timers_.end() || due->dueMs > now) {
        return false;
    }
    // Late ticks are not queued up: the next one is a full period after this one.
    due->dueMs = now + std::max(due->periodMs, 1);
    out = Message{due->window, 0, msg::timer, static_cast<std::uintptr_t>(due->id), 0};
    return true;
}

void WindowSystem::dispatch(const Message& message) {
    Window* window = find(message.window);
    if (window == nullptr || !window->exists()) {
        return;
    }
    switch (message.id) {
        case msg::keyDown:
            handleKey(*window, message);
            if (keyWatcher_ && window->exists()) {
                KeyWatcher watcher = keyWatcher_;
                watcher(*window, message);
            }
            return;
        case buttonClickMessage:
            // Set before the command runs: a command that waits (Info) already leaves the
            // keyboard where the next key should act.
            window->setFocus(window->layout().keyboardHome != 0 ? window->layout().keyboardHome
                                                                : message.control);
            dispatchCommand(*window, Message{message.window, message.control, msg::command,
                                             static_cast<std::uintptr_t>(message.control), 0});
            return;
        case msg::lButtonUp:
            // A press on a button that was let go off it clicked nothing, but the button took
            // the focus on the press: it goes home all the same.
            if (const int home = window->layout().keyboardHome;
                home != 0 && window->focus() != home && isButton(*window, window->focus())) {
                window->setFocus(home);
            }
            return;
        case msg::command:
            dispatchCommand(*window, message);
            return;
        case msg::sysCommand:
            if (callHandler(*window, message) == 0 && (message.wParam & 0xFFF0) == scClose) {
                destroy(*window);
            }
            return;
        default:
            callHandler(*window, message);
            return;
    }
}

int WindowSystem::callHandler(Window& window, const Message& message) {
    if (!window.handler_ || !window.exists()) {
        return 0;
    }
    // A copy: the handler may replace itself or destroy the window while it runs.
    MessageHandler handler = window.handler_;
    return handler(window, message.id, message.wParam, message.lParam);
}

void WindowSystem::dispatchCommand(Window& window, const Message& message) {
    const int control = lowWord(message.wParam);
    if (auto own = window.controlHandlers_.find(control); own != window.controlHandlers_.end()) {
        // Copied because the handler may replace its own map entry while running.
        MessageHandler handler = own->second;
        if (handler(window, message.id, message.wParam, message.lParam) != 0) {
            return;
        }
    }
    callHandler(window, message);
}

void WindowSystem::handleKey(Window& window, const Message& message) {
    const auto params = KeyParams::unpack(message.lParam);
    const KeyDecision decision =
        decideKey(window.layout(), message.control, static_cast<unsigned>(message.wParam), params);
    switch (decision.outcome) {
        case KeyDecision::Outcome::Click:
            clickButton(window, decision.control);
            break;
        case KeyDecision::Outcome::Close:
            post(Message{window.id(), 0, msg::sysCommand, scClose, 0});
            break;
        case KeyDecision::Outcome::Deliver:
            if (window.exists()) {
                window.native()->deliverKey(decision.control, message);
            }
            break;
        case KeyDecision::Outcome::Focus:
            window.setFocus(decision.control);
            break;
        case KeyDecision::Outcome::Swallow:
            break;
    }
}

}  // namespace zanto::platform
