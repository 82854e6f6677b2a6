#pragma once

#include "platform/clock.h"
#include "platform/joystick_service.h"
#include "platform/message_box.h"
#include "platform/native_window.h"
#include "platform/sound_service.h"
#include "platform/speech_engine.h"

namespace zanto::platform {

// Everything native the timer needs, supplied by one backend: the desktop one for the program,
// the fake one in tests.
class Backend {
  public:
    virtual ~Backend() = default;
    virtual Clock& clock() = 0;
    virtual NativeWindows& windows() = 0;
    virtual MessageBoxes& messageBoxes() = 0;
    virtual SoundService& sound() = 0;
    virtual SpeechEngines& speech() = 0;
    virtual JoystickService& joystick() = 0;
};

}  // namespace zanto::platform
