#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/native/native_window.h"
#include "platform/native_keys.h"

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

namespace zanto::platform::desktop {

class HeldKeys;
class RefreshPacer;
class StaticControl;

// What reached the screen, counted for measurements.
struct ScreenCounters {
    std::int64_t presents = 0;      // pictures handed to panels
    std::int64_t panelPaints = 0;   // panel paints that drew a picture
    std::int64_t panelFlushes = 0;  // flushes that brought changed panels to the screen
    std::int64_t windowSends = 0;   // of those, sent straight to an X11 window, past Qt's flush
    std::int64_t repaints = 0;      // forced repaints of whole windows
    std::int64_t keyPresses = 0;    // key presses turned into messages
    std::int64_t turns = 0;         // looks for input: turns of the main loop and modal loops
};

// One window of the program as Qt widgets, built from its control table.
// Defined by concern, as every backend's window is: desktop_window.cpp (building and control
// access), desktop_keys.cpp, desktop_events.cpp, desktop_panels.cpp, desktop_list.cpp and
// desktop_edit.cpp.
class DesktopWindow final : public NativeWindow {
  public:
    DesktopWindow(WindowId id, const WindowTemplate& layout, InputSink& input,
                  ScreenCounters& counters, HeldKeys& heldKeys,
                  std::function<void(DesktopWindow*)> onGone);
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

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

    // Called by the backend's application-wide event filter for events of this window's
    // widgets (and of its native window); true when the event is eaten.
    bool filter(QObject* receiver, QEvent* event);
    bool owns(const QObject* receiver) const;

    WindowId id() const { return id_; }
    QWidget* topWidget() const { return top_; }
    // The widget the controls lie on: the top widget, or inside a frame, the client area.
    QWidget* clientWidget() const { return client_; }
    QWidget* controlWidget(int control) const;
    // The picture a panel shows now; empty while it shows its blank content.
    Picture shownPicture(int control) const;
    // Paints the panels changed since the last frame when the next frame is due.
    void flushDuePanels();

  private:
    struct Control;

    void build();
    Control* find(int control);
    const Control* find(int control) const;
    int controlOf(const QObject* widget) const;
    void keyReleased(const QKeyEvent& key);
    void postKey(QKeyEvent& key);
    void requestPaint();
    void buildClientArea();

    WindowId id_;
    WindowTemplate layout_;
    InputSink& input_;
    ScreenCounters& counters_;
    HeldKeys& heldKeys_;
    std::function<void(DesktopWindow*)> onGone_;
    QWidget* top_ = nullptr;
    QWidget* client_ = nullptr;
    // Receives the widgets' signals; deleting it cuts them off before the widgets go.
    std::unique_ptr<QObject> signalContext_;
    std::map<int, std::unique_ptr<Control>> controls_;
    std::unique_ptr<RefreshPacer> pacer_;
    KeyStore<std::unique_ptr<QKeyEvent>> keys_;
    const QKeyEvent* passing_ = nullptr;  // a key being re-delivered, let through the filter
    std::int64_t clickTime_ = unstamped;  // of the latest mouse release
    bool repainting_ = false;
};

}  // namespace zanto::platform::desktop
