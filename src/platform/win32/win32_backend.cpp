// The Win32 backend: the timer as a native Windows program.
//
// Works (tested under wine on Xvfb):
//  [x] Windows from their control table with the system's classes BUTTON, STATIC, EDIT and
//      LISTBOX, dialog units at 1.5 x 1.625 pixels, centred; caption and minimise box without
//      close box; popups with a dialog frame and a .bmp background from the file.
//  [x] Screens at 125-200 %: the program declares itself DPI-aware and scales windows, controls,
//      fonts and the splash pictures itself; a panel's pixel becomes a block of screen pixels
//      (no blending), so the LED dots stay sharp. Tested at 150 % (LogPixels 144).
//  [x] Panels: 32-bit pictures drawn with SetDIBitsToDevice (StretchDIBits on a scaled screen),
//      at most once per screen refresh and only where they changed, kept and drawn again when
//      the system repaints the panel.
//  [x] The log box: a multi-line EDIT in capitals, grown by the appended line; a paste taken a
//      piece per turn, each piece sized by what the one before cost. Under wine one insertion
//      into an EDIT holding 1 MB costs 15-30 ms by itself, so a 1 MB paste holds each turn for
//      about 20-40 ms (the median), and takes about a minute in all. The archive list: an
//      owner-data LISTBOX (LBS_NODATA) that draws the program's item list, of any length.
//  [x] Every key press in the program's windows goes to the shared keyboard rules as a message;
//      keys the rules leave to a control are sent to it with the characters the keyboard layout
//      made of them. Key releases never act. Repeats are the system's own flag.
//  [x] Button clicks, focus kept across activation, paint requests from WM_PAINT, the close
//      request, message boxes owned by the main window, GetLocalTime and the performance
//      counter, holding the thread with paints and sent messages answered.
//  [x] Layered-window opacity, windows that never take the keyboard, the session's end
//      (WM_QUERYENDSESSION / WM_ENDSESSION) saving the log before the system ends the process.
//  [x] Sound cues through PlaySoundW (aliases, files of the folder, the default sound); a cue's
//      length from its wave header for "not restarted while sounding".
//  [x] Speech: the object registered as "Speech.VoiceText.1" where there is one (its members
//      called as they are), else SAPI 5 with an Italian voice where one is installed, as a Voice
//      under the speech members shared with the other backends.
//  [x] Joystick 1 through winmm capture, retried once a second.
//  [x] The loop waits (MsgWaitForMultipleObjectsEx) for input, its next due moment or an end
//      request; keys, clicks and joystick messages are timed by their message time.
//  [x] The entry (win32_main.cpp): the command line as on Linux, paths kept wide; --esporta on
//      a binary standard output (CR LF once); --documenti in the known folder Documents.
//
// Not tested here (no such device or service under wine on this machine):
//  [ ] Real speech: wine's SAPI answers every Speak with E_NOTIMPL; only the calls and the
//      failure path are tested. The automation object "Speech.VoiceText.1" was never available.
//  [ ] A joystick and the light barrier: wine has none here; only the missing-joystick path
//      and the capture's retry are tested.
//  [ ] Real sound: there is no sound card; PlaySoundW returns at once. Only the calls, the
//      name rules and the lengths read from the wave headers are tested.
//  [ ] A second screen at another scale: the program follows the system's scale, not each
//      monitor's; on such a monitor Windows stretches the window (wine has no such setup here).
#include "platform/win32/win32_backend.h"

#include <algorithm>
#include <fstream>

#include "platform/bitmap_header.h"
#include "platform/os/end_requests.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_fonts.h"
#include "platform/win32/win32_joystick.h"
#include "platform/win32/win32_message_boxes.h"
#include "platform/win32/win32_sound.h"
#include "platform/win32/win32_speech.h"
#include "platform/win32/win32_text.h"

namespace zanto::platform::win32 {

namespace {

bool isKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

HINSTANCE thisModule() {
    return GetModuleHandleW(nullptr);
}

}  // namespace

struct Win32Backend::Impl final : NativeWindows {
    Win32Clock clock;
    Win32Fonts fonts;
    ScreenCounters counters;
    std::vector<Win32Window*> windows;
    Win32MessageBoxes boxes{[this] { return ownerWindow(); }};
    Win32Sound sound;
    Win32Speech speech;
    Win32Joystick joystick{[this](WindowId id) {
        Win32Window* w = find(id);
        return w ? w->handle() : nullptr;
    }};
    WindowContext context;

    explicit Impl(std::filesystem::path folder)
        : sound(std::move(folder), [this] { return clock.monotonicMs(); }) {
        Win32Window::registerClass(thisModule());
        context.instance = thisModule();
        context.fonts = &fonts;
        context.counters = &counters;
        context.nowMs = [this] { return clock.monotonicMs(); };
        context.inputMomentMs = [this](std::uint32_t time) {
            return clock.monotonicMsOfMessage(time);
        };
        context.onTimer = [this](HWND hwnd, UINT_PTR timer) { joystick.onTimer(hwnd, timer); };
        context.onGone = [this](Win32Window* gone) { std::erase(windows, gone); };
    }

