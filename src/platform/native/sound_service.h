#pragma once

#include <cstdint>
#include <string_view>

namespace zanto::platform {

namespace sound {
constexpr std::uint32_t sync = 0;   // returns when the sound has played to its end
constexpr std::uint32_t async = 1;  // returns at once; the sound plays on
// With async: when this same cue is still sounding, it plays on and the request does nothing.
// A run of requests then sounds as a run of whole cues instead of a stutter of cut-off starts.
constexpr std::uint32_t noRestart = 0x10;
}  // namespace sound

// The wave sound service: plays a cue by name (an alias first, then a file in the current
// directory); a new sound stops the program's previous one.
class SoundService {
  public:
    virtual ~SoundService() = default;
    virtual void play(std::string_view name, std::uint32_t flags) = 0;
};

}  // namespace zanto::platform
