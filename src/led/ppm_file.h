#pragma once

#include <string>

#include "platform/picture.h"

namespace zanto {

// Writes the picture as a binary PPM (P6) file, to look at a panel outside the program.
// False when the file cannot be written.
bool writePpm(const std::string& path, const platform::Picture& picture);

}  // namespace zanto
