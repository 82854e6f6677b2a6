/*
 * Translates texts and single characters between Windows-1252 bytes and Qt's Unicode types,
 * changing the line ends on the way and leaving the character mapping to the shared 1252
 * functions.
 */
#include "platform/desktop/text_1252.h"

#include <QString>

#include "platform/windows1252.h"

namespace zanto::platform::desktop {

namespace {

constexpr char16_t paragraphSeparator = 0x2029;

}  // namespace

QChar fromByte1252(unsigned char c) {
    return QChar(unicodeOf1252(c));
}

unsigned char toByte1252(QChar c) {
    return byte1252Of(c.unicode());
}

QString toQString(std::string_view text1252) {
    QString out;
    out.reserve(static_cast<qsizetype>(text1252.size()));
    for (std::size_t i = 0; i < text1252.size(); ++i) {
        const auto c = static_cast<unsigned char>(text1252[i]);
        if (c == '\r') {
            out.append(QChar(u'\n'));
            if (i + 1 < text1252.size() && text1252[i + 1] == '\n') {
                // Steps over the LF of a CR LF pair, so "a\r\nb" gives one line break and not two.
                ++i;
            }
            continue;
        }
        out.append(fromByte1252(c));
    }
    return out;
}

std::string fromQString(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        if (c == u'\n' || c.unicode() == paragraphSeparator) {
            out.append("\r\n");
            continue;
        }
        const unsigned char b = toByte1252(c);
        // A zero byte means that 1252 lacks the character, except for U+0000 itself, which must
        // pass as a real zero byte and not as '?'.
        out.push_back(b != 0 || c.unicode() == 0 ? static_cast<char>(b) : '?');
    }
    return out;
}

QChar toCapital(QChar c) {
    const unsigned char b = toByte1252(c);
    if (b != 0) {
        return fromByte1252(toUpper1252(b));
    }
    // Outside 1252: Qt's single-character capital (never the two-letter ones like "SS").
    return c.toUpper();
}

}  // namespace zanto::platform::desktop
