#pragma once

#include <string_view>

#include "platform/window_template.h"

namespace zanto::platform {

// A font from a face name, a cell height and a style word: the stock variable-width font with
// the height and face replaced (the face cut to 31 characters) and bold when the style word,
// in capitals, is "BOLD".
Font makeFont(std::string_view faceName, int height, std::string_view styleWord);

}  // namespace zanto::platform
