#pragma once

class QWidget;

namespace zanto::platform::desktop {

// After the thread was held with Qt told to leave user input alone: makes the X server send
// the window an event that means nothing, so that Qt looks at its X queue again.
//
// Qt's X queue keeps the keys and clicks read while user input was excluded in a list of its
// own, which the event source of Qt's GLib loop does not count: neither the next pass over the
// events nor the next wait would take them until the server sent something more (another key,
// a mouse move). The event brought here is that something; Qt then delivers the kept input
// first, in its order and with its own times. Does nothing where Qt does not draw on X.
void wakeForInputKeptByQt(const QWidget& window);

}  // namespace zanto::platform::desktop
