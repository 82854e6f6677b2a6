#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/native/native_window.h"

namespace zanto::platform {

class Window;

// A window's or a control's message handler: 1 handled, 0 not handled (default handling goes on).
using MessageHandler = std::function<int(Window& window, std::uint32_t message,
                                         std::uintptr_t wParam, std::intptr_t lParam)>;

// One window of the program as the timer sees it. Control access goes to the backend while the
// window exists and has no effect afterwards (reads then give empty values), so code that still
// draws in the turn in which the window was destroyed is harmless.
class Window {
  public:
    Window(WindowId id, WindowTemplate layout) : id_(id), layout_(std::move(layout)) {}

    WindowId id() const { return id_; }
    const WindowTemplate& layout() const { return layout_; }
    // From creation until destruction.
    bool exists() const { return native_ != nullptr; }
    // From the initialisation message until destruction.
    bool isOpen() const { return open_; }

    std::string text(int control) const;
    void setText(int control, std::string_view text);
    void appendText(int control, std::string_view text);
    // Lines counted from the end (see NativeWindow::lastLines and replaceLines).
    std::string lastLines(int control, int count) const;
    void replaceLines(int control, int fromEnd, int count, std::string_view text);
    bool checked(int control) const;
    void setChecked(int control, bool checked);
    int focus() const;
    void setFocus(int control);
    int lineCount(int control) const;
    int firstVisibleLine(int control) const;
    void scrollLines(int control, int lines);
    void addItem(int control, std::string_view item);
    void setItems(int control, std::shared_ptr<const ItemList> items);
    int itemCount(int control) const;
    std::string item(int control, int index) const;
    void selectItem(int control, int index);
    int selectedItem(int control) const;
    void setFont(int control, const Font& font);
    Font font(int control) const;
    DialogSize controlSize(int control) const;
    // The whole picture may differ from the panel's last one.
    void present(int control, const Picture& picture);
    // Only `changed` differs from the panel's last picture (see NativeWindow::present).
    void present(int control, const Picture& picture, const PictureRect& changed);
    void repaintNow();
    // The window takes the keyboard, at its focused control (see NativeWindow::activate).
    void activate();
    void setOpacity(int alpha);
    void setReadOnly(int control, bool readOnly);
    void setTextColour(int control, Rgb colour);

  private:
    friend class WindowSystem;

    NativeWindow* native() const { return native_.get(); }
    bool hasControl(int control) const { return native_ && layout_.find(control) != nullptr; }

    WindowId id_;
    WindowTemplate layout_;
    std::unique_ptr<NativeWindow> native_;
    MessageHandler handler_;
    std::map<int, MessageHandler> controlHandlers_;
    bool open_ = false;
    bool paintPending_ = false;
};

}  // namespace zanto::platform
