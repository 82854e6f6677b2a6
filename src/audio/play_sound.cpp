#include "audio/audio.h"

namespace zanto {

void Audio::playSound(std::string_view name, std::uint32_t flags) {
    // The name goes over as a C string of at most 255 characters.
    const std::string_view untilZero = name.substr(0, name.find('\0'));
    backend_.sound().play(untilZero.substr(0, soundNameLimit), flags);
}

}  // namespace zanto
