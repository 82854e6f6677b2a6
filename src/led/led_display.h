#pragma once

#include <string_view>

#include "led/glyph_table.h"
#include "led/led_text.h"
#include "led/panel_backgrounds.h"
#include "led/panel_size.h"
#include "platform/colour.h"
#include "platform/picture.h"
#include "platform/window.h"

namespace zanto {

// The main window's LED panels: the glyph table, every panel's background picture and the
// drawing of texts on them. Panels are addressed by control identifier and background slot.
class LedDisplay {
  public:
    explicit LedDisplay(platform::Window& mainWindow) : window_(mainWindow) {}

    void loadGlyphTable();

    // Builds the slot's background at the size the window reports for the panel.
    void buildPanelBackground(int panelId, int slot, int bevelWidth);

    // Paints the unlit dot grid of text's length into the slot's background; shows nothing.
    void drawUnlitDots(int panelId, int slot, std::string_view text, platform::Rgb colour,
                       int sizePercent, int penWidth);

    // Shows text on the panel over a fresh copy of the slot's background, in one transfer.
    // A slot without a background, or a panel the window no longer has, draws nothing.
    void drawLedText(int panelId, int slot, std::string_view text, platform::Rgb colour,
                     int sizePercent, int penWidth);

    // Empties every slot; the main window's destruction calls it.
    void releasePanels() { panels_.releaseAll(); }

    const PanelBackgrounds& panels() const { return panels_; }
    const GlyphTable& glyphs() const { return glyphs_; }

  private:
    // Makes scratch_ the panel's current picture size holding a copy of the slot's background;
    // false when there is nothing to draw on.
    bool copyBackgroundToScratch(int panelId, int slot);
    // dotGeometry and panelPictureSize work in extended precision with exact rounding; the main
    // loop asks for the same few answers hundreds of times a second, so the last is kept.
    const DotGeometry& geometryFor(int pictureHeight, int sizePercent);
    PictureSize pictureSizeOf(platform::DialogSize size);

    platform::Window& window_;
    GlyphTable glyphs_;
    PanelBackgrounds panels_;
    // Reused between calls so that drawing a running time allocates nothing; every call starts
    // it afresh from the background.
    platform::Picture scratch_;
    struct {
        int height = -1;
        int sizePercent = -1;
        DotGeometry geometry;
    } lastGeometry_;
    struct {
        platform::DialogSize dialog{-1, -1};
        PictureSize pixels;
    } lastSize_;
};

}  // namespace zanto
