#pragma once

#include "platform/messages.h"

namespace zanto::platform {

// Joystick 1: its button presses (msg::joy1ButtonDown, wParam the buttons held) and x-axis
// readings (msg::joy1Move, low word of lParam 0..65535) reach the capturing window.
class JoystickService {
  public:
    virtual ~JoystickService() = default;
    // How many joystick devices the service supports; 0 when there is none.
    virtual int deviceCount() = 0;
    // With changedOnly false a move arrives at every poll, changed or not.
    virtual bool capture(WindowId window, int pollMs, bool changedOnly) = 0;
    virtual void release() = 0;
};

}  // namespace zanto::platform
