#pragma once

#include <cstddef>

namespace zanto::platform {

// Fills the buffer from the operating system's source of secure random bytes (getrandom on
// Linux, RtlGenRandom on Windows). False, with the buffer not to be used, when the source
// gives nothing: a secret must never come from anywhere weaker.
bool secureRandomBytes(unsigned char* out, std::size_t count);

}  // namespace zanto::platform
