// The Windows-1252 crossing of the desktop edge against any bytes: a text comes back from
// Unicode as it went in, with every line end made CR LF; any Unicode text becomes 1252 without
// harm; capitals stay one character.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/desktop/text_1252.h"
#include "platform/windows1252.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::string withCrLf(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zanto::platform;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    check(desktop::fromQString(desktop::toQString(bytes)) == withCrLf(bytes));
    const std::string upper = toUpper1252(bytes);
    check(upper.size() == bytes.size() && toUpper1252(upper) == upper);

    const QString unicode(reinterpret_cast<const QChar*>(data), static_cast<qsizetype>(size / 2));
    const std::string narrowed = desktop::fromQString(unicode);
    check(narrowed.size() >= static_cast<std::size_t>(unicode.size()));
    for (const QChar c : unicode) {
        (void)desktop::toCapital(c);
    }
    return 0;
}
