/*
 * Checks how the race log and the archive file work with the window: how bytes are cut into lines,
 * how appended and replaced lines change the box and its view, and how the archive is loaded and
 * saved. In the fixture tests control 400 is the log's text box and 410 the list of archive lines.
 * Text is put in the box as if typed, log acts on it, and the result is read back from the window,
 * the archive file or the journal. Locked and missing paths check that a failure is reported with
 * its reason.
 */
#include "log/race_log.h"
#include "log/archive_lines.h"
#include "log/journal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_lock.h"
#include "log_window.h"
#include "platform/fake/fake_backend.h"
#include "platform/window_system.h"
#include "platform/windows1252.h"
#include "temp_folder.h"

namespace zanto {
namespace {

using testing::TempFolder;

TEST(ArchiveLines, FollowTheLineRulesOfTheArchive) {
    using Lines = std::vector<std::string>;
    // The Ctrl-Z texts are split into separate literals because a hex escape takes in as many hex
    // digits as follow, so a c or an a right after \x1A would become part of it. A final CR LF
    // opens no further line: two of them after a give a and one empty line.
    struct Row {
        const char* what;
        std::string bytes;
        Lines lines;
    } rows[] = {
        {"empty file", "", {}},
        {"CR LF ends a line", "a\r\nb\r\n", {"a", "b"}},
        {"CR alone ends a line", "a\rb\r", {"a", "b"}},
        {"lone LF stays in the line", "a\nb\nc", {"a\nb\nc"}},
        {"last line needs no end", "a\r\nb", {"a", "b"}},
        {"only one LF after CR belongs to the end", "a\r\n\nb", {"a", "\nb"}},
        {"empty lines between blocks", "a\r\n\r\n", {"a", ""}},
        {"Ctrl-Z ends the data",
         "a\r\nb\x1A"
         "c\r\nd\r\n",
         {"a", "b"}},
        {"Ctrl-Z at the start",
         "\x1A"
         "a\r\n",
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(archiveLines(row.bytes), row.lines);
    }
}

class RaceLogTest : public ::testing::Test, public testing::LogWindow {};

TEST_F(RaceLogTest, AppendedLinesKeepTheNewestInView) {
    window.setText(400, "typed by hand");
    log.appendLogLine("Start>14-03-2003 10:25:07");
    // The typed text had no line end, so the program's line is glued to it. Both come back in
    // capitals.
    EXPECT_EQ(window.text(400), "TYPED BY HANDSTART>14-03-2003 10:25:07\r\n");
    EXPECT_EQ(window.firstVisibleLine(400), 0);

    window.setText(400, "");
    for (int line = 1; line <= 30; ++line) {
        log.appendLogLine("line " + std::to_string(line));
    }
    // The CR LF of the 30th line leaves an empty 31st. With 17 lines in view the first visible one
    // is 31 - 17 = 14, counted from 0.
    EXPECT_EQ(window.lineCount(400), 31);
    EXPECT_EQ(window.firstVisibleLine(400), 14) << "the 15th line is the first visible one";
}

// The box grows by the line alone, yet the view ends exactly where setting the whole text and
// scrolling from the top would leave it, wherever the operator had scrolled to.
TEST_F(RaceLogTest, AppendingEndsWithTheViewOfSettingTheWholeText) {
    struct Case {
        const char* what;
        int linesBefore;
        int operatorScroll;  // lines scrolled by hand before the new line
        int firstVisible;
    };
    const Case cases[] = {
        {"short log, scrolled down by hand", 5, 3, 0},
        {"the 17th line and its empty line", 16, 0, 1},
        {"long log, scrolled back to the top", 40, -100, 25},
        {"long log, scrolled to the middle", 40, 10, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string before;
        for (int line = 0; line < c.linesBefore; ++line) {
            before += "stop " + std::to_string(line) + "\r\n";
        }
        window.setText(400, before);
        // The scroll comes after setText() and before the append, so the view to be corrected is
        // the operator's. A scroll of -100 is more than the longest log has, which brings the view
        // to the top.
        window.scrollLines(400, c.operatorScroll);
        log.appendLogLine("Stop  1]    12.34");
        EXPECT_EQ(window.text(400), platform::toUpper1252(before) + "STOP  1]    12.34\r\n");
        EXPECT_EQ(window.lineCount(400), c.linesBefore + 2);
        EXPECT_EQ(window.firstVisibleLine(400), c.firstVisible);
    }
}

// A finish order written on the last race's lines: read from the end, only the lines that
// differ set, the view at the end; the journal has it with the next look at the typing.
TEST_F(RaceLogTest, TheLastRacesLinesAreReadAndSetAloneAndTheJournalFollows) {
    // The day's 40 lines lie before the last start and must come through untouched. They equal the
    // first stop of the race in text, so a replacement that went by content instead of position
    // could hit the wrong line.
    std::string day;
    for (int line = 0; line < 40; ++line) {
        day += "STOP  1]    12.34\r\n";
    }
    window.setText(400, day + "typed by hand\r\n");
    log.appendLogLine("Start>14-03-2003 10:25:07");
    log.appendLogLine("Stop  1]    12.34");
    log.appendLogLine("Stop  2]    13.10    +0.76");
    // The search runs from the end to the nearest line that fits and returns that line and all
    // after it. The last element is empty because the text ends in CR LF.
    const std::vector<std::string> race =
        log.linesFromLast([](std::string_view line) { return line.starts_with("START>"); });
    const std::vector<std::string> expected{"START>14-03-2003 10:25:07", "STOP  1]    12.34",
                                            "STOP  2]    13.10    +0.76", ""};
    EXPECT_EQ(race, expected);
    EXPECT_EQ(log.lastLines(2), (std::vector<std::string>{"STOP  2]    13.10    +0.76", ""}));
    EXPECT_EQ(
        log.linesFromLast([](std::string_view line) { return line == "TYPED BY HAND"; }).size(),
        5u);
    // 40 lines of the day, the typed one, three of the race and the empty last line make 45.
    EXPECT_EQ(log.linesFromLast([](std::string_view) { return false; }).size(), 45u)
        << "no line is one: the whole log";

    // Moving to the top first makes the later check of the view mean something, as the replacement
    // has to bring it back to the end.
    window.scrollLines(400, -100);
    std::vector<std::string> after = race;
    after[1] += " 12";
    after[2] += " 13";
    // The lines as read go in together with the changed ones. The start line and the empty last
    // line are the same in both, so two lines differ.
    log.replaceLastLines(race, after);
    const std::string before = platform::toUpper1252(day) + "TYPED BY HAND\r\n";
    const std::string written = before +
                                "START>14-03-2003 10:25:07\r\n"
                                "STOP  1]    12.34 12\r\n"
                                "STOP  2]    13.10    +0.76 13\r\n";
    EXPECT_EQ(window.text(400), written);
    EXPECT_EQ(window.firstVisibleLine(400), 45 - RaceLog::visibleLines);
    const auto journaled = [&] { return Journal(RaceLog::journalPathFor(archive)).read()->log; };
    EXPECT_NE(journaled(), written) << "as typing, it waits for the look at the typing";
    log.journalTyping();
    EXPECT_EQ(journaled(), written);
}

TEST_F(RaceLogTest, LoadsItemsOfSixtyCharactersAndSelectsTheLast) {
    // Each item is exactly 60 characters: 75 are cut, 5 get 55 blanks, and the 7 of the line
    // holding an LF get 53. The text behind Ctrl-Z gives no item, which leaves three.
    folder.write("zanto.dat", std::string(75, 'x') + "\r\nshort\r\nlf\nonly\r\n\x1Ahidden\r\n");
    log.loadArchive();
    ASSERT_EQ(window.itemCount(410), 3);
    EXPECT_EQ(window.item(410, 0), std::string(60, 'x'));
    EXPECT_EQ(window.item(410, 1), "short" + std::string(55, ' '));
    EXPECT_EQ(window.item(410, 2), "lf\nonly" + std::string(53, ' '));
    EXPECT_EQ(window.selectedItem(410), 2);
}

TEST_F(RaceLogTest, SaveAppendsWithoutEverTruncating) {
    folder.write("zanto.dat", "OLD\r\n");
    ASSERT_TRUE(log.saveArchive().ok) << "an empty log appends an empty line";
    log.appendLogLine("stop  1]    12.34");
    ASSERT_TRUE(log.saveArchive().ok);
    // A save adds the log's text and one more CR LF, so the empty log gave the first blank line
    // and the stop line is followed by another.
    EXPECT_EQ(folder.read("zanto.dat"), "OLD\r\n\r\nSTOP  1]    12.34\r\n\r\n");
}

TEST_F(RaceLogTest, AFileHeldByAnotherProgramIsNeitherReadNorWritten) {
    folder.write("zanto.dat", "kept\r\n");
    {
        // The lock covers both the load and the save. Its scope ends before the file's bytes are
        // compared.
        testing::FileLock other(folder.path() / "zanto.dat");
        log.loadArchive();
        EXPECT_EQ(window.itemCount(410), 0);
        EXPECT_EQ(window.selectedItem(410), -1);

        log.appendLogLine("start");
        const FileResult saved = log.saveArchive();
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.error, FileError::InUse);
    }
    EXPECT_EQ(folder.read("zanto.dat"), "kept\r\n");
}

TEST_F(RaceLogTest, SaveIntoAMissingFolderSaysWhy) {
    // The folder is never created here, so the save must fail with Missing and not with a general
    // error.
    RaceLog lost(window, 400, 410, folder.path() / "gone" / "zanto.dat");
    const FileResult saved = lost.saveArchive();
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.error, FileError::Missing);
}

}  // namespace
}  // namespace zanto
