#pragma once

#include "platform/native/clock.h"
#include "platform/native/joystick_service.h"
#include "platform/native/message_box.h"
#include "platform/native/native_window.h"
#include "platform/native/sound_service.h"
#include "platform/native/speech_engine.h"

namespace zanto::platform {

// Everything native the timer needs, supplied by one backend: the desktop one (Qt, SDL,
// espeak-ng) for the Linux program, the Win32 one for the Windows program, the fake one in tests.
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
