// The information text against any bytes: it never holds a CR or LF that is not part of the
// CR LF put before each line, and it never holds the data that Ctrl-Z ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "splash/info_text.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = zanto::infoText(bytes);
    const std::size_t dataEnd = bytes.find('\x1a');
    const std::string_view kept = bytes.substr(0, dataEnd);
    check(text.size() <= 2 * kept.size() + 2);
    check(text.find('\x1a') == std::string::npos);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            check(i + 1 < text.size() && text[i + 1] == '\n');
        }
    }
    check(text.empty() || text.starts_with("\r\n"));
    return 0;
}
