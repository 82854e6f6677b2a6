// Writes the title, a lane and the clock panel as PPM pictures, drawn as the timer draws them
// at start-up and during a race, so that the panels can be looked at without running it.
//
//   panel_snapshot OUTPUT_FOLDER

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "led/font_source.h"
#include "led/glyph_table.h"
#include "led/led_text.h"
#include "led/panel_bevel.h"
#include "led/panel_size.h"
#include "led/ppm_file.h"
#include "led/segment_digits.h"

namespace {

using zanto::platform::Picture;
using zanto::platform::Rgb;
using zanto::platform::rgb;

// One picture to write: its file name, the panel's size in dialog units, which drawPanel turns
// into pixels, and how its lit text is drawn.
struct Panel {
    const char* file;
    zanto::platform::DialogSize size;
    int bevelWidth;
    int unlitCells;  // 0: no unlit grid
    std::string text;
    Rgb colour;
    int sizePercent;
    int penWidth;
};

Picture drawPanel(const Panel& panel, const zanto::GlyphTable& glyphs) {
    const zanto::PictureSize size = zanto::panelPictureSize(panel.size);
    Picture background(size.width, size.height);
    zanto::paintPanelBackground(background, panel.bevelWidth);
    // The unlit grid is drawn as a string of blanks, one per cell, with its own fixed colour and
    // size: the panel's colour, sizePercent and penWidth reach only the lit text. It must come
    // before the lit pass, which draws over it.
    if (panel.unlitCells > 0) {
        zanto::renderLedDots(background, glyphs,
                             std::string(static_cast<std::size_t>(panel.unlitCells), ' '),
                             rgb(20, 50, 20), 60, -1, zanto::DotMode::Unlit);
    }
    Picture shown = background;
    zanto::renderLedDots(shown, glyphs, panel.text, panel.colour, panel.sizePercent, panel.penWidth,
                         zanto::DotMode::Lit);
    return shown;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];

    zanto::GlyphTable glyphs;
    // Loaded once, before the first drawPanel call, as all the pictures draw from this table.
    glyphs.load(zanto::fontSource());

    // Where there is a grid, unlitCells equals the characters of the text as typed here: 8 for "
    // 12.34", 14 for "ORE   10:25:07". Change them together, or grid and text no longer span the
    // same cells.
    const Panel panels[] = {
        {"title.ppm",
         {450, 12},
         1,
         0,
         std::string("Tesmola Zanto versione con joystick e laser") + "\xFA\xFB" + " 50",
         rgb(250, 250, 250),
         50,
         0},
        {"lane.ppm", {138, 28}, 5, 8, "   12.34", rgb(20, 50, 20), 50, -1},
        {"clock.ppm",
         {238, 28},
         5,
         14,
         zanto::toSegmentDigits("ORE   10:25:07"),
         rgb(120, 20, 20),
         60,
         0},
    };
    // A picture that can't be written is counted and the rest are still tried; one failure is
    // enough for exit code 1, while 2 means wrong arguments.
    int failures = 0;
    for (const Panel& panel : panels) {
        const std::string path = (folder / panel.file).string();
        if (zanto::writePpm(path, drawPanel(panel, glyphs))) {
            std::printf("%s\n", path.c_str());
        } else {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
