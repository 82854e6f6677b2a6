#pragma once

#include "platform/picture.h"

namespace zanto::platform {

// The smallest rectangle holding every pixel in which two pictures of one size differ; empty
// when they are equal.
PictureRect changedPart(const Picture& before, const Picture& after);

// What bringing a shown picture up to the next one changed.
struct PictureUpdate {
    PictureRect changed;   // the part that differed: all of the next picture when resized
    bool resized = false;  // the picture took another size (or came first, or went): what it
                           // leaves uncovered around it changed too
};

// Brings `shown` up to `next`, of which only `changed` may differ from `shown`. A part smaller
// than the whole picture is taken as it is: its drawer redrew just that. The whole picture is
// compared with `shown` first, and only the part that differs is taken. Nothing changes when
// both are empty.
PictureUpdate updatePicture(Picture& shown, const Picture& next, const PictureRect& changed);

}  // namespace zanto::platform
