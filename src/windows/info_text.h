#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace zanto {

// The information window's text from the bytes of its file: every line of the file with CR LF
// before it, so the text opens with an empty line and has no line end at its end. Lines end as
// in the archive file: at CR (an LF right after it belongs to the line end), a lone LF stays in
// the line, Ctrl-Z ends the data, the last line needs no end.
std::string infoText(std::string_view bytes);

// The most of an information file that is read: more than its window shows on the largest
// screen (some 480 columns by 135 lines of its font on 3840 x 2160 pixels), and quick to read
// in the middle of a race.
constexpr std::size_t infoTextLimit = 64 * 1024;

// The text of an information file, from its first `infoTextLimit` bytes at most; a file that is
// missing or cannot be read gives an empty text, so the window still opens, with its picture
// only.
std::string readInfoText(const std::filesystem::path& file);

}  // namespace zanto
