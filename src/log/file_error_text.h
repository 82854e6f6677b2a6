#pragma once

#include <string>

#include "platform/os/file_error.h"

namespace zanto {

// Why a file operation failed, in the operator's words (Windows-1252).
std::string fileErrorText(platform::FileError error);

}  // namespace zanto
