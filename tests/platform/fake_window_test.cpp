/*
 * Drives a FakeWindow directly, without a window system, to pin how its edit control 400 behaves.
 * Each test builds a window from logBox(), changes it through the calls the program uses or
 * through delivered key messages, then reads back text, line count and first visible line. Text
 * goes in by three routes, setText, appendText and deliverKey, and each of them stores capitals.
 */
#include "platform/fake/fake_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_range_cases.h"
#include "platform/windows1252.h"

namespace zanto::platform::fake {
namespace {

WindowTemplate logBox() {
    WindowTemplate layout;
    layout.controls = {{400, ControlClass::Edit, "", 0, 0, 240, 148,
                        style::esMultiline | style::esUppercase | style::esWantReturn}};
    return layout;
}

TEST(FakeWindow, EditCountsDisplayedLinesWithWrapping) {
    FakeWindow window(1, logBox(), nullptr);
    // Exactly one displayed row of text: full alone stays on one line and one more character wraps
    // to a second. Two of them with "\r\n" make two rows plus the empty line after the break, so
    // 3. A lone "\n" starts no new line.
    const std::string full(FakeWindow::editColumns, 'x');
    struct Row {
        std::string text;
        int lines;
    } rows[] = {
        {"", 1},
        {"one", 1},
        {"one\r\n", 2},
        {"one\r\ntwo\r\n", 3},
        {full, 1},
        {full + "y", 2},
        {full + full + "\r\n", 3},
        {"lone\nfeed", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        window.setText(400, row.text);
        EXPECT_EQ(window.lineCount(400), row.lines);
    }
}

TEST(FakeWindow, EditKeepsCapitalsAndScrollsWithinItsLines) {
    FakeWindow window(1, logBox(), nullptr);
    window.setText(400, "start>\xe8 ok\r\n");
    EXPECT_EQ(window.text(400), "START>\xc8 OK\r\n");
    // The text ends in "\r\n", so there are two lines and the last index is 1. Scrolling is
    // relative and clamped: 0 + 5 stops at 1, and 1 - 9 stops at 0.
    window.scrollLines(400, 5);
    EXPECT_EQ(window.firstVisibleLine(400), 1);
    window.scrollLines(400, -9);
    EXPECT_EQ(window.firstVisibleLine(400), 0);
    window.scrollLines(400, 1);
    window.setText(400, "again");
    EXPECT_EQ(window.firstVisibleLine(400), 0) << "setting the text shows the first line";
}

TEST(FakeWindow, ReadOnlyEditTakesNoTypingButTheProgramMayStillSetIt) {
    FakeWindow window(1, logBox(), nullptr);
    window.setText(400, "saved\r\n");
    window.setReadOnly(400, true);
    struct Key {
        unsigned virtualKey;
        unsigned char character;
    } keys[] = {{'Q', 'q'}, {vk::enter, '\r'}, {vk::back, 0}};
    // A letter, Enter and Backspace would each alter the text in a different way, so one unchanged
    // text afterwards covers inserting, breaking a line and deleting.
    for (const Key& key : keys) {
        window.deliverKey(
            400, Message{1, 400, msg::keyDown, key.virtualKey, KeyParams{key.character}.pack()});
    }
    EXPECT_EQ(window.text(400), "SAVED\r\n");
    window.setText(400, "set");
    EXPECT_EQ(window.text(400), "SET");
    window.setReadOnly(400, false);
    window.deliverKey(400, Message{1, 400, msg::keyDown, 'Q', KeyParams{'q'}.pack()});
    EXPECT_EQ(window.text(400), "SETQ");
}

TEST(FakeWindow, AppendingAddsInCapitalsAndLeavesTheViewAlone) {
    FakeWindow window(1, logBox(), nullptr);
    std::string lines;
    for (int i = 0; i < 30; ++i) {
        lines += "riga\r\n";
    }
    window.setText(400, lines);
    window.scrollLines(400, 4);
    window.appendText(400, "stop \xe8\r\n");
    EXPECT_EQ(window.text(400), toUpper1252(lines) + "STOP \xc8\r\n");
    // Thirty "riga\r\n" show as 31 lines, the last one empty. The appended text fills that empty
    // line and its own break opens another, giving 32.
    EXPECT_EQ(window.lineCount(400), 32);
    EXPECT_EQ(window.firstVisibleLine(400), 4);
}

TEST(FakeWindow, LinesFromTheEndAreReadAndReplacedAlone) {
    FakeWindow window(1, logBox(), nullptr);
    // The shared cases report what went wrong as strings, so comparing with an empty vector prints
    // every fault on failure.
    EXPECT_EQ(testing::lineRangeFaults(window, 400), std::vector<std::string>{});
}

}  // namespace
}  // namespace zanto::platform::fake
