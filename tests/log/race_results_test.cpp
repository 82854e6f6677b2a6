/*
 * Checks the reader that turns archive text into one row per finisher. Bytes go into feed() in
 * pieces of any size, finish() closes the last line, and rows come out through a sink while lines
 * needing attention go to the onDamaged() callback. Most tests go through readResults(), which
 * gathers rows, damaged lines and the skipped count so that tables can compare them as plain text.
 * The same archive is read whole and in small pieces, because the result must not depend on where
 * a piece ends.
 */
#include "log/race_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "log/archive_lines.h"
#include "temp_folder.h"

namespace zanto {
namespace {

using testing::TempFolder;

// Hundredths as the results file writes them, «12,34».
std::string seconds(std::int64_t hundredths) {
    // The sign is taken off first because whole division loses it: -50 / 100 is 0, and the text
    // must be -0,50. Cents below ten get a leading zero, so 800 becomes 8,00.
    const std::string sign = hundredths < 0 ? "-" : "";
    const std::int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
    const std::string cents = std::to_string(magnitude % 100);
    return sign + std::to_string(magnitude / 100) + "," + (cents.size() < 2 ? "0" : "") + cents;
}

// A row as text, so that a table of cases reads like the CSV it becomes: date, start, race of
// the day, position, time, gap and note as read, then the title when there is one.
std::string rowText(const FinisherRow& row) {
    // A race number of 0 stands for a stop without a start line and is left empty, as is a missing
    // gap. Such a stop reads |||1|3,00|| with date, start and race all blank. The title and its
    // bar appear only when there is one.
    std::string text = row.date + "|" + row.startTime + "|" +
                       (row.raceOfDay > 0 ? std::to_string(row.raceOfDay) : "") + "|" +
                       std::to_string(row.stop.number) + "|" + seconds(row.stop.hundredths) + "|" +
                       (row.stop.gapHundredths ? seconds(*row.stop.gapHundredths) : "") + "|" +
                       row.stop.note;
    return row.title.empty() ? text : text + "|" + row.title;
}

// What one reading gave. The skipped count and the damaged list are separate: a stray remark is
// skipped without being reported, and a stop behind typed text is reported although it gives a
// row.
struct Read {
    std::vector<std::string> rows;
    std::size_t skipped = 0;
    std::vector<DamagedLine> damaged;
};

// Reads the archive in pieces of pieceBytes, by default all at once. The callback is set before
// the first piece so that no report is missed.
Read readResults(std::string_view archive, std::size_t pieceBytes = SIZE_MAX) {
    RaceResultsReader reader;
    Read read;
    reader.onDamaged([&read](const DamagedLine& line) { read.damaged.push_back(line); });
    const auto sink = [&read](const FinisherRow& row) { read.rows.push_back(rowText(row)); };
    // With SIZE_MAX the first step already puts at beyond the end, so the loop runs once, and
    // substr() cuts the length to what is there. A false from feed() ends the reading early.
    for (std::size_t at = 0; at < archive.size(); at += pieceBytes) {
        if (!reader.feed(archive.substr(at, pieceBytes), sink)) {
            break;
        }
    }
    // The last line may have no line end, and without this call it would be neither read nor
    // counted.
    reader.finish(sink);
    read.skipped = reader.skippedLines();
    EXPECT_EQ(reader.rows(), read.rows.size());
    return read;
}

using Rows = std::vector<std::string>;

TEST(RaceResults, LogBlocksGiveOneRowPerFinisher) {
    const std::string start = "START>14-03-2003 10:25:07\r\n";
    // The start of an expected row: the date turned to year first, the time, and race 1 of that
    // day.
    const std::string day = "2003-03-14|10:25:07|1|";
    // A race gets its number of the day with its first finisher, so starts at 10:25 and 10:40
    // without stops leave 10:30 as race 1 and 10:50 as race 2. Times with minutes become seconds:
    // 01:02.00 is 62,00 and 59:59.99 is 3599,99. After an empty line a stop stays in its race only
    // if its number goes on from the last one: 2 after 1 does, 1 after 1 loses date, start and
    // race.
    struct Row {
        const char* what;
        std::string archive;
        Rows rows;
        std::size_t skipped;
    } rows[] = {
        {"a race as the log writes it",
         start + "STOP  1]    12.34\r\nSTOP  2]    13.10    +0.76 \r\n\r\n",
         {day + "1|12,34||", day + "2|13,10|0,76|"},
         0},
        {"names typed after the stop lines are notes",
         start + "STOP  1]    12.34 ROSSI MARIA\r\nSTOP  2]    13.10    +0.76 BIANCHI\r\n",
         {day + "1|12,34||ROSSI MARIA", day + "2|13,10|0,76|BIANCHI"},
         0},
        {"times over a minute, and past the tenth stop",
         start + "STOP 10] 01:01.99   +0.10 \r\nSTOP 11] 01:02.00   +48.90 \r\n"
                 "STOP101] 59:59.99 +12345.60 \r\n",
         {day + "10|61,99|0,10|", day + "11|62,00|48,90|", day + "101|3599,99|12345,60|"},
         0},
        {"a race without finishers (a reset, a false start) uses no number of the day",
         start + "START>14-03-2003 10:30:00\r\nSTOP  1]     9.87\r\n"
                 "START>14-03-2003 10:40:00\r\n\r\nSTART>14-03-2003 10:50:00\r\n"
                 "STOP  1]     8.00\r\n",
         {"2003-03-14|10:30:00|1|1|9,87||", "2003-03-14|10:50:00|2|1|8,00||"},
         0},
        {"a note typed right after a time",
         start + "STOP  1]    2.36ROSSI\r\nSTOP  2]    13.10    +0.76BIANCHI\r\n"
                 "STOP  3] 01:02.00/VERDI\r\nSTOP  4]    14.00+1\r\n",
         {day + "1|2,36||ROSSI", day + "2|13,10|0,76|BIANCHI", day + "3|62,00||/VERDI",
          day + "4|14,00||+1"},
         0},
        {"a stop-all or false start restarts the numbering: a race without its start line",
         start + "STOP  1]    12.34\r\nSTOP  2]    13.10    +0.76 \r\nSTOP  1]     3.00\r\n",
         {day + "1|12,34||", day + "2|13,10|0,76|", "|||1|3,00||"},
         0},
        {"stops before any start line",
         "STOP  1]     4.56\r\n" + start + "STOP  1]    12.34\r\n",
         {"|||1|4,56||", day + "1|12,34||"},
         0},
        {"a new block: a stop after the empty line that does not go on is not the last race's",
         start + "STOP  1]     3.00\r\n\r\nSTOP  1]     4.56\r\n",
         {day + "1|3,00||", "|||1|4,56||"},
         0},
        {"an Enter typed after a bib: the next stops go on in their race",
         start + "STOP  1]     2.14 10\r\n\r\nSTOP  2]     3.00    +0.86 \r\n\r\n\r\n"
                 "STOP  3]     4.00    +1.00 12\r\n",
         {day + "1|2,14||10", day + "2|3,00|0,86|", day + "3|4,00|1,00|12"},
         0},
        {"an Enter right after the start line, and after the title",
         start + "\r\n60 M\r\n\r\nSTOP  1]    12.34\r\n",
         {day + "1|12,34|||60 M"},
         0},
        {"a title typed before V, glued to the start line, is the next race's",
         "STOP  1]     9.00\r\n60 M CADETTE BATT. 3START>03-01-2027 14:20:42\r\n"
         "STOP  1]     8.00\r\nbatt. 4 start>03-01-2027 14:30:00\r\nSTOP  1]     7.00\r\n",
         {"|||1|9,00||", "2027-01-03|14:20:42|1|1|8,00|||60 M CADETTE BATT. 3",
          "2027-01-03|14:30:00|2|1|7,00|||batt. 4"},
         0},
        {"a stop line whose line end was lost before a start line: both are read",
         start + "STOP  1]    12.34 5START>14-03-2003 10:30:00\r\nSTOP  1]     8.00\r\n",
         {day + "1|12,34||5", "2003-03-14|10:30:00|2|1|8,00||"},
         0},
        {"a negative time from a race across midnight",
         start + "STOP  1]    -0.50\r\nSTOP  2]   -85900.00   -0.25 \r\n",
         {day + "1|-0,50||", day + "2|-85900,00|-0,25|"},
         0},
        {"lines retyped by an operator: small letters, blanks, a remark after the start",
         "  start > 14/3/2003  10:25:07  100 M RAGAZZE\r\nstop 1 ] 12.34\tVERDI \r\n",
         {day + "1|12,34||VERDI"},
         0},
        {"edited lines that are neither start nor stop are skipped and counted",
         start + "STOP  1]    12.3\r\nSTOP  2]    13.10    +0.7\r\n"
                 "STOP  3]    13.5x\r\nSTOP  0]    13.50\r\nSTOP  4]\r\nSTOPP 5]  14.00\r\n"
                 "STOP  6]    14.00\r\n",
         {day + "6|14,00||"},
         6},
        {"a text line right after the start is the race's title; a second one is skipped",
         start + "60 M CADETTE BATT. 2 \r\nRIPETERE\r\nSTOP  1]    12.34\r\nNOTA\r\n"
                 "STOP  2]    13.10    +0.76 \r\n",
         {day + "1|12,34|||60 M CADETTE BATT. 2", day + "2|13,10|0,76||60 M CADETTE BATT. 2"},
         2},
        {"no title for a race without a start line, nor after a block's end",
         start + "STOP  1]     3.00\r\n\r\nTITOLO\r\nSTOP  1]     4.56\r\n",
         {day + "1|3,00||", "|||1|4,56||"},
         1},
        {"start lines that are not a real date or time are skipped",
         "START>31-02-2003 10:25:07\r\nSTART>14-13-2003 10:25:07\r\n"
         "START>14-03-2003 24:00:00\r\nSTART>14-03-03 10:25:07\r\nSTART>29-02-2004 23:59:59\r\n"
         "STOP  1]    12.34\r\n",
         {"2004-02-29|23:59:59|1|1|12,34||"},
         4},
        {"a block cut short at the end: its last line is read only if whole",
         start + "STOP  1]    12.34\r\nSTOP  2]    13.1",
         {day + "1|12,34||"},
         1},
        {"a line cut short after a whole time still is one",
         start + "STOP  1]    12.34",
         {day + "1|12,34||"},
         0},
        {"Ctrl-Z ends the data",
         start + "STOP  1]    12.34\r\n\x1ASTOP  2]    13.10\r\n",
         {day + "1|12,34||"},
         0},
        {"line ends as the archive list takes them: CR alone ends a line, LF alone does not",
         "START>14-03-2003 10:25:07\rSTOP  1]    12.34\nSTOP  2]    13.10    +0.76\r\n"
         "STOP  2]    13.10\n   +0.76 ROSSI\nMARIA\r\n",
         {day + "1|12,34||STOP  2]    13.10    +0.76", day + "2|13,10|0,76|ROSSI\nMARIA"},
         0},
        {"races are numbered within their day across blocks and days",
         "START>14-03-2003 09:00:00\r\nSTOP  1]    10.00\r\n\r\n"
         "START>15-03-2003 09:00:00\r\nSTOP  1]    11.00\r\n\r\n"
         "START>14-03-2003 15:00:00\r\nSTOP  1]    12.00\r\n\r\n",
         {"2003-03-14|09:00:00|1|1|10,00||", "2003-03-15|09:00:00|1|1|11,00||",
          "2003-03-14|15:00:00|2|1|12,00||"},
         0},
        {"a line longer than the reader keeps is skipped whole",
         start + "STOP  1]    12.34 " + std::string(RaceResultsReader::maxLineBytes, 'X') +
             "\r\nSTOP  2]    13.10    +0.76 \r\n",
         {day + "2|13,10|0,76|"},
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Pieces of 1 and 7 bytes cut through numbers, words and the CR LF pair, so the reader has
        // to carry an unfinished line and a pending CR from one call to the next.
        for (const std::size_t piece : {SIZE_MAX, std::size_t{1}, std::size_t{7}}) {
            SCOPED_TRACE(piece);
            const Read read = readResults(row.archive, piece);
            EXPECT_EQ(read.rows, row.rows);
            EXPECT_EQ(read.skipped, row.skipped);
        }
    }
}

// The results are read from the lines the archive list shows, cut by the same rules.
TEST(RaceResults, ReadsTheLinesTheArchiveListShows) {
    // These texts mix the line ends. In the second, the run after d gives an empty line and then a
    // line holding a lone LF, before tail.
    const std::string archives[] = {
        "START>14-03-2003 10:25:07\r\nSTOP  1]    12.34\r\n\r\n",
        "a\r\nbb\rc\nd\r\r\n\n\r\ntail",
        "STOP  1]    12.34\nSTOP  2]    13.10\n",
        "\r\n\r\r\n\x1A\r\nafter the end",
        "STOP  1]    12.34 " + std::string(RaceResultsReader::maxLineBytes, 'X') + "\rSTOP  2]",
    };
    for (const std::string& archive : archives) {
        SCOPED_TRACE(archive.substr(0, 40));
        for (const std::size_t piece : {SIZE_MAX, std::size_t{1}, std::size_t{3}}) {
            RaceResultsReader reader;
            std::vector<std::string> seen;
            reader.onDamaged([&seen](const DamagedLine& line) { seen.push_back(line.text); });
            // The size test has to stand before feed(), since substr() throws when at is past the
            // end, which the first step of SIZE_MAX makes it. Feeding happens in the condition, so
            // the body is empty. No sink is given because only the counters are compared.
            for (std::size_t at = 0; at < archive.size() &&
                                     reader.feed(std::string_view(archive).substr(at, piece), {});
                 at += piece) {
            }
            reader.finish({});
            const std::vector<std::string> listed = archiveLines(archive);
            EXPECT_EQ(reader.lines(), listed.size());
            // A listed line that is neither blank nor a readable start must be a row or a skipped
            // line. This holds because no archive here has a title line; a title is neither of the
            // two, so adding one to the table would break the sum.
            EXPECT_EQ(reader.rows() + reader.skippedLines(),
                      static_cast<std::size_t>(
                          std::count_if(listed.begin(), listed.end(), [](const std::string& line) {
                              // LF counts as blank here, since a line can consist of one alone.
                              return line.find_first_not_of(" \t\n") != std::string::npos &&
                                     !readStartLine(line);
                          })));
        }
    }
}

TEST(RaceResults, EveryLineThatBeginsLikeAStopAndCannotBeReadIsReported) {
    const std::string start = "START>14-03-2003 10:25:07\r\n";
    using Fault = StopLineFault;
    // The fault names the first part that fails, from left to right: number, bracket, time, gap.
    // STOPP 5] fails at the number because a letter stands where it should begin. A plus sign set
    // off by blanks begins a gap, so +1 ROSSI is a bad gap, while in the table of log blocks
    // 14.00+1 is a time with the note +1.
    struct Row {
        const char* what;
        std::string line;
        Fault fault;
    } rows[] = {
        {"no number", "STOP  ]    12.34", Fault::Number},
        {"number 0", "STOP  0]    12.34", Fault::Number},
        {"a letter for the number", "STOP  A]    12.34", Fault::Number},
        {"a glued word", "STOPP 5]  14.00", Fault::Number},
        {"the word alone", "stop", Fault::Number},
        {"no bracket", "STOP  1    12.34", Fault::Bracket},
        {"no time", "STOP  4]", Fault::Time},
        {"a note instead of the time", "STOP  4] ROSSI", Fault::Time},
        {"one decimal", "STOP  1]    12.3", Fault::Time},
        {"one decimal, a note glued", "STOP  3]    13.5x", Fault::Time},
        {"three decimals", "STOP  1]    12.345", Fault::Time},
        {"a comma for the point", "STOP  1]    12,34", Fault::Time},
        {"more of the time glued", "STOP  1]    12.34.5", Fault::Time},
        {"seconds of 60 or more", "STOP 11] 01:75.00", Fault::Time},
        {"a gap cut short", "STOP  2]    13.10    +0.7", Fault::Gap},
        {"a gap without decimals", "STOP  2]    13.10    +1 ROSSI", Fault::Gap},
        {"longer than the reader keeps",
         "STOP  1]    12.34 " + std::string(RaceResultsReader::maxLineBytes, 'X'), Fault::TooLong},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        StopLine stop;
        // The length limit belongs to the reader. Taken alone, the long line is a whole stop with
        // a very long note, so the single-line functions are not asked about it.
        if (row.fault != Fault::TooLong) {
            EXPECT_EQ(readStopLine(row.line, stop), row.fault);
            EXPECT_FALSE(readStopLine(row.line).has_value());
        }
        for (const std::size_t piece : {SIZE_MAX, std::size_t{5}}) {
            SCOPED_TRACE(piece);
            // The bad line is the third, between two good stops, so the test shows that it neither
            // stops the reading nor spoils its neighbours. The blanks put around it must be gone
            // from the reported text.
            const Read read = readResults(
                start + "STOP  1]     9.00\r\n  " + row.line + " \r\nSTOP  2]    10.00\r\n", piece);
            EXPECT_EQ(read.rows.size(), 2u) << "the lines around it are read";
            EXPECT_EQ(read.skipped, 1u);
            ASSERT_EQ(read.damaged.size(), 1u);
            EXPECT_EQ(read.damaged[0].line, 3u);
            EXPECT_EQ(read.damaged[0].fault, row.fault);
            // A long line is reported by its beginning only, cut at damagedTextBytes.
            EXPECT_EQ(read.damaged[0].text,
                      row.line.substr(0, RaceResultsReader::damagedTextBytes));
        }
    }

    const Read others = readResults(start +
                                    "100 METRI RAGAZZE\r\nSTART>31-02-2003 10:25:07\r\n"
                                    "\r\nSTOPWATCH ROTTO\r\nSTOP  1]    9.00\r\n");
    EXPECT_EQ(others.skipped, 2u) << "the text line right after the start is the race's title";
    ASSERT_EQ(others.damaged.size(), 2u) << "only lines that begin like a start or a stop";
    EXPECT_EQ(others.damaged[0].line, 3u);
    EXPECT_EQ(others.damaged[0].fault, Fault::Start);
    EXPECT_EQ(others.damaged[1].line, 5u);
}

// Lines that begin like a start or a stop line and cannot be put in their race are named, by
// the line an editor shows them on in zanto.dat.
TEST(RaceResults, LinesThatCannotBePlacedAreNamedByTheirLineInTheFile) {
    const std::string start = "START>14-03-2003 10:25:07\r\n";
    const std::string day = "2003-03-14|10:25:07|1|";
    using Fault = StopLineFault;
    // The line number and fault of a report without its text, so that a row can list what it
    // expects. The defaulted comparison lets whole vectors be compared.
    struct Named {
        std::size_t line;
        Fault fault;
        bool operator==(const Named&) const = default;
    };
    struct Row {
        const char* what;
        std::string archive;
        Rows rows;
        std::vector<Named> named;
    } rows[] = {
        {"a start line retyped wrong",
         start + "STOP  1]     9.00\r\nSTART>14-03-2003 10:3\r\nSTOP  1]     8.00\r\n",
         {day + "1|9,00||", "|||1|8,00||"},
         {{3, Fault::Start}}},
        {"an archive saved by an editor with LF alone",
         "START>14-03-2003 10:25:07\nSTOP  1]    12.34\nSTOP  2]    13.10    +0.76 \n\n",
         {},
         {{1, Fault::LineFeeds}}},
        {"the same, longer than a line the reader keeps",
         [] {
             // Each race is 26 + 24 + 1 = 51 bytes, so 100 of them make 5,100 bytes without a
             // single CR. To the reader that is one endless line, and the report must blame the
             // line feeds and not the length.
             std::string archive;
             for (int race = 0; race < 100; ++race) {
                 archive += "START>14-03-2003 10:25:07\nSTOP  1]    12.34 ROSSI\n\n";
             }
             return archive;
         }(),
         {},
         {{1, Fault::LineFeeds}}},
        {"a stretch with LF alone inside an archive of CR LF: lines counted as an editor does",
         start + "STOP  1]     1.00\r\nSTOP  2]     2.00\nSTOP  3]     3.00\r\n"
                 "STOP  4]     4.0\r\nSTOP  4]     4.00\r\n",
         {day + "1|1,00||", day + "2|2,00||STOP  3]     3.00", day + "4|4,00||"},
         {{3, Fault::LineFeeds}, {5, Fault::Time}}},
        {"a stop after an empty line that does not go on from its race",
         start + "STOP  1]     1.00\r\nSTOP  2]     2.00\r\n\r\nSTOP  4]     4.00\r\n",
         {day + "1|1,00||", day + "2|2,00||", "|||4|4,00||"},
         {{5, Fault::Unplaced}}},
        {"a title glued to a start, blank lines inside races: all placed, nothing named",
         start + "STOP  1]     1.00 7\r\n\r\nSTOP  2]     2.00\r\n60 M BATT. 2START>14-03-2003 "
                 "10:30:00\r\n\r\nSTOP  1]     3.00\r\n\r\n",
         {day + "1|1,00||7", day + "2|2,00||", "2003-03-14|10:30:00|2|1|3,00|||60 M BATT. 2"},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const std::size_t piece : {SIZE_MAX, std::size_t{1}, std::size_t{6}}) {
            SCOPED_TRACE(piece);
            const Read read = readResults(row.archive, piece);
            EXPECT_EQ(read.rows, row.rows);
            std::vector<Named> named;
            for (const DamagedLine& line : read.damaged) {
                named.push_back({line.line, line.fault});
                // A line with LF inside is several lines to an editor, so the report has to show
                // just the one its number points to.
                EXPECT_EQ(line.text.find_first_of("\r\n"), std::string::npos)
                    << "a line named as an editor shows it";
            }
            EXPECT_EQ(named, row.named);
        }
    }
}

TEST(RaceResults, ANamedLineHoldsNoControlCharacter) {
    // The escape and bell characters are dropped and the tab becomes a blank, while the printable
    // [2J stays. Printed as it was, the sequence would clear a terminal's screen.
    const Read read = readResults("START>14-03-2003 10:25:07\r\nSTOP  1]\x1B[2J\t12.3\x07\r\n");
    ASSERT_EQ(read.damaged.size(), 1u);
    EXPECT_EQ(read.damaged[0].text, "STOP  1][2J 12.3");
}

// Text typed on the log box's last line glues the next stop line the program adds after it.
TEST(RaceResults, AStopLineAfterTypedTextKeepsItsFinisherAndIsReported) {
    const std::string start = "START>14-03-2003 10:25:07\r\n";
    // A stop is looked for behind the typed text, past an S that does not begin the word, as in
    // S45TSTOP. The typed part does not reach the row, which is why the line is reported as
    // TextBefore. If what follows is no whole stop, the line is plain text: skipped, with no
    // report.
    struct Row {
        const char* what;
        std::string line;
        const char* row;  // what the stop gives; nullptr for a line that gives none
    } rows[] = {
        {"a bib", "45STOP  2]    13.10    +0.76", "2003-03-14|10:25:07|1|2|13,10|0,76|"},
        {"letters typed as text", "S45TSTOP  2]    13.10    +0.76 ",
         "2003-03-14|10:25:07|1|2|13,10|0,76|"},
        {"a note after the glued stop", "ROSSISTOP  2]    13.10    +0.76 CADUTO",
         "2003-03-14|10:25:07|1|2|13,10|0,76|CADUTO"},
        {"small letters", "xstop 2] 13.10", "2003-03-14|10:25:07|1|2|13,10||"},
        {"a word with an S alone", "ROSSI", nullptr},
        {"a damaged stop after text", "45STOP  2]    13.1", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Read read = readResults(start + "STOP  1]     9.00\r\n" + row.line + "\r\n");
        // The good first stop always gives a row, so a second one appears only when the glued stop
        // was read.
        ASSERT_EQ(read.rows.size(), row.row ? 2u : 1u);
        if (!row.row) {
            EXPECT_EQ(read.skipped, 1u);
            EXPECT_TRUE(read.damaged.empty()) << "a line that does not begin like a stop";
            continue;
        }
        EXPECT_EQ(read.rows[1], row.row);
        EXPECT_EQ(read.skipped, 0u);
        ASSERT_EQ(read.damaged.size(), 1u) << "the typed text is not in the results: told";
        EXPECT_EQ(read.damaged[0].line, 3u);
        EXPECT_EQ(read.damaged[0].fault, StopLineFault::TextBefore);
    }

    // Right after a start a text line would be taken as the title, but the stop found inside it
    // comes first, so the row has a finisher and its title stays empty.
    const Read titled = readResults(start + "60 M CADETTESTOP  1]     9.00\r\n");
    EXPECT_EQ(titled.rows, Rows{"2003-03-14|10:25:07|1|1|9,00||"}) << "a finisher, no title";
}

}  // namespace
}  // namespace zanto
