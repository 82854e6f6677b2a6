/*
 * Checks the conversion between Windows-1252 bytes and UTF-16 in both directions. unicodeOf1252
 * and byte1252Of must undo each other for bytes 1 to 255, and 0 doubles as the answer for a
 * character without a byte.
 */
#include "platform/windows1252.h"

#include <gtest/gtest.h>

#include <string>

namespace zanto::platform {
namespace {

TEST(Windows1252, EveryByteStandsForOneCharacterAndComesBack) {
    // Starts at 1 because byte1252Of uses 0 for no match. An int counter can reach 256 and end the
    // loop; an unsigned char would wrap to 0.
    for (int b = 1; b < 256; ++b) {
        SCOPED_TRACE(b);
        const auto byte = static_cast<unsigned char>(b);
        EXPECT_EQ(byte1252Of(unicodeOf1252(byte)), byte);
    }
    EXPECT_EQ(unicodeOf1252(0), u'\0');
}

TEST(Windows1252, TheBlockWhereItDiffersFromLatin1) {
    struct Row {
        unsigned char byte;
        char16_t unicode;
    } rows[] = {
        {0x7F, 0x007F},  // last of ASCII
        {0x80, 0x20AC},  // euro sign
        {0x81, 0x0081},  // unassigned: its C1 control
        {0x8A, 0x0160},  // S caron
        {0x92, 0x2019},  // right single quote
        {0x9D, 0x009D},  // unassigned
        {0x9F, 0x0178},  // Y diaeresis
        {0xA0, 0x00A0},  // Latin-1 from here on
        {0xE8, 0x00E8},  // e grave
        {0xFF, 0x00FF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.byte);
        EXPECT_EQ(unicodeOf1252(row.byte), row.unicode);
        EXPECT_EQ(byte1252Of(row.unicode), row.byte);
    }
}

TEST(Windows1252, CharactersItLacksHaveNoByte) {
    for (char16_t c : {char16_t{0x0100}, char16_t{0x2029}, char16_t{0x20AD}, char16_t{0xFFFD},
                       char16_t{0xD800}}) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_EQ(byte1252Of(c), 0);
    }
}

TEST(Windows1252, TextsGoToUtf16CharacterForCharacter) {
    EXPECT_EQ(utf16From1252("Niccol\xF2 \x80 5\r\n"), u"Niccol\u00F2 \u20AC 5\r\n");
    // The explicit length keeps the embedded zero; the conversion must go by the string's size and
    // not stop there.
    EXPECT_EQ(utf16From1252(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
}

}  // namespace
}  // namespace zanto::platform
