/*
 * Checks how the info window's text is made from the bytes of its file and how much of that file
 * is read. The conversion puts a line break before each line and drops the one at the end, and the
 * reader applies it to at most a given number of bytes. That number is worked out from the
 * picture's size and capped, so a huge file costs no more than a full window.
 */
#include "splash/info_text.h"

#include <gtest/gtest.h>

#include <string>

#include "temp_folder.h"

namespace zanto::testing {
namespace {

// A CR ends a line and takes one directly following LF with it; any other LF is ordinary text. So
// in "A\r\n\nB" the first LF belongs to the break and the second opens the next line.
TEST(InfoText, EveryLineOfTheFileComesAfterALineBreak) {
    struct Row {
        const char* what;
        std::string bytes;
        std::string text;
    } rows[] = {
        {"two lines, each ended", "A\r\nB\r\n", "\r\nA\r\nB"},
        {"a last line without its end", "A\r\nB", "\r\nA\r\nB"},
        {"an empty file", "", ""},
        {"one empty line", "\r\n", "\r\n"},
        {"empty lines inside", "A\r\n\r\n\r\nB\r\n", "\r\nA\r\n\r\n\r\nB"},
        {"a lone CR ends a line", "A\rB\r", "\r\nA\r\nB"},
        {"a lone LF stays in its line", "A\nB\r\n", "\r\nA\nB"},
        {"a CR and two LFs: the second LF opens the next line", "A\r\n\nB", "\r\nA\r\n\nB"},
        {"Ctrl-Z ends the data",
         "A\r\nB\x1A"
         "C\r\nD\r\n",
         "\r\nA\r\nB"},
        {"Ctrl-Z first",
         "\x1A"
         "A\r\n",
         ""},
        {"Windows-1252 bytes pass unchanged", "Citt\xE0 \x80\r\n", "\r\nCitt\xE0 \x80"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(infoText(row.bytes), row.text);
    }
}

TEST(InfoText, MissingFileGivesAnEmptyTextAndAFileIsReadWhole) {
    TempFolder folder;
    EXPECT_EQ(readInfoText(folder.path() / "zantoinfo.txt"), "");
    std::string big;
    // The lines add up to 20890 bytes, so a read that stopped after a small first piece would lose
    // "riga 1999".
    for (int line = 0; line < 2000; ++line) {
        big += "riga " + std::to_string(line) + "\r\n";
    }
    folder.write("zantoinfo.txt", big);
    const std::string text = readInfoText(folder.path() / "zantoinfo.txt");
    EXPECT_TRUE(text.starts_with("\r\nriga 0\r\nriga 1\r\n"));
    EXPECT_TRUE(text.ends_with("\r\nriga 1999"));
}

TEST(InfoText, AsMuchIsReadAsTheWindowCanShow) {
    struct Row {
        const char* what;
        std::optional<platform::PixelSize> picture;
        std::size_t bytes;
    } rows[] = {
        {"the shipped 600 x 480 picture: 97 columns, 39 rows", platform::PixelSize{600, 480},
         39 * (97 + 2)},
        {"no picture: the label has no size", std::nullopt, 0},
        {"a picture narrower than the label's margin", platform::PixelSize{20, 480}, 0},
        {"a picture of a whole 4K screen", platform::PixelSize{3840, 2160}, infoTextLimit},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(infoTextBytesFor(row.picture), row.bytes);
    }
}

TEST(InfoText, AHugeFileIsReadOnlyUpToTheLimit) {
    TempFolder folder;
    std::string start;
    // Real text runs to twice the largest limit tried, so each limit cuts inside it and the zeros
    // added by the resize never enter the comparison.
    for (int line = 0; start.size() < 2 * infoTextLimit; ++line) {
        start += "Riga " + std::to_string(line) + " della guida\r\n";
    }
    folder.write("zantoinfo.txt", start);
    std::filesystem::resize_file(folder.path() / "zantoinfo.txt", 200u << 20);  // sparse
    for (const std::size_t limit : {infoTextLimit, std::size_t{3783}, std::size_t{1}}) {
        SCOPED_TRACE(limit);
        const std::string text = readInfoText(folder.path() / "zantoinfo.txt", limit);
        // Each line's end moves to its front: the text is as long as the bytes it came from.
        EXPECT_EQ(text, infoText(start.substr(0, limit)));
    }
    EXPECT_EQ(readInfoText(folder.path() / "zantoinfo.txt", 0), "");
}

}  // namespace
}  // namespace zanto::testing
