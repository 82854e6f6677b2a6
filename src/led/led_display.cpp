#include "led/led_display.h"

#include <utility>

#include "led/font_source.h"
#include "led/led_text.h"
#include "led/panel_background.h"
#include "led/panel_size.h"

namespace zanto {

void LedDisplay::loadGlyphTable() {
    glyphs_.load(fontSource());
}

void LedDisplay::buildPanelBackground(int panelId, int slot, int bevelWidth) {
    const PictureSize size = panelPictureSize(window_.controlSize(panelId));
    platform::Picture picture(size.width, size.height);
    paintPanelBackground(picture, bevelWidth);
    panels_.store(slot, std::move(picture));
}

bool LedDisplay::copyBackgroundToScratch(int panelId, int slot) {
    const platform::Picture* background = panels_.picture(slot);
    if (background == nullptr) {
        return false;
    }
    // The size is read again on every call, as the panel may differ from its background.
    const PictureSize size = pictureSizeOf(window_.controlSize(panelId));
    if (size.width <= 0 || size.height <= 0) {
        return false;
    }
    if (scratch_.width() != size.width || scratch_.height() != size.height) {
        scratch_ = platform::Picture(size.width, size.height);
    } else if (background->width() < size.width || background->height() < size.height) {
        // What the background does not cover starts black, as a new picture would.
        scratch_.fillRect(0, 0, size.width, size.height, platform::Rgb{});
    }
    scratch_.copyTopLeft(*background, size.width, size.height);
    return true;
}

const DotGeometry& LedDisplay::geometryFor(int pictureHeight, int sizePercent) {
    if (lastGeometry_.height != pictureHeight || lastGeometry_.sizePercent != sizePercent) {
        lastGeometry_.geometry = dotGeometry(pictureHeight, sizePercent);
        lastGeometry_.height = pictureHeight;
        lastGeometry_.sizePercent = sizePercent;
    }
    return lastGeometry_.geometry;
}

PictureSize LedDisplay::pictureSizeOf(platform::DialogSize size) {
    if (!(lastSize_.dialog == size)) {
        lastSize_.pixels = panelPictureSize(size);
        lastSize_.dialog = size;
    }
    return lastSize_.pixels;
}

void LedDisplay::drawUnlitDots(int panelId, int slot, std::string_view text, platform::Rgb colour,
                               int sizePercent, int penWidth) {
    if (!copyBackgroundToScratch(panelId, slot)) {
        return;
    }
    renderLedDots(scratch_, glyphs_, geometryFor(scratch_.height(), sizePercent), text, colour,
                  penWidth, DotMode::Unlit);
    panels_.picture(slot)->copyTopLeft(scratch_, scratch_.width(), scratch_.height());
}

void LedDisplay::drawLedText(int panelId, int slot, std::string_view text, platform::Rgb colour,
                             int sizePercent, int penWidth) {
    if (!copyBackgroundToScratch(panelId, slot)) {
        return;
    }
    renderLedDots(scratch_, glyphs_, geometryFor(scratch_.height(), sizePercent), text, colour,
                  penWidth, DotMode::Lit);
    window_.present(panelId, scratch_);
}

}  // namespace zanto
