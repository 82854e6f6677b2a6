#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/backend.h"
#include "platform/window.h"

namespace zanto::platform {

// The thread's windows, its one message queue, the routing of messages to handlers, the dialog
// keyboard handling and the timers: written once, over whichever backend supplies the native
// parts.
class WindowSystem final : public InputSink {
  public:
    explicit WindowSystem(Backend& backend) : backend_(backend) {}
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;
    ~WindowSystem() override;

    Backend& backend() { return backend_; }
    Clock& clock() { return backend_.clock(); }

    // Builds the window and its controls, hidden. The reference stays valid for the life of the
    // window system, also after the window has been destroyed.
    Window& create(const WindowTemplate& layout);
    // The window's handler receives msg::initDialog (from then on the window counts as open),
    // then the window becomes visible and gets a paint request.
    void show(Window& window, MessageHandler handler);
    // A control's own handler sees its commands before the window's handler does; the window's
    // handler sees them too when the control's returns 0.
    void setControlHandler(Window& window, int control, MessageHandler handler);
    // Sends msg::destroy to the handler, then removes the window, its timers and its messages.
    void destroy(Window& window);

    int send(Window& window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    void post(const Message& message) override;
    void buttonClicked(WindowId window, int control, std::int64_t time = unstamped) override;
    // A click made by the program or the keyboard: an auto check box flips, then the command.
    void clickButton(Window& window, int control);
    void invalidate(Window& window);
    void invalidate(WindowId window) override;

    // Ticks arrive as msg::timer with wParam the identifier; setting an existing timer again
    // replaces its period.
    void setTimer(Window& window, int timerId, int periodMs);
    bool killTimer(Window& window, int timerId);

    struct Step {
        bool handled = false;  // false: nothing was pending
        int openWindows = 0;
    };
    // Handles at most one pending message: posted messages and input first, then paint
    // requests, then timers that are due. Reports the windows open afterwards.
    Step processOne();
    // When nothing is pending, blocks until input arrives, a timer is due or the clock reaches
    // deadlineMs, whichever comes first.
    void waitForWork(std::int64_t deadlineMs);
    // When the message being handled was made (Message::time); outside any handler, now.
    // A handler that runs a waiting loop gets its own message's time back after it.
    std::int64_t messageTime() const;

    // The loop's own work of a turn; it returns the moment it next has work to do (never: no
    // work until a message comes).
    using TurnWork = std::function<std::int64_t()>;
    static constexpr std::int64_t never = std::numeric_limits<std::int64_t>::max();
    // The waiting loop of a modal window: every message of the thread is dispatched, waiting for
    // input or the next due moment whenever none is pending, until the window no longer exists.
    // eachTurn, when given, runs after every message step, as the program's main loop does its
    // own work, and says when it is next due.
    void waitWhileOpen(const Window& window, const TurnWork& eachTurn = {});

    // The pixel size of a .bmp file, or nothing when it cannot be read as one.
    std::optional<PixelSize> bitmapSize(const std::string& file) {
        return backend_.windows().bitmapSize(file);
    }

    // Sees every key that went down in a window, after the keyboard rules have done with it:
    // a window whose edit control is read as it is typed in looks at it there.
    using KeyWatcher = std::function<void(Window& window, const Message& key)>;
    void watchKeys(KeyWatcher watcher) { keyWatcher_ = std::move(watcher); }

    int openWindowCount() const;
    Window* find(WindowId id);

  private:
    struct Timer {
        WindowId window = 0;
        int id = 0;
        int periodMs = 0;
        std::int64_t dueMs = 0;
    };

    void dispatch(const Message& message);
    int callHandler(Window& window, const Message& message);
    void dispatchCommand(Window& window, const Message& message);
    void handleKey(Window& window, const Message& message);
    bool nextPaint(Message& out);
    bool nextTimer(Message& out);

    Backend& backend_;
    // The time of the message being dispatched, unstamped outside any.
    std::int64_t dispatchedTime_ = unstamped;
    std::vector<std::unique_ptr<Window>> windows_;
    std::deque<Message> queue_;
    std::vector<Timer> timers_;
    KeyWatcher keyWatcher_;
};

}  // namespace zanto::platform
