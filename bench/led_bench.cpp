// The cost of showing a running time on a lane panel, against the floor of any recomposition:
// one copy of the panel's picture in and one out.

#include <benchmark/benchmark.h>

#include <string>

#include "led/font_source.h"
#include "led/glyph_table.h"
#include "led/led_display.h"
#include "led/led_text.h"
#include "led/panel_bevel.h"
#include "led/panel_size.h"
#include "platform/fake/fake_backend.h"
#include "platform/window_system.h"
#include "race/race_state.h"
#include "race/time_text.h"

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

namespace {

// drawLedText as the loop calls it for a running lane: every call the next hundredth, on the
// in-memory backend (whose panel keeps a copy of each picture, as a screen would).
void BM_LedDisplayRunningTime(benchmark::State& state) {
    constexpr int lane = 100;
    zanto::platform::fake::FakeBackend backend;
    zanto::platform::WindowSystem windows{backend};
    zanto::platform::WindowTemplate layout;
    layout.controls = {{lane, zanto::platform::ControlClass::Static, "", 10, 10, 138, 28}};
    zanto::platform::Window& window = windows.create(layout);
    zanto::LedDisplay display(window);
    display.loadGlyphTable();
    display.buildPanelBackground(lane, 0, 5);
    display.drawUnlitDots(lane, 0, "        ", zanto::platform::rgb(20, 50, 20), 60, -1);
    long long hundredths = 0;
    for (auto _ : state) {
        const std::string text = zanto::formatElapsed(static_cast<double>(hundredths++) / 100);
        display.drawLedText(lane, 0, text, zanto::laneColour, zanto::laneTextSize, -1);
    }
}
BENCHMARK(BM_LedDisplayRunningTime);

}  // namespace
