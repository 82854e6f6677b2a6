// The cost of showing a running time on a lane panel, against the floor of any recomposition:
// one copy of the panel's picture in and one out.

#include <benchmark/benchmark.h>

#include "led/font_source.h"
#include "led/glyph_table.h"
#include "led/led_text.h"
#include "led/panel_background.h"
#include "led/panel_size.h"

namespace {

using zanto::platform::Picture;

struct LanePanel {
    LanePanel() : background(207, 46), scratch(207, 46), screen(207, 46) {
        glyphs.load(zanto::fontSource());
        zanto::paintPanelBackground(background, 5);
        zanto::renderLedDots(background, glyphs, "        ", zanto::platform::rgb(20, 50, 20), 60,
                             -1, zanto::DotMode::Unlit);
    }

    zanto::GlyphTable glyphs;
    Picture background;
    Picture scratch;
    Picture screen;  // stands for the panel window the finished picture goes to
};

void BM_LaneTextRender(benchmark::State& state) {
    LanePanel panel;
    for (auto _ : state) {
        panel.scratch.copyTopLeft(panel.background, 207, 46);
        zanto::renderLedDots(panel.scratch, panel.glyphs, "   12.34",
                             zanto::platform::rgb(20, 50, 20), 50, -1, zanto::DotMode::Lit);
        panel.screen.copyTopLeft(panel.scratch, 207, 46);
        benchmark::DoNotOptimize(panel.screen.pixels().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LaneTextRender);

void BM_LanePanelTwoCopies(benchmark::State& state) {
    LanePanel panel;
    for (auto _ : state) {
        panel.scratch.copyTopLeft(panel.background, 207, 46);
        benchmark::DoNotOptimize(panel.scratch.pixels().data());
        panel.screen.copyTopLeft(panel.scratch, 207, 46);
        benchmark::DoNotOptimize(panel.screen.pixels().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LanePanelTwoCopies);

}  // namespace
