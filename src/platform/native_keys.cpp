/*
 * Translates key codes between a backend and the virtual keys: letters and digits keep their
 * value, the others are searched in the backend's table, where the first match wins.
 */
#include "platform/native_keys.h"

namespace zanto::platform {

namespace {

bool isLetterOrDigit(std::int64_t code) {
    return (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
}

}  // namespace

unsigned virtualKeyFrom(std::int64_t native, std::span<const NamedKey> named) {
    if (isLetterOrDigit(native)) {
        return static_cast<unsigned>(native);
    }
    for (const NamedKey& key : named) {
        if (key.native == native) {
            return key.virtualKey;
        }
    }
    return vk::other;
}

std::int64_t nativeKeyFrom(unsigned virtualKey, std::span<const NamedKey> named,
                           std::int64_t unknown) {
    // The table goes first here, so an entry for a letter or digit overrides its ASCII value.
    for (const NamedKey& key : named) {
        if (key.virtualKey == virtualKey) {
            return key.native;
        }
    }
    return isLetterOrDigit(virtualKey) ? static_cast<std::int64_t>(virtualKey) : unknown;
}

unsigned char typedCharacter(unsigned char typed) {
    // Tab (0x09) gives 0, while 0x7F and above pass unchanged.
    return (typed >= 0x20 || typed == '\r') ? typed : 0;
}

}  // namespace zanto::platform
