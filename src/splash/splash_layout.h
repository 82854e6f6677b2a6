#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/bitmap_header.h"
#include "platform/window_template.h"

namespace zanto {

// The labels of the fading windows; they have no identifier of their own to the program.
constexpr int splashTextLabel = 1;
constexpr int infoTextLabel = 1;
constexpr int infoTimeLabel = 2;
// A picture in the information window's lower right corner (the judge's QR code), when given.
constexpr int infoCodePanel = 3;

// The contact line when nothing else is set.
constexpr const char* defaultContact = "tesmola.ardemo@example.org";

// The three lines of the splash: the maker, the contact, the year.
std::string splashText(std::string_view contact);

// The time label: the seconds with a blank (a minus sign when negative) before them, then " s".
std::string secondsLabelText(int seconds);

// A popup window without title bar, topmost, centred, that never takes the keyboard, its client
// area the picture's size in dialog units (none without a picture), the picture under its
// labels. The label texts are left empty: the caller sets them when they are to be seen.
platform::WindowTemplate fadingWindowLayout(const std::string& pictureFile,
                                            std::optional<platform::PixelSize> picture);

// The splash: one centred label band 28 units high, 4 units above the lower edge, in bold
// Arial 16.
platform::WindowTemplate splashLayout(const std::string& pictureFile,
                                      std::optional<platform::PixelSize> picture);

// The information window: the text left-aligned from (15, 10), as wide as the window and as
// many units high as the picture has pixels, cut at the window's edges; the time label in the
// top-left corner; both in bold Courier New 14.
platform::WindowTemplate infoLayout(const std::string& pictureFile,
                                    std::optional<platform::PixelSize> picture);

// The fonts of the labels.
platform::Font splashFont();
platform::Font infoFont();

}  // namespace zanto
