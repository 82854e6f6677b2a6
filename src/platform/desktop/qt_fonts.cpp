#include "platform/desktop/qt_fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <algorithm>
#include <cstdlib>

#include "platform/desktop/text_1252.h"

namespace zanto::platform::desktop {

namespace {

QString familyFor(const std::string& face) {
    const QString wanted = toQString(face);
    if (wanted.isEmpty() || QFontDatabase::hasFamily(wanted)) {
        return wanted;
    }
    if (wanted.compare(u"Courier New", Qt::CaseInsensitive) == 0 ||
        wanted.compare(u"Courier", Qt::CaseInsensitive) == 0) {
        return QStringLiteral("Liberation Mono");
    }
    if (wanted.compare(u"Times New Roman", Qt::CaseInsensitive) == 0) {
        return QStringLiteral("Liberation Serif");
    }
    return QStringLiteral("Liberation Sans");  // Arial, MS Sans Serif and the rest
}

// The largest pixel size whose lines are at most cellHeight high (ascent + descent, the
// line's height without the font's extra leading, as a cell is).
int pixelSizeForCell(QFont font, int cellHeight) {
    int best = 1;
    for (int size = 1; size <= cellHeight; ++size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() > cellHeight) {
            break;
        }
        best = size;
    }
    return best;
}

}  // namespace

QFont toQFont(const Font& font) {
    QFont q(familyFor(font.face));
    q.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 1, 1000)));
    if (font.height > 0) {
        q.setPixelSize(pixelSizeForCell(q, font.height));
    } else if (font.height < 0) {
        q.setPixelSize(-font.height);
    }
    return q;
}

QFont dialogFont() {
    return toQFont(Font{"MS Sans Serif", -11, 400});
}

}  // namespace zanto::platform::desktop
