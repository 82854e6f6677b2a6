/*
 * Shows texts as dot-matrix characters by layering pictures: a bevelled background per slot, unlit
 * dots painted into it, then lit dots on a scratch copy that goes to the window. Glyphs are loaded
 * first, then backgrounds are built, then unlit dots added, and texts drawn last. A change counter
 * shared by these steps tells the text drawing whether a panel's kept picture can be presented
 * again, patched dot by dot, or must be composed anew.
 */
#include "led/led_display.h"

#include <algorithm>
#include <utility>

#include "led/font_source.h"
#include "led/led_text.h"
#include "led/panel_bevel.h"
#include "led/panel_size.h"

namespace zanto {

void LedDisplay::loadGlyphTable() {
    glyphs_.load(fontSource());
}

// Replaces the slot's picture whole, so unlit dots drawn into the old one are gone and must be
// drawn again.
void LedDisplay::buildPanelBackground(int panelId, int slot, int bevelWidth) {
    const PictureSize size = panelPictureSize(window_.controlSize(panelId));
    platform::Picture picture(size.width, size.height);
    paintPanelBackground(picture, bevelWidth);
    panels_.store(slot, std::move(picture));
    ++backgroundChanges_;
}

void LedDisplay::releasePanels() {
    panels_.releaseAll();
    composed_.clear();
    ++backgroundChanges_;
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
    // A scratch of the right size is reused with its old pixels. With a background 200 wide on a
    // panel 220 wide, the last 20 columns would otherwise show an earlier text.
    if (scratch_.width() != size.width || scratch_.height() != size.height) {
        scratch_ = platform::Picture(size.width, size.height);
    } else if (background->width() < size.width || background->height() < size.height) {
        // What the background does not cover starts black, as a new picture would.
        scratch_.fillRect(0, 0, size.width, size.height, platform::Rgb{});
    }
    scratch_.copyTopLeft(*background, size.width, size.height);
    return true;
}

std::optional<platform::PictureRect> LedDisplay::redrawChangedDots(Composed& last, int slot,
                                                                   std::string_view text) {
    const platform::Picture* background = panels_.picture(slot);
    if (background == nullptr) {
        return std::nullopt;
    }
    return zanto::redrawChangedDots(last.picture, *background, glyphs_,
                                    geometryFor(last.picture.height(), last.sizePercent), last.text,
                                    text, last.colour, last.penWidth);
}

// The reference is to the single cached entry, so a call with another height or size overwrites
// what it refers to.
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

// The colour is only the dots' outline here; with penWidth 0 or less it has no effect, as the fill
// is unlitDotColour.
void LedDisplay::drawUnlitDots(int panelId, int slot, std::string_view text, platform::Rgb colour,
                               int sizePercent, int penWidth) {
    if (!copyBackgroundToScratch(panelId, slot)) {
        return;
    }
    renderLedDots(scratch_, glyphs_, geometryFor(scratch_.height(), sizePercent), text, colour,
                  penWidth, DotMode::Unlit);
    // The slot must hold a picture here, because copyBackgroundToScratch returned true.
    panels_.picture(slot)->copyTopLeft(scratch_, scratch_.width(), scratch_.height());
    // The counter is shared by all slots, so each panel's next text is composed in full, not just
    // this slot's.
    ++backgroundChanges_;
}

void LedDisplay::drawLedText(int panelId, int slot, std::string_view text, platform::Rgb colour,
                             int sizePercent, int penWidth) {
    // A panel's first request creates an entry with backgrounds 0, while the counter starts at 1,
    // so it takes the full path.
    Composed& last = composed_[panelId];
    // Everything but the text as when the panel's picture was composed.
    const bool sameLook = last.slot == slot && last.colour == colour &&
                          last.sizePercent == sizePercent && last.penWidth == penWidth &&
                          last.backgrounds == backgroundChanges_ &&
                          pictureSizeOf(window_.controlSize(panelId)) ==
                              PictureSize{last.picture.width(), last.picture.height()};
    if (sameLook && last.text == text && !last.picture.empty()) {
        window_.present(panelId, last.picture, platform::PictureRect{});
        return;
    }
    if (sameLook && !last.picture.empty()) {
        if (const auto redrawn = redrawChangedDots(last, slot, text)) {
            ++compositions_;
            // The next redraw compares against this text, so it must match the dots now on the
            // picture. From "12:34" to "12:35" only the fifth character is visited.
            last.text.assign(text);
            window_.present(panelId, last.picture, *redrawn);
            return;
        }
    }
    if (!copyBackgroundToScratch(panelId, slot)) {
        return;
    }
    renderLedDots(scratch_, glyphs_, geometryFor(scratch_.height(), sizePercent), text, colour,
                  penWidth, DotMode::Lit);
    ++compositions_;
    last.slot = slot;
    last.text.assign(text);
    last.colour = colour;
    last.sizePercent = sizePercent;
    last.penWidth = penWidth;
    last.backgrounds = backgroundChanges_;
    // The panel keeps this picture; the scratch takes its previous one, of the same size as a
    // rule, to draw the next request on.
    std::swap(last.picture, scratch_);
    window_.present(panelId, last.picture);
}

}  // namespace zanto
