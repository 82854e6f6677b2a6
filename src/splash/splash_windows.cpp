/*
 * Puts the pieces of a fading window together: finds the files, builds the layout, creates the
 * window, starts sound and stay timer, and then blocks until the window is gone. The label texts
 * travel in the Behaviour, so they appear when FadingWindow says so. The information window must
 * also share its room between the file's text and the tail, which is settled before the window is
 * created.
 */
#include "splash/splash_windows.h"

#include <memory>

#include "splash/fading_window.h"
#include "splash/info_text.h"
#include "splash/splash_layout.h"

namespace zanto {

namespace {

// Shows the window with its fading behaviour and waits until it has destroyed itself.
void showAndWait(platform::WindowSystem& ui, platform::Window& window,
                 std::shared_ptr<FadingWindow> fading,
                 const platform::WindowSystem::TurnWork& turnWork) {
    // The handler's copy of the pointer keeps the fading state alive for as long as messages can
    // arrive.
    ui.show(window, [fading](platform::Window& w, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t) { return fading->onMessage(w, message, wParam); });
    ui.waitWhileOpen(window, turnWork);
}

// The rows a text adds to the label: each CR LF begins one.
std::size_t lineCount(std::string_view text) {
    std::size_t count = 0;
    // Two CR LF in a row count as two, so an empty line takes a row.
    for (std::size_t at = text.find("\r\n"); at != std::string_view::npos;
         at = text.find("\r\n", at + 2)) {
        ++count;
    }
    return count;
}

}  // namespace

void SplashWindows::startSound(const std::string& name) {
    if (!name.empty()) {
        sound_.play(name, platform::sound::async);
    }
}

void SplashWindows::showSplash(std::string_view text, const std::string& pictureFile,
                               const std::string& soundName, int seconds) {
    const std::string picture = files_.find(pictureFile).string();
    platform::Window& window = ui_.create(splashLayout(picture, ui_.bitmapSize(picture)));
    window.setFont(splashTextLabel, splashFont());
    startSound(soundName);
    ui_.setTimer(window, FadingWindow::stayTimer, 1000 * seconds);

    // The defaults stand: opaque at once, clicks ignored.
    FadingWindow::Behaviour behaviour;
    behaviour.labels = {{splashTextLabel, std::string(text)}};
    showAndWait(ui_, window, std::make_shared<FadingWindow>(ui_, std::move(behaviour)), turnWork_);
}

void SplashWindows::showInfoWindow(const std::string& textFile, const std::string& pictureFile,
                                   const std::string& soundName, int seconds) {
    const std::string picture = files_.find(pictureFile).string();
    const std::optional<platform::PixelSize> size = ui_.bitmapSize(picture);
    // The tail stays in sight: the file's text gives up its last lines and bytes for it.
    const std::size_t room = infoTextBytesFor(size);
    // The sizes are unsigned, so a tail larger than the room must give 0, not wrap round. 4134
    // bytes of room and a tail of 60 leave 4074.
    const std::size_t fileRoom = room > infoTextTail_.size() ? room - infoTextTail_.size() : 0;
    std::string text = readInfoText(files_.find(textFile), fileRoom);
    if (!infoTextTail_.empty()) {
        const std::size_t rows = infoTextRowsFor(size);
        const std::size_t tailRows = lineCount(infoTextTail_);
        const std::size_t whole = text.size();
        // 33 rows less a tail of 4 leave 29 for the file.
        text = firstInfoRows(std::move(text), rows > tailRows ? rows - tailRows : 0);
        // Cut short, the text ends with its last whole paragraph, not in mid-sentence.
        if (const std::size_t blank = text.rfind("\r\n\r\n");
            text.size() < whole && blank != std::string::npos) {
            text.resize(blank);
        }
        // The text can be longer than the bytes read: a lone CR in the file becomes CR LF.
        if (text.size() > fileRoom) {
            text.resize(fileRoom);
        }
        text += infoTextTail_;
    }
    platform::WindowTemplate layout = infoLayout(picture, size);
    if (!infoCode_.empty()) {
        // Above the text, in the corner the text's short last lines leave free.
        const int width = platform::pixelsToDialogX(infoCode_.width());
        const int height = platform::pixelsToDialogY(infoCode_.height());
        // A layout 320 units wide and a code 40 wide put it at 276, 4 units from the edge.
        layout.controls.insert(
            layout.controls.begin(),
            platform::ControlTemplate{infoCodePanel, platform::ControlClass::Static, "",
                                      layout.width - width - 4, layout.height - height - 4, width,
                                      height});
    }
    platform::Window& window = ui_.create(layout);
    // The template only reserves the panel; the picture itself goes in once the window exists.
    if (!infoCode_.empty()) {
        window.present(infoCodePanel, infoCode_);
    }
    window.setFont(infoTextLabel, infoFont());
    window.setFont(infoTimeLabel, infoFont());
    startSound(soundName);
    // Runs from now, so the seconds include the fade-in of about 1.3 s.
    ui_.setTimer(window, FadingWindow::stayTimer, 1000 * seconds);

    FadingWindow::Behaviour behaviour;
    behaviour.fadeIn = true;
    behaviour.clickShortens = true;
    behaviour.labels = {{infoTextLabel, std::move(text)},
                        {infoTimeLabel, secondsLabelText(seconds)}};
    showAndWait(ui_, window, std::make_shared<FadingWindow>(ui_, std::move(behaviour)), turnWork_);
}

}  // namespace zanto
