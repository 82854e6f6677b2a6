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

PictureRect changedPart(const Picture& before, const Picture& after, const PictureRect& within) {
    assert(before.width() == after.width() && before.height() == after.height());
    const int x0 = std::max(within.x, 0);
    const int y0 = std::max(within.y, 0);
    const int x1 = std::min(within.x + within.width, after.width());
    const int y1 = std::min(within.y + within.height, after.height());
    if (x1 <= x0 || y1 <= y0) {
        return PictureRect{};
    }
    const int width = after.width();
    const int span = x1 - x0;
    const auto spanBytes = static_cast<std::size_t>(span) * sizeof(Pixel);
    int top = -1;
    int bottom = -1;
    int left = span;  // relative to x0 from here on
    int right = -1;
    for (int y = y0; y < y1; ++y) {
        const std::size_t start = static_cast<std::size_t>(y) * width + x0;
        const Pixel* old = before.pixels().data() + start;
        const Pixel* now = after.pixels().data() + start;
        if (std::memcmp(old, now, spanBytes) == 0) {
            continue;
        }
        if (top < 0) {
            top = y;
        }
        bottom = y;
        left = std::min(left, firstDifference(old, now, left));
        right = std::max(right, lastDifference(old, now, right + 1, span));
    }
    if (top < 0) {
        return PictureRect{};
    }
    return PictureRect{x0 + left, top, right - left + 1, bottom - top + 1};
}

PictureUpdate updatePicture(Picture& shown, const Picture& next, const PictureRect& changed) {
    if (shown.empty() && next.empty()) {
        return PictureUpdate{};
    }
    if (shown.empty() || shown.width() != next.width() || shown.height() != next.height()) {
        shown = next;
        return PictureUpdate{next.whole(), true};
    }
    const PictureRect whole = next.whole();
    const PictureRect named = changed.intersected(whole);
    // A drawer that names a part knows what it drew; a picture that may have changed anywhere
    // (a fresh composition) is compared, so that only what differs goes to the screen.
    const PictureRect differs = named == whole ? changedPart(shown, next, whole) : named;
    // Outside that rectangle the pictures are equal already.
    shown.copyRect(next, differs);
    return PictureUpdate{differs, false};
}

}  // namespace zanto::platform
