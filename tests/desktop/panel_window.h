#pragma once

#include <QBackingStore>
#include <QColor>
#include <QImage>
#include <QWidget>
#include <QtTest>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/desktop/desktop_backend.h"
#include "platform/picture.h"
#include "platform/window_system.h"

namespace zanto {

// A window with two panels, on its own: nothing else paints panels meanwhile. Controls given
// lie above the panels. The other panel lies under the first, or beside it.
struct PanelWindow {
    static constexpr int panel = 100;
    static constexpr int otherPanel = 101;
    enum class Other { Below, Beside };

    explicit PanelWindow(std::vector<platform::ControlTemplate> above = {},
                         Other other = Other::Below) {
        platform::WindowTemplate layout;
        layout.width = other == Other::Below ? 200 : 300;
        layout.height = 90;
        layout.controls = std::move(above);
        layout.controls.push_back({panel, platform::ControlClass::Static, "", 10, 10, 138, 28, 0});
        const bool below = other == Other::Below;
        layout.controls.push_back({otherPanel, platform::ControlClass::Static, "", below ? 10 : 155,
                                   below ? 50 : 14, 138, 28, 0});
        window = &ui.create(layout);
        ui.show(*window,
                [](platform::Window&, std::uint32_t, std::uintptr_t, std::intptr_t) { return 0; });
        exposed = QTest::qWaitForWindowExposed(widget()->window());
    }

    std::int64_t paints() const { return backend.counters().panelPaints; }
    QWidget* widget(int id = panel) const { return backend.controlWidget(window->id(), id); }
    platform::Picture solid(platform::Rgb colour) const {
        return platform::Picture(widget()->width(), widget()->height(), colour);
    }
    // The colour that reached the window's screen buffer in the middle of the panel.
    QColor onScreen(int id = panel) const {
        QWidget* top = widget(id)->window();
        auto* image = dynamic_cast<QImage*>(top->backingStore()->paintDevice());
        if (image == nullptr) {
            return {};
        }
        const QPoint middle = widget(id)->mapTo(top, widget(id)->rect().center());
        return image->pixelColor(middle * image->devicePixelRatio());
    }

    platform::desktop::DesktopBackend backend;
    platform::WindowSystem ui{backend};
    platform::Window* window = nullptr;
    bool exposed = false;
};

}  // namespace zanto
