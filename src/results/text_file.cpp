/*
 * Fetches the head of a file into a string and brings text bytes to Windows-1252, with no state
 * kept between calls.
 */
#include "results/text_file.h"

#include <cstdint>

#include "platform/os/exclusive_file.h"
#include "platform/windows1252.h"

namespace zanto {

FileResult readFirstBytes(const std::filesystem::path& path, std::size_t maxBytes,
                          std::string& bytes) {
    bytes.clear();
    bool fromStart = true;
    return readFile(
        path,
        [&](std::string_view piece) {
            // With maxBytes 10 and 8 bytes held, a piece of 5 adds only 2, and the callback then
            // returns false.
            bytes.append(piece.substr(0, maxBytes - bytes.size()));
            return bytes.size() < maxBytes;
        },
        fromStart, ReadLimits{UINT64_MAX});
}

std::string text1252Of(std::string_view bytes, bool* utf8) {
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    const bool marked = bytes.starts_with(byteOrderMark);
    // The mark is no part of the text, so it goes before the conversion.
    if (marked) {
        bytes.remove_prefix(byteOrderMark.size());
    }
    // An Italian spreadsheet saves "CSV" in Windows-1252: any byte that is not UTF-8 says so.
    const bool isUtf8 = marked || platform::isUtf8(bytes);
    if (utf8) {
        *utf8 = isUtf8;
    }
    return isUtf8 ? platform::text1252FromUtf8(bytes) : std::string(bytes);
}

}  // namespace zanto
