#pragma once

#include <QtGlobal>

namespace zanto::platform::desktop {

// While the application object is being made: a display that is named but cannot be opened
// (a dead X server, a wrong DISPLAY) ends the program with one line on stderr and exit code 2,
// as a missing display does, instead of Qt's abort.
class DisplayGuard {
  public:
    DisplayGuard();
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

    // The display is open: Qt's own handling of its messages comes back.
    void release();

  private:
    QtMessageHandler previous_ = nullptr;
    bool held_ = true;
};

}  // namespace zanto::platform::desktop
