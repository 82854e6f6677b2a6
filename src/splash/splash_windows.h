#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/data_folders.h"
#include "platform/native/sound_service.h"
#include "platform/picture.h"
#include "platform/window_system.h"

namespace zanto {

// The splash at start and end and the information window. Each call returns once its window
// is gone. While it waits, the messages of every window are dispatched and the main loop's
// work of each turn goes on, so running times keep moving and stops keep their true time.
// Files are looked for in the given folders, the working folder first.
class SplashWindows {
  public:
    SplashWindows(platform::WindowSystem& ui, platform::SoundService& sound,
                  platform::DataFolders files)
        : ui_(ui), sound_(sound), files_(std::move(files)) {}

    // What the main loop does on every turn besides handling a message; it says when it is
    // next due, so that the wait for input ends in time.
    void setTurnWork(platform::WindowSystem::TurnWork work) { turnWork_ = std::move(work); }

    // The picture with the text centred near its foot, the sound started ("" for none), then
    // after `seconds` a fade-out, opaque to nearly transparent, in 50 ms steps.
    void showSplash(std::string_view text, const std::string& pictureFile,
                    const std::string& soundName, int seconds);
    // The text file's lines over the picture, faded in from transparent; after `seconds`, or
    // 100 ms after a left click in the window, it fades out like the splash.
    void showInfoWindow(const std::string& textFile, const std::string& pictureFile,
                        const std::string& soundName, int seconds);

    // Lines added at the end of the information window's text (where the live results are).
    void setInfoTextTail(std::string tail) { infoTextTail_ = std::move(tail); }
    // A picture shown in the information window's lower right corner from now on (the
    // judge's QR code); an empty one for none.
    void setInfoCode(platform::Picture code) { infoCode_ = std::move(code); }

  private:
    void startSound(const std::string& name);

    platform::WindowSystem& ui_;
    platform::SoundService& sound_;
    platform::DataFolders files_;
    platform::WindowSystem::TurnWork turnWork_;
    std::string infoTextTail_;
    platform::Picture infoCode_;
};

}  // namespace zanto
