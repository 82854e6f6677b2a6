// The one place where the backend speaks X for input: Qt hides the X connection elsewhere.
#include "platform/desktop/x11_input_wake.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>

#if __has_include(<xcb/xcb.h>) && defined(ZANTO_HAVE_XCB)
#include <xcb/xcb.h>
#define ZANTO_X11_INPUT_WAKE 1
#endif

namespace zanto::platform::desktop {

#if defined(ZANTO_X11_INPUT_WAKE)

namespace {

// A name of the program's own: Qt ignores a change of a property it does not know.
xcb_atom_t wakeAtom(xcb_connection_t* connection) {
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (atom == XCB_ATOM_NONE) {
        static constexpr char name[] = "_ZANTO_INPUT_WAKE";
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        if (reply != nullptr) {
            atom = reply->atom;
            std::free(reply);
        }
    }
    return atom;
}

}  // namespace

void wakeForInputKeptByQt(const QWidget& window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr ||
        !window.testAttribute(Qt::WA_WState_Created)) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t atom = wakeAtom(connection);
    if (atom == XCB_ATOM_NONE) {
        return;
    }
    // As if a property of the window had changed, sent to the program that made the window
    // (no event mask): nothing on the server changes.
    xcb_property_notify_event_t event{};
    event.response_type = XCB_PROPERTY_NOTIFY;
    event.window = static_cast<xcb_window_t>(window.winId());
    event.atom = atom;
    event.time = XCB_CURRENT_TIME;
    event.state = XCB_PROPERTY_NEW_VALUE;
    xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

#else

void wakeForInputKeptByQt(const QWidget&) {}

#endif

}  // namespace zanto::platform::desktop
