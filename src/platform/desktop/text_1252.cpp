#include "platform/desktop/text_1252.h"

#include <QString>
#include <array>

#include "platform/windows1252.h"

namespace zanto::platform::desktop {

namespace {

// 0x80..0x9F, the block where 1252 differs from Latin-1. The five unassigned bytes keep their
// C1 control code points, as the system's own conversion does, so they survive a round trip.
constexpr std::array<char16_t, 32> highBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

constexpr char16_t paragraphSeparator = 0x2029;

}  // namespace

QChar fromByte1252(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F) {
        return QChar(highBlock[c - 0x80]);
    }
    return QChar(static_cast<char16_t>(c));
}

unsigned char toByte1252(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        return static_cast<unsigned char>(u);
    }
    for (std::size_t i = 0; i < highBlock.size(); ++i) {
        if (highBlock[i] == u) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return 0;
}

QString toQString(std::string_view text1252) {
    QString out;
    out.reserve(static_cast<qsizetype>(text1252.size()));
    for (std::size_t i = 0; i < text1252.size(); ++i) {
        const auto c = static_cast<unsigned char>(text1252[i]);
        if (c == '\r') {
            out.append(QChar(u'\n'));
            if (i + 1 < text1252.size() && text1252[i + 1] == '\n') {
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
