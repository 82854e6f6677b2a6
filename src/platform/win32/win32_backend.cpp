// The Win32 backend: the timer as a native Windows program. What works, what was measured and
// what cannot be tested under wine: docs/backend-win32.md.
#include "platform/win32/win32_backend.h"

#include <algorithm>

#include "platform/bitmap_header.h"
#include "platform/os/end_requests.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_fonts.h"
#include "platform/win32/win32_joystick.h"
#include "platform/win32/win32_message_boxes.h"
#include "platform/win32/win32_sound.h"
#include "platform/win32/win32_speech.h"
#include "platform/win32/win32_text.h"
#include "platform/windows1252.h"

namespace zanto::platform::win32 {

namespace {

// The messages pumpInput takes out of the normal dispatch; the WM_SYS pair covers keys pressed
// with Alt and F10.
bool isKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

// The handle of the running executable. The call adds no reference, so it is never freed.
HINSTANCE thisModule() {
    return GetModuleHandleW(nullptr);
}

}  // namespace

// Several members and the context hold callbacks that capture `this`, so an Impl has to stay at
// one address; the backend keeps it behind a pointer. The clock and the window list are declared
// ahead of the services that call back into them and so outlive them on destruction.
struct Win32Backend::Impl final : NativeWindows {
    Win32Clock clock;
    Win32Fonts fonts;
    ScreenCounters counters;
    // Not owned: create hands the window itself to the caller, and `onGone` takes the pointer out
    // again. The order is that of creation, which ownerWindow relies on.
    std::vector<Win32Window*> windows;
    Win32MessageBoxes boxes{[this] { return ownerWindow(); }};
    Win32Sound sound;
    Win32Speech speech;
    // The handle is looked up at each call, so an id whose window has gone gives null instead of
    // an old handle.
    Win32Joystick joystick{[this](WindowId id) {
        Win32Window* w = find(id);
        return w ? w->handle() : nullptr;
    }};
    // Holds pointers and callbacks into this Impl, so the windows made with it must be gone before
    // the backend is.
    WindowContext context;

    explicit Impl(std::filesystem::path folder)
        : sound(std::move(folder), [this] { return clock.monotonicMs(); }) {
        // Must come before the first window, since a window can only be created from a registered
        // class.
        Win32Window::registerClass(thisModule());
        context.instance = thisModule();
        context.fonts = &fonts;
        context.counters = &counters;
        context.nowMs = [this] { return clock.monotonicMs(); };
        context.inputMomentMs = [this](std::uint32_t time) {
            return clock.monotonicMsOfMessage(time);
        };
        context.onTimer = [this](HWND hwnd, UINT_PTR timer) { joystick.onTimer(hwnd, timer); };
        // Keeps find, windowOf and the loops over the list from reaching a window that no longer
        // exists.
        context.onGone = [this](Win32Window* gone) { std::erase(windows, gone); };
    }

    std::unique_ptr<NativeWindow> create(WindowId id, const WindowTemplate& layout,
                                         InputSink& input) override;

    std::optional<PixelSize> bitmapSize(const std::string& file) override {
        return bitmapFileSize(pathFrom1252(file));
    }

    // Empties the queue without waiting, then gives each window a turn at its unfinished work.
    void pumpInput(InputSink&) override {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (isKeyMessage(message.message)) {
                // Keys go whole to the top-level window, even when the focus is in one of its
                // controls. They skip TranslateMessage and DispatchMessage here, so this loop
                // makes no WM_CHAR from them.
                if (Win32Window* window = windowOf(message.hwnd)) {
                    window->takeKey(message);
                    continue;
                }
                // For keys of windows outside the list: the characters it makes are posted to the
                // queue and picked up by this same loop.
                TranslateMessage(&message);
            }
            DispatchMessageW(&message);
        }
        for (Win32Window* window : windows) {
            window->continueWork();
        }
    }

