// The journal reader against any bytes: it either refuses them or reads what, written again,
// reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "log/journal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto contents = zanto::Journal::decode(bytes);
    if (contents && zanto::Journal::decode(zanto::Journal::encode(*contents)) != contents) {
        std::abort();
    }
    return 0;
}
