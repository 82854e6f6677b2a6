#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/native/native_window.h"
#include "platform/native_keys.h"

namespace zanto::platform::win32 {

class Win32Fonts;
class EditPaste;

// What reached the screen, counted for measurements.
struct ScreenCounters {
    std::int64_t presents = 0;     // pictures handed to panels
    std::int64_t panelPaints = 0;  // pictures drawn on panels
    std::int64_t repaints = 0;     // forced repaints of whole windows
    std::int64_t keyPresses = 0;   // key presses turned into messages
};

// The primary screen's refresh interval, as NativeWindows::refreshIntervalMs gives it.
int screenRefreshIntervalMs();

// What every window of the backend shares.
class Win32Window;

struct WindowContext {
    HINSTANCE instance = nullptr;
    Win32Fonts* fonts = nullptr;
    ScreenCounters* counters = nullptr;
    // The steady millisecond count of the backend's clock.
    std::function<std::int64_t()> nowMs;
    // The moment on that count of an input stamped with a message time (MSG::time).
    std::function<std::int64_t(std::uint32_t)> inputMomentMs;
    // Native timers of a window: one that the window does not handle itself goes here (the
    // joystick service's retries).
    std::function<void(HWND, UINT_PTR)> onTimer;
    // A window is being destroyed.
    std::function<void(Win32Window*)> onGone;
    // The session is ending: called before the end is answered.
    std::function<void()> onSessionEnd;
};

// One window of the program as a native top-level window with the system's own control classes.
// Defined by concern, as every backend's window is: win32_window.cpp (building and control access),
// win32_keys.cpp, win32_events.cpp, win32_panels.cpp, win32_list.cpp and win32_edit.cpp.
class Win32Window final : public NativeWindow {
  public:
    static constexpr const wchar_t* className = L"ZantoWindow";
    // Native timer of the panels' presentation.
    static constexpr UINT_PTR presentTimer = 0x5A01;

    Win32Window(WindowId id, const WindowTemplate& layout, InputSink& input,
                WindowContext& context);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    static void registerClass(HINSTANCE instance);

    std::string text(int control) const override;
    void setText(int control, std::string_view text) override;
    void appendText(int control, std::string_view text) override;
    std::string lastLines(int control, int count) const override;
    void replaceLines(int control, int fromEnd, int count, std::string_view text) override;
    bool checked(int control) const override;
    void setChecked(int control, bool checked) override;
    int focus() const override;
    void setFocus(int control) override;
    int lineCount(int control) const override;
    int firstVisibleLine(int control) const override;
    void scrollLines(int control, int lines) override;
    void addItem(int control, std::string_view item) override;
    void setItems(int control, std::shared_ptr<const ItemList> items) override;
    int itemCount(int control) const override;
    std::string item(int control, int index) const override;
    void selectItem(int control, int index) override;
    int selectedItem(int control) const override;
    void setFont(int control, const Font& font) override;
    Font font(int control) const override;
    DialogSize controlSize(int control) const override;
    void present(int control, const Picture& picture, const PictureRect& changed) override;
    void show() override;
    void activate() override;
    void setOpacity(int alpha) override;
    void setReadOnly(int control, bool readOnly) override;
    void setTextColour(int control, Rgb colour) override;
    void repaintNow() override;
    void deliverKey(int control, const Message& key) override;

    WindowId id() const { return id_; }
    HWND handle() const { return hwnd_; }
    HWND controlHandle(int control) const;
    // The control a native window is or lies in; 0 for the window itself or a stranger.
    int controlOf(HWND hwnd) const;
    // A key message of this window (WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP, WM_SYSKEYUP) becomes a
    // message of the queue; the native one is kept until the keyboard rules have answered.
    void takeKey(const MSG& key);
    // Work spread over the turns of the loop: a long paste going in.
    void continueWork();
    // Work that continueWork still has to do: a wait for input must not hold it up.
    bool hasWork() const;
    // The picture a panel shows now; empty while it shows its blank content.
    Picture shownPicture(int control) const;
    // Paints every panel waiting for its picture now.
    void flushPanels();

  private:
    // A length of the program's pixels as the screen's pixels (the same at 100 %).
    int scaled(int pixels) const;
    struct Control;
    // A key message as it came, with the characters the keyboard layout made of it.
    struct StoredKey {
        MSG key{};
        std::wstring characters;
    };

    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK controlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR subclass, DWORD_PTR data);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // When the input being handled was made: the time of the message last taken from the queue.
    std::int64_t messageMoment() const;
    LRESULT onControlMessage(Control& control, UINT message, WPARAM wParam, LPARAM lParam);

    void build();
    void createControl(const ControlTemplate& t);
    Control* find(int control);
    const Control* find(int control) const;
    Control* findByHandle(HWND hwnd);
    HBRUSH brush(Rgb colour);
    HBRUSH windowBrush();
    Rgb windowColour() const;
    LRESULT colours(HDC dc, HWND control, UINT message);
    void paintBackground(HDC dc);
    // The panel's picture and the background it leaves uncovered.
    void paintPanel(Control& control, HDC dc);
    // Only that part of the panel's picture, where it changed.
    void paintPart(Control& control, HDC dc, const PictureRect& part);
    void blit(const Picture& picture, HDC dc, const PictureRect& part);
    bool drawItem(const DRAWITEMSTRUCT& item);
    void sendKeyToControl(Control& control, const MSG& key, const std::wstring& characters);

    WindowId id_;
    WindowTemplate layout_;
    InputSink& input_;
    WindowContext& context_;
    HWND hwnd_ = nullptr;
    HBITMAP background_ = nullptr;
    SIZE backgroundSize_{};
    std::map<int, std::unique_ptr<Control>> controls_;
    std::map<std::uint32_t, HBRUSH> brushes_;
    KeyStore<StoredKey> keys_;
    int focus_ = 0;  // the focus to give back when the window is active again
    bool repainting_ = false;
    bool layered_ = false;
    std::vector<int> waitingPanels_;
    std::int64_t lastFlushMs_ = -1000;
    int refreshMs_ = 17;
    // The dots per inch the window is drawn at: the system's, or less where it would not fit.
    int dpi_ = 96;
};

}  // namespace zanto::platform::win32