    // MsgWaitForMultipleObjectsEx with QS_ALLINPUT and MWMO_INPUTAVAILABLE over the time left
    // and the end request's event (endRequestWakeHandle); the joystick's MM_JOY1* messages come
    // through the queue by themselves.
    void waitForInput(std::int64_t deadlineMs) override {
        if (endRequested()) {
            return;
        }
        // The time left has 64 bits but the wait takes 32. Holding it to INFINITE - 1 below keeps
        // a far deadline from being cut short or turning into an endless wait.
        const std::int64_t left = deadlineMs - clock.monotonicMs();
        // Unfinished work must not sleep until the deadline: returning at once lets the next
        // pumpInput continue it.
        if (left <= 0 || std::any_of(windows.begin(), windows.end(),
                                     [](const Win32Window* w) { return w->hasWork(); })) {
            return;
        }
        // The joystick's capture and its retries post to the queue: no poll of our own is due.
        const DWORD timeout = static_cast<DWORD>(std::min<std::int64_t>(left, INFINITE - 1));
        const std::intptr_t wake = endRequestWakeHandle();
        // Without a wake handle the count passed is 0, and only the queue or the timeout ends the
        // wait. The result is not looked at, so callers have to check for themselves what
        // happened.
        HANDLE event = wake == noEndRequestWakeHandle ? nullptr : reinterpret_cast<HANDLE>(wake);
        // MWMO_INPUTAVAILABLE: input already seen by an earlier peek still ends the wait.
        MsgWaitForMultipleObjectsEx(event ? 1 : 0, event ? &event : nullptr, timeout, QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
    }

    int refreshIntervalMs() override { return screenRefreshIntervalMs(); }

    void holdMs(int milliseconds) override {
        // Paints and messages sent by the system (the session's end among them) are answered;
        // keys, clicks and posted messages wait in the queue, in their order.
        const std::int64_t until = clock.monotonicMs() + milliseconds;
        // The end is fixed once and the rest measured anew each turn, so time spent painting
        // counts: a paint 50 ms into a hold of 200 leaves about 150. Zero or less returns at once.
        for (std::int64_t left = milliseconds; left > 0; left = until - clock.monotonicMs()) {
            MSG message;
            // Messages sent from other threads are handled inside the peek itself; what it returns
            // for dispatch are the paints.
            while (PeekMessageW(&message, nullptr, 0, 0,
                                PM_REMOVE | PM_QS_PAINT | PM_QS_SENDMESSAGE)) {
                DispatchMessageW(&message);
            }
            // The wake mask matches the peek's filter. If it included keys or posted messages,
            // which stay queued here, their arrival would wake the loop for nothing.
            MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left),
                                        QS_PAINT | QS_SENDMESSAGE, 0);
        }
    }

    Win32Window* find(WindowId id) const {
        auto it = std::find_if(windows.begin(), windows.end(),
                               [id](const Win32Window* w) { return w->id() == id; });
        return it == windows.end() ? nullptr : *it;
    }

    // Messages often name a child control, so this climbs to the top-level window before
    // searching. Null for a window that is not in the list.
    Win32Window* windowOf(HWND hwnd) const {
        HWND root = GetAncestor(hwnd, GA_ROOT);
        auto it = std::find_if(windows.begin(), windows.end(),
                               [root](const Win32Window* w) { return w->handle() == root; });
        return it == windows.end() ? nullptr : *it;
    }

    // The first of the program's windows that shows and takes the keyboard: the main window
    // once it is up.
    HWND ownerWindow() const {
        // The styles are read at each call, so the answer follows windows as they are shown and
        // hidden. Null when none qualifies.
        for (const Win32Window* window : windows) {
            HWND hwnd = window->handle();
            if (IsWindowVisible(hwnd) &&
                (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE) == 0) {
                return hwnd;
            }
        }
        return nullptr;
    }
};

std::unique_ptr<NativeWindow> Win32Backend::Impl::create(WindowId id, const WindowTemplate& layout,
                                                         InputSink& input) {
    // The window joins the list only once its constructor has finished, so one that throws leaves
    // no dangling pointer behind.
    auto window = std::make_unique<Win32Window>(id, layout, input, context);
    windows.push_back(window.get());
    return window;
}

Win32Backend::Win32Backend(std::filesystem::path folder)
    : impl_(std::make_unique<Impl>(std::move(folder))) {}

// Defaulted here and not in the header because `unique_ptr` needs the complete Impl to delete it.
Win32Backend::~Win32Backend() = default;

// This and the accessors below return references into the Impl, valid only as long as the backend
// lives.
Clock& Win32Backend::clock() {
    return impl_->clock;
}
NativeWindows& Win32Backend::windows() {
    return *impl_;
}
MessageBoxes& Win32Backend::messageBoxes() {
    return impl_->boxes;
}
SoundService& Win32Backend::sound() {
    return impl_->sound;
}
SpeechEngines& Win32Backend::speech() {
    return impl_->speech;
}
JoystickService& Win32Backend::joystick() {
    return impl_->joystick;
}

void Win32Backend::onSessionEnd(std::function<void()> handler) {
    // Replaces any handler set before; it is kept in the context that create passes to windows.
    impl_->context.onSessionEnd = std::move(handler);
}

void Win32Backend::answerMessageBoxesWith(std::optional<MessageBoxAnswer> answer) {
    impl_->boxes.answerWith(answer);
}

const std::vector<std::string>& Win32Backend::answeredMessageBoxes() const {
    return impl_->boxes.answered();
}

// Null when no window has this id, as after the window has gone.
HWND Win32Backend::windowHandle(WindowId window) const {
    const Win32Window* w = impl_->find(window);
    return w ? w->handle() : nullptr;
}

HWND Win32Backend::controlHandle(WindowId window, int control) const {
    const Win32Window* w = impl_->find(window);
    return w ? w->controlHandle(control) : nullptr;
}

// An unknown window gives an empty picture, so callers need no separate check for it.
Picture Win32Backend::shownPicture(WindowId window, int control) const {
    const Win32Window* w = impl_->find(window);
    return w ? w->shownPicture(control) : Picture{};
}

// A reference to the running counters, not a snapshot: copy them to compare before and after.
const ScreenCounters& Win32Backend::counters() const {
    return impl_->counters;
}

}  // namespace zanto::platform::win32
