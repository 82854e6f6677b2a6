#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bitmap_header.h"
#include "platform/item_list.h"
#include "platform/messages.h"
#include "platform/picture.h"
#include "platform/window_template.h"

namespace zanto::platform {

struct DialogSize {
    int width = 0;
    int height = 0;

    friend bool operator==(DialogSize, DialogSize) = default;
};

// The backend's part of one window: its native controls and their state. The shared window
// system owns it, routes messages for it and never touches it after it is destroyed.
// Every control access names a control of the window's template; texts are Windows-1252.
class NativeWindow {
  public:
    virtual ~NativeWindow() = default;

    virtual std::string text(int control) const = 0;
    // An edit control with esUppercase keeps the text in capitals.
    virtual void setText(int control, std::string_view text) = 0;
    // Edit controls: adds text after the last character without setting the rest again (in
    // capitals with esUppercase). The caret, the selection and the view stay where they are;
    // nothing is left to undo, as after setting the text.
    virtual void appendText(int control, std::string_view text) = 0;
    // Edit controls, lines counted from the end of the text (platform/text_lines.h), each costing
    // what those lines hold, whatever comes before them; a paste still going in is all in first.
    // The last `count` lines, from the first character of the first of them (the whole text when
    // it has fewer lines).
    virtual std::string lastLines(int control, int count) const = 0;
    // Replaces `count` lines, the first of them `fromEnd` lines before the end, with `text`: whole
    // lines, CR LF between them and none after the last (in capitals with esUppercase). The line
    // end after them and every other line stay; so do the view, and the caret and the selection
    // where they lie outside those lines (after them they move with the text); nothing is left to
    // undo. Nothing happens unless 1 <= count <= fromEnd <= the lines of the text.
    virtual void replaceLines(int control, int fromEnd, int count, std::string_view text) = 0;

    virtual bool checked(int control) const = 0;
    virtual void setChecked(int control, bool checked) = 0;

    // The control with the keyboard focus, 0 for none.
    virtual int focus() const = 0;
    virtual void setFocus(int control) = 0;

    // Edit controls: displayed lines (a wrapped line counts once per row, the empty line after a
    // final line end counts too), the first visible line, and scrolling by whole lines.
    virtual int lineCount(int control) const = 0;
    virtual int firstVisibleLine(int control) const = 0;
    virtual void scrollLines(int control, int lines) = 0;

    // List boxes.
    virtual void addItem(int control, std::string_view item) = 0;
    // Replaces every item at once; the list shows them without copying each into a widget.
    virtual void setItems(int control, std::shared_ptr<const ItemList> items) = 0;
    virtual int itemCount(int control) const = 0;
    virtual std::string item(int control, int index) const = 0;
    // Selects the item and scrolls it into view; -1 clears the selection.
    virtual void selectItem(int control, int index) = 0;
    virtual int selectedItem(int control) const = 0;

    virtual void setFont(int control, const Font& font) = 0;
    virtual Font font(int control) const = 0;

    // A control's size as the window system reports it, in dialog units.
    virtual DialogSize controlSize(int control) const = 0;
    // Shows a finished picture on a panel, from its top-left corner, cut at the panel's edge.
    // The panel keeps showing it until the next picture or until the window repaints it.
    // Outside `changed` the picture equals the one last presented to the panel, so only that
    // part is taken (all of it, as the drawer names only what it drew); a panel that holds no
    // picture of this size takes it whole.
    virtual void present(int control, const Picture& picture, const PictureRect& changed) = 0;

    virtual void show() = 0;
    // Brings the shown window to the front with the keyboard, at its focused control.
    virtual void activate() = 0;
    // The whole window with one constant opacity, 0 (invisible) to 255 (opaque), until the
    // next call.
    virtual void setOpacity(int alpha) = 0;
    // An edit control that still shows and scrolls its text but takes no more typing or
    // pasting from the operator; the program may still set its text.
    virtual void setReadOnly(int control, bool readOnly) = 0;
    // A static control's text colour from now on, in place of its table's.
    virtual void setTextColour(int control, Rgb colour) = 0;
    // Repaints the window and all its controls at once; panels lose their pictures.
    virtual void repaintNow() = 0;
    // A key that the keyboard rules left to the control: the control handles it natively
    // (an edit control types the character, Enter starts a new line).
    virtual void deliverKey(int control, const Message& key) = 0;
};

// Posts native input into the thread's message queue.
class InputSink {
  public:
    virtual ~InputSink() = default;
    // A message whose time is unstamped gets the moment of this call.
    virtual void post(const Message& message) = 0;
    // A mouse click on a button: the focus moves to it (or to the window's keyboard home, see
    // WindowTemplate::keyboardHome) and it clicks. time: when the click was made (see
    // Message::time).
    virtual void buttonClicked(WindowId window, int control, std::int64_t time = unstamped) = 0;
    // The window was shown, restored or uncovered: it gets one paint request, however many
    // times this is called before the request is handled.
    virtual void invalidate(WindowId window) = 0;
};

// Creates the backend's windows and brings native input into the queue.
class NativeWindows {
  public:
    virtual ~NativeWindows() = default;
    // Builds the window and all its controls, hidden.
    virtual std::unique_ptr<NativeWindow> create(WindowId id, const WindowTemplate& layout,
                                                 InputSink& input) = 0;
    // The pixel size of a .bmp file, or nothing when it is missing or not a readable bitmap.
    virtual std::optional<PixelSize> bitmapSize(const std::string& file) = 0;
    // Moves any native input that has arrived into the queue, each message with the time its
    // input was made (Message::time). Polls the joystick when its poll is due. Never blocks.
    virtual void pumpInput(InputSink& input) = 0;
    // Blocks the thread until native input arrives, a joystick poll is due (while one is
    // captured) or the clock reaches deadlineMs (Clock::monotonicMs), whichever comes first;
    // returns at once when input is already waiting or the deadline has passed. An end request
    // (platform/os/end_requests.h) counts as input. Repaints and the window manager are answered
    // meanwhile; operator input may already be moved into the queue here, in order and with its
    // times, or be left for the next pumpInput. Returning early does no harm (the loop pumps
    // input after it and, still idle, waits again); returning later than the deadline delays
    // the running times and the clock's tick.
    virtual void waitForInput(std::int64_t deadlineMs) = 0;
    // Whole milliseconds between two pictures of the screen, rounded up (17 for 60 Hz): running
    // times are drawn no more often than this.
    virtual int refreshIntervalMs() = 0;
    // Holds the thread for the given time, as speech and the spoken start do on purpose: the
    // windows still repaint and answer the window manager, but operator input stays where it is
    // and reaches the queue, in order, only at the next pumpInput. Input read off the display
    // meanwhile is input already waiting: the first pump or wait after the hold takes it,
    // without more input to wake it.
    virtual void holdMs(int milliseconds) = 0;
};

}  // namespace zanto::platform
