#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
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
    // A slot without a background, or a panel the window no longer has, draws nothing. A
    // request equal to the panel's previous one (text, colour, size, pen, slot, panel size and
    // background all the same) presents the picture composed then without composing it again:
    // the same picture. One that differs from it only in its text redraws only the dots
    // that changed, on that picture: again the same picture as a fresh copy would give.
    void drawLedText(int panelId, int slot, std::string_view text, platform::Rgb colour,
                     int sizePercent, int penWidth);

    // Empties every slot; the main window's destruction calls it.
    void releasePanels();

    // How many pictures drawLedText has composed, for measurements and tests.
    std::int64_t compositions() const { return compositions_; }

    const PanelBackgrounds& panels() const { return panels_; }
    const GlyphTable& glyphs() const { return glyphs_; }

  private:
    // A panel's latest picture and the request that made it.
    struct Composed {
        int slot = -1;
        std::string text;
        platform::Rgb colour;
        int sizePercent = 0;
        int penWidth = 0;
        std::uint64_t backgrounds = 0;  // backgroundChanges_ when it was composed
        platform::Picture picture;
    };

    // Turns the panel's last picture into that of text, drawing only the dots that differ from
    // those of the last text, and returns the part drawn; nothing when the slot has no
    // background any more.
    std::optional<platform::PictureRect> redrawChangedDots(Composed& last, int slot,
                                                           std::string_view text);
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
    std::map<int, Composed> composed_;  // by panel
    // Counts every change of any slot's background: a picture composed before one is stale.
    std::uint64_t backgroundChanges_ = 1;
    std::int64_t compositions_ = 0;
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
