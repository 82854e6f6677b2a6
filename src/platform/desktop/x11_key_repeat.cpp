// Kept apart: the X11 headers define macros (KeyPress, None, Bool) that clash with Qt's names.
#include <QGuiApplication>

#include "platform/desktop/held_keys.h"

#if __has_include(<X11/XKBlib.h>) && defined(ZANTO_HAVE_X11)
#include <X11/XKBlib.h>
#define ZANTO_X11_KEY_REPEAT 1
#endif

namespace zanto::platform::desktop {

bool askForRepeatsWithoutReleases() {
#if defined(ZANTO_X11_KEY_REPEAT)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->display() == nullptr) {
        return false;
    }
    // Qt reads its events from the same connection, so the flag applies to them.
    Bool supported = False;
    return XkbSetDetectableAutoRepeat(x11->display(), True, &supported) && supported;
#else
    return false;
#endif
}

}  // namespace zanto::platform::desktop
