#pragma once

#include "platform/picture.h"

namespace zanto::platform {

// The smallest rectangle inside `within` holding every pixel in which two pictures of one size
// differ; empty when they are equal there. A running time changes a digit or two of its panel
// per picture, and its drawer says which: only that part is compared.
PictureRect changedPart(const Picture& before, const Picture& after, const PictureRect& within);

// What bringing a shown picture up to the next one changed.
struct PictureUpdate {
    PictureRect changed;   // the part that differed: all of the next picture when resized
    bool resized = false;  // the picture took another size (or came first, or went): what it
                           // leaves uncovered around it changed too
};

// Brings `shown` up to `next`, of which only `changed` may differ from `shown`. Nothing changes
// when both are empty.
PictureUpdate updatePicture(Picture& shown, const Picture& next, const PictureRect& changed);

}  // namespace zanto::platform
