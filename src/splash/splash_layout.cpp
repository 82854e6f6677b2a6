/*
 * Describes the splash and information windows as templates: both begin as the same frame sized to
 * the picture, then add their own transparent labels. Nothing is created here; the templates,
 * fonts and texts are plain values.
 */
#include "splash/splash_layout.h"

#include "race/time_text.h"

namespace zanto {

namespace style = platform::style;
using platform::ControlClass;
using platform::ControlTemplate;
using platform::WindowTemplate;

namespace {

constexpr platform::Rgb black{0, 0, 0};

ControlTemplate label(int id, int x, int y, int width, int height, std::uint32_t alignment) {
    ControlTemplate c;
    c.id = id;
    c.kind = ControlClass::Static;
    c.x = x;
    c.y = y;
    c.width = width;
    c.height = height;
    c.style = alignment;
    // Transparent, so the picture shows behind the letters.
    c.exStyle = style::exTransparent;
    c.textColour = black;
    return c;
}

}  // namespace

std::string splashText(std::string_view contact) {
    return "Tesmola Ardemo Software\r\n" + std::string(contact) + "\r\n2003";
}

std::string secondsLabelText(int seconds) {
    return numberText(seconds) + " s";
}

WindowTemplate fadingWindowLayout(const std::string& pictureFile,
                                  std::optional<platform::PixelSize> picture) {
    WindowTemplate layout;
    // With dsNoFailCreate the dialog opens even if one of its controls cannot be created.
    layout.style = style::popup | style::dialogFrame | style::dsCenter | style::dsSetFont |
                   style::ds3dLook | style::dsNoFailCreate;
    layout.exStyle = style::exTopmost | style::exNoActivate;
    const platform::PixelSize size = picture.value_or(platform::PixelSize{});
    layout.width = platform::pixelsToDialogX(size.width);
    layout.height = platform::pixelsToDialogY(size.height);
    layout.backgroundBitmap = pictureFile;
    return layout;
}

WindowTemplate splashLayout(const std::string& pictureFile,
                            std::optional<platform::PixelSize> picture) {
    WindowTemplate layout = fadingWindowLayout(pictureFile, picture);
    // In a window 200 units high the band runs from 168 to 196.
    layout.controls.push_back(
        label(splashTextLabel, 0, layout.height - 32, layout.width, 28, style::ssCenter));
    return layout;
}

WindowTemplate infoLayout(const std::string& pictureFile,
                          std::optional<platform::PixelSize> picture) {
    WindowTemplate layout = fadingWindowLayout(pictureFile, picture);
    const int pictureHeight = picture ? picture->height : 0;
    // The pixel count serves as units here, so the label reaches below the window, whose edge cuts
    // the text.
    layout.controls.push_back(
        label(infoTextLabel, 15, 10, layout.width, pictureHeight, style::ssLeft));
    // Its box, 1 to 11 units down, meets only the empty first line of the information text.
    layout.controls.push_back(label(infoTimeLabel, 1, 1, 30, 10, style::ssCenter));
    return layout;
}

platform::Font splashFont() {
    return platform::Font{"arial", 16, 700};
}

platform::Font infoFont() {
    // infoTextRowsFor and infoTextBytesFor count on this 14-pixel size; change them together.
    return platform::Font{"courier new", 14, 700};
}

}  // namespace zanto
