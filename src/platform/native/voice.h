#pragma once

#include <string_view>

#include "platform/native/speech_engine.h"

namespace zanto::platform {

// A text-to-speech facility, as the speech engine's members use it. One voice speaks one text
// at a time.
class Voice {
  public:
    virtual ~Voice() = default;
    // Whether it can speak at all (its library and voice are there); asked at each creation of
    // an engine object, so that a voice installed meanwhile is found.
    virtual bool available() = 0;
    // Starts speaking the text (Windows-1252) and returns at once: resultOk, or why it cannot.
    virtual ResultCode speakAsync(std::string_view text) = 0;
    virtual bool isSpeaking() = 0;
    // Silences what it is speaking.
    virtual void stop() = 0;
};

}  // namespace zanto::platform
