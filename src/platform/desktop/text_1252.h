#pragma once

#include <string>
#include <string_view>

class QChar;
class QString;

namespace zanto::platform::desktop {

// The timer keeps its texts in Windows-1252 with CR LF line ends; Qt wants Unicode with '\n'.
// These are the only crossings between the two.

// CR LF, a lone CR and a lone LF all become '\n'.
QString toQString(std::string_view text1252);
// '\n' and the paragraph separator become CR LF; characters 1252 lacks become '?'.
std::string fromQString(const QString& text);

// One character: its 1252 byte, or 0 when 1252 has no such character.
unsigned char toByte1252(QChar c);
QChar fromByte1252(unsigned char c);

// The capital the timer's own rules give the character (toUpper1252), and Qt's own capital for
// characters outside 1252; always exactly one character.
QChar toCapital(QChar c);

}  // namespace zanto::platform::desktop
