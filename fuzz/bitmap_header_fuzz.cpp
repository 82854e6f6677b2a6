// The .bmp header reader against any bytes: a size it gives is always one a window can show.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/bitmap_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto found = zanto::platform::bitmapHeaderSize(bytes)) {
        if (found->width < 0 || found->height < 0 ||
            found->width > zanto::platform::maxBitmapSide ||
            found->height > zanto::platform::maxBitmapSide) {
            std::abort();
        }
    }
    return 0;
}