    std::unique_ptr<NativeWindow> create(WindowId id, const WindowTemplate& layout,
                                         InputSink& input) override;

    std::optional<PixelSize> bitmapSize(const std::string& file) override {
        std::ifstream in(std::filesystem::path(toWide(file)), std::ios::binary);
        std::string header(bitmapHeaderBytes, '\0');
        if (!in.read(header.data(), static_cast<std::streamsize>(header.size()))) {
            return std::nullopt;
        }
        return bitmapHeaderSize(header);
    }

    void pumpInput(InputSink&) override {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (isKeyMessage(message.message)) {
                if (Win32Window* window = windowOf(message.hwnd)) {
                    window->takeKey(message);
                    continue;
                }
                TranslateMessage(&message);
            }
            DispatchMessageW(&message);
        }
        for (Win32Window* window : windows) {
            window->continueWork();
        }
    }

    void waitForInput(std::int64_t deadlineMs) override {
        if (endRequested()) {
            return;
        }
        const std::int64_t left = deadlineMs - clock.monotonicMs();
        if (left <= 0 || std::any_of(windows.begin(), windows.end(),
                                     [](const Win32Window* w) { return w->hasWork(); })) {
            return;
        }
        // The joystick's capture and its retries post to the queue: no poll of our own is due.
        const DWORD timeout = static_cast<DWORD>(std::min<std::int64_t>(left, INFINITE - 1));
        const std::intptr_t wake = endRequestWakeHandle();
        HANDLE event = wake == noEndRequestWakeHandle ? nullptr : reinterpret_cast<HANDLE>(wake);
        // MWMO_INPUTAVAILABLE: input already seen by an earlier peek still ends the wait.
        MsgWaitForMultipleObjectsEx(event ? 1 : 0, event ? &event : nullptr, timeout, QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
    }

    int refreshIntervalMs() override {
        int hz = 0;
        if (HDC screen = GetDC(nullptr)) {
            hz = GetDeviceCaps(screen, VREFRESH);
            ReleaseDC(nullptr, screen);
        }
        // 0 and 1 mean the hardware's default rate.
        if (hz <= 1) {
            hz = 60;
        }
        return (1000 + hz - 1) / hz;
    }

    void holdMs(int milliseconds) override {
        // Paints and messages sent by the system (the session's end among them) are answered;
        // keys, clicks and posted messages wait in the queue, in their order.
        const std::int64_t until = clock.monotonicMs() + milliseconds;
        for (std::int64_t left = milliseconds; left > 0; left = until - clock.monotonicMs()) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0,
                                PM_REMOVE | PM_QS_PAINT | PM_QS_SENDMESSAGE)) {
                DispatchMessageW(&message);
            }
            MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left),
                                        QS_PAINT | QS_SENDMESSAGE, 0);
        }
    }

    Win32Window* find(WindowId id) const {
        auto it = std::find_if(windows.begin(), windows.end(),
                               [id](const Win32Window* w) { return w->id() == id; });
        return it == windows.end() ? nullptr : *it;
    }

    Win32Window* windowOf(HWND hwnd) const {
        HWND root = GetAncestor(hwnd, GA_ROOT);
        auto it = std::find_if(windows.begin(), windows.end(),
                               [root](const Win32Window* w) { return w->handle() == root; });
        return it == windows.end() ? nullptr : *it;
    }

    // The first of the program's windows that shows and takes the keyboard: the main window
    // once it is up.
    HWND ownerWindow() const {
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
    auto window = std::make_unique<Win32Window>(id, layout, input, context);
    windows.push_back(window.get());
    return window;
}

Win32Backend::Win32Backend(std::filesystem::path folder)
    : impl_(std::make_unique<Impl>(std::move(folder))) {}

Win32Backend::~Win32Backend() = default;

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
    impl_->context.onSessionEnd = std::move(handler);
}

void Win32Backend::answerMessageBoxesWith(std::optional<MessageBoxAnswer> answer) {
    impl_->boxes.answerWith(answer);
}

const std::vector<std::string>& Win32Backend::answeredMessageBoxes() const {
    return impl_->boxes.answered();
}

HWND Win32Backend::windowHandle(WindowId window) const {
    const Win32Window* w = impl_->find(window);
    return w ? w->handle() : nullptr;
}

HWND Win32Backend::controlHandle(WindowId window, int control) const {
    const Win32Window* w = impl_->find(window);
    return w ? w->controlHandle(control) : nullptr;
}

Picture Win32Backend::shownPicture(WindowId window, int control) const {
    const Win32Window* w = impl_->find(window);
    return w ? w->shownPicture(control) : Picture{};
}

const ScreenCounters& Win32Backend::counters() const {
    return impl_->counters;
}

}  // namespace zanto::platform::win32
