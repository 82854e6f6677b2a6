#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native/backend.h"
#include "web/web_options.h"

namespace zanto {

// What an entry file of src/main/ hands to the timer.
struct RunSettings {
    // ZANTO_CONTACT as set, in Windows-1252; empty when it is not set.
    std::string contactSetting;
    // Where the archive, the pictures, the sounds and the information text are.
    std::filesystem::path workingFolder;
    // The installation's data folders, searched after the working folder.
    std::vector<std::filesystem::path> dataFolders;
    // --rete: the live results on the network.
    std::optional<web::WebOptions> web;
    // Where the backend is told what to do when the system ends the session without waiting
    // (Windows): runTimer hands it the program's end, then an empty function once the timer
    // is gone. Without it, the session's end is an end request like any other.
    std::function<void(std::function<void()> endProgram)> onSessionEnd;
};

// The splash's contact line from the setting: one line of at most 60 characters, control
// characters as blanks; the default address when nothing is set.
std::string contactLine(std::string_view setting);

// The whole program over a backend that is ready to open windows: start-up, the main loop until
// no window is open, then the clean-up. Returns the process's exit code: 1 when another timer
// already holds the working folder.
int runTimer(platform::Backend& backend, const RunSettings& settings);

}  // namespace zanto
