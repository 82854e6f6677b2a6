// The archive reader against any bytes, fed whole and in two pieces split where the input says:
// both give the same items, and every item keeps the line rules.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "log/archive_lines.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

zanto::platform::ItemList cut(std::string_view bytes, std::size_t split, bool skipFirst) {
    zanto::ArchiveLineCutter cutter(60);
    if (skipFirst) {
        cutter.skipFirstLine();
    }
    if (cutter.feed(bytes.substr(0, split))) {
        cutter.feed(bytes.substr(split));
    }
    return cutter.finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool skipFirst = (data[0] & 0x80) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = bytes.empty() ? 0 : data[0] % (bytes.size() + 1);

    const zanto::platform::ItemList whole = cut(bytes, bytes.size(), skipFirst);
    const zanto::platform::ItemList pieces = cut(bytes, split, skipFirst);
    check(whole.size() == pieces.size());
    check(whole.size() <= bytes.size() + 1);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const std::string_view item = whole.stored(i);
        check(item == pieces.stored(i));
        check(item.size() <= 60);
        check(item.find('\r') == std::string_view::npos);
        check(item.find('\x1A') == std::string_view::npos);
        check(whole.item(i).size() == 60);
    }
    return 0;
}
