#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "log/archive_file.h"

namespace zanto {

// The first `maxBytes` of a small text file the teacher made (the start list, the heading).
FileResult readFirstBytes(const std::filesystem::path& path, std::size_t maxBytes,
                          std::string& bytes);

// Text saved by a spreadsheet or an editor, as the timer holds texts (Windows-1252): UTF-8 with
// or without its mark, or else already 1252. `utf8` tells which it was.
std::string text1252Of(std::string_view bytes, bool* utf8 = nullptr);

}  // namespace zanto
