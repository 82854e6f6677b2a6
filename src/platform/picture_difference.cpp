#include "platform/picture_difference.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace zanto::platform {

namespace {

constexpr int blockPixels = 16;

// The first pixel of [0, count) in which two rows differ, count when none does; whole blocks
// are compared as memory, a pixel at a time only inside the block that differs.
int firstDifference(const Pixel* a, const Pixel* b, int count) {
    int x = 0;
    for (; x + blockPixels <= count; x += blockPixels) {
        if (std::memcmp(a + x, b + x, blockPixels * sizeof(Pixel)) != 0) {
            break;
        }
    }
    for (; x < count; ++x) {
        if (a[x] != b[x]) {
            return x;
        }
    }
    return count;
}

// The last pixel of [from, count) in which two rows differ, from - 1 when none does.
int lastDifference(const Pixel* a, const Pixel* b, int from, int count) {
    int x = count;
    for (; x - blockPixels >= from; x -= blockPixels) {
        if (std::memcmp(a + x - blockPixels, b + x - blockPixels, blockPixels * sizeof(Pixel)) !=
            0) {
            break;
        }
    }
    for (--x; x >= from; --x) {
        if (a[x] != b[x]) {
            return x;
        }
    }
    return from - 1;
}

}  // namespace

PictureRect changedPart(const Picture& before, const Picture& after) {
    assert(before.width() == after.width() && before.height() == after.height());
    const int width = after.width();
    const auto rowBytes = static_cast<std::size_t>(width) * sizeof(Pixel);
    int top = -1;
    int bottom = -1;
    int left = width;
    int right = -1;
    for (int y = 0; y < after.height(); ++y) {
        const std::size_t start = static_cast<std::size_t>(y) * width;
        const Pixel* old = before.pixels().data() + start;
        const Pixel* now = after.pixels().data() + start;
        if (std::memcmp(old, now, rowBytes) == 0) {
            continue;
        }
        if (top < 0) {
            top = y;
        }
        bottom = y;
        left = std::min(left, firstDifference(old, now, left));
        right = std::max(right, lastDifference(old, now, right + 1, width));
    }
    if (top < 0) {
        return PictureRect{};
    }
    return PictureRect{left, top, right - left + 1, bottom - top + 1};
}

PictureUpdate updatePicture(Picture& shown, const Picture& next, const PictureRect& changed) {
    if (shown.empty() && next.empty()) {
        return PictureUpdate{};
    }
    if (shown.empty() || shown.width() != next.width() || shown.height() != next.height()) {
        shown = next;
        return PictureUpdate{next.whole(), true};
    }
    const PictureRect named = changed.intersected(next.whole());
    // A drawer that names a part knows what it drew; a picture that may have changed anywhere
    // (a fresh composition) is compared, so that only what differs goes to the screen.
    const PictureRect differs = named == next.whole() ? changedPart(shown, next) : named;
    // Outside that rectangle the pictures are equal already.
    shown.copyRect(next, differs);
    return PictureUpdate{differs, false};
}

}  // namespace zanto::platform
