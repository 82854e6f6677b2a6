#pragma once

#include "platform/native/native_window.h"

namespace zanto {

struct PictureSize {
    int width = 0;
    int height = 0;

    friend bool operator==(PictureSize, PictureSize) = default;
};

// A panel's picture size from its size in dialog units, with the fixed pixel size of a dialog
// unit (1.5 x 1.625) rather than the actual dialog font's.
PictureSize panelPictureSize(platform::DialogSize size);

}  // namespace zanto
