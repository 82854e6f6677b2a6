#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bitmap_header.h"

namespace zanto {

// The information window's text from the bytes of its file: every line of the file with CR LF
// before it, so the text opens with an empty line and has no line end at its end. Lines end as
// in the archive file: at CR (an LF right after it belongs to the line end), a lone LF stays in
// the line, Ctrl-Z ends the data, the last line needs no end.
std::string infoText(std::string_view bytes);

// How many bytes of the information file can show in the window over a picture of that size:
// rows of the smallest line height by columns of the narrowest character that fit the label's
// visible part, each with its line end. Never more than `infoTextLimit` (64 KB, the whole
// window of a 3840 x 2160 picture); nothing without a picture, since the label then has no
// size. The rest is never read: a huge file costs what a full window costs.
constexpr std::size_t infoTextLimit = 64 * 1024;
std::size_t infoTextBytesFor(std::optional<platform::PixelSize> picture);
// How many lines of the 14-pixel font the window shows over that picture, at most.
std::size_t infoTextRowsFor(std::optional<platform::PixelSize> picture);
// The text cut after its first `rows` lines (each begins with CR LF).
std::string firstInfoRows(std::string text, std::size_t rows);

// The text of an information file, from its first `limit` bytes; a file that is missing or
// cannot be read gives an empty text, so the window still opens, with its picture only.
std::string readInfoText(const std::filesystem::path& file, std::size_t limit = infoTextLimit);
}  // namespace zanto
