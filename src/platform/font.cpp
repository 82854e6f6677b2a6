/*
 * Builds a font by changing the height, weight and face of a stock one.
 */
#include "platform/font.h"

#include "platform/windows1252.h"

namespace zanto::platform {

namespace {
constexpr std::size_t maxFaceLength = 31;
const Font stockVariableFont{"MS Sans Serif", 13, 400};
}  // namespace

Font makeFont(std::string_view faceName, int height, std::string_view styleWord) {
    Font font = stockVariableFont;
    font.height = height;
    if (toUpper1252(styleWord) == "BOLD") {
        font.weight = 700;
    }
    // substr clamps, so a short name stays whole and 40 characters become 31.
    font.face = std::string(faceName.substr(0, maxFaceLength));
    return font;
}

}  // namespace zanto::platform
