#pragma once

#include <filesystem>

#include "log/race_log.h"
#include "platform/fake/fake_backend.h"
#include "platform/window_system.h"
#include "temp_folder.h"

namespace zanto::testing {

// A window with only the log box (400, in capitals) and the archive list (410) on the fake
// backend, and a race log whose archive lives in a temporary folder.
class LogWindow {
  public:
    static platform::WindowTemplate layout();

    platform::fake::FakeBackend fake;
    platform::WindowSystem ui{fake};
    platform::Window& window = ui.create(layout());
    TempFolder folder;
    std::filesystem::path archive = folder.path() / "zanto.dat";
    RaceLog log{window, 400, 410, archive};
};

}  // namespace zanto::testing
