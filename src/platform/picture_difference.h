#pragma once

#include "platform/picture.h"

namespace zanto::platform {

// The smallest rectangle inside `within` holding every pixel in which two pictures of one size
// differ; empty when they are equal there. A running time changes a digit or two of its panel
// per picture, and its drawer says which: only that part is compared.
PictureRect changedPart(const Picture& before, const Picture& after, const PictureRect& within);

// Brings `shown` up to `next`, of which only `changed` may differ from `shown`, and returns the
// part that did differ: all of `next` when `shown` holds no picture of its size.
PictureRect updatePicture(Picture& shown, const Picture& next, const PictureRect& changed);

}  // namespace zanto::platform
