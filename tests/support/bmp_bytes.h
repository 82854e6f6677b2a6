#pragma once

#include <string>

#include "platform/colour.h"

namespace zanto::testing {

// A whole 24-bit .bmp file of one colour (bottom-up rows, padded to four bytes).
std::string bmpBytes(int width, int height, platform::Rgb fill);

}  // namespace zanto::testing
