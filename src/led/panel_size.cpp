/*
 * Scales dialog units to pixels; exact halves go to even, so width 35 (52.5) gives 52.
 */
#include "led/panel_size.h"

#include "led/rounding.h"

namespace zanto {

PictureSize panelPictureSize(platform::DialogSize size) {
    return {static_cast<int>(roundHalfEven(1.5L * size.width)),
            static_cast<int>(roundHalfEven(1.625L * size.height))};
}

}  // namespace zanto
