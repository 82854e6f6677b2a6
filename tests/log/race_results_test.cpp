#include "log/race_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "file_lock.h"
#include "file_size_limit.h"
#include "log/archive_lines.h"
#include "log/results_csv.h"
#include "log_window.h"
#include "ordinary_user.h"
#include "temp_folder.h"

namespace zanto {
namespace {

using testing::TempFolder;

// A row as text, so that a table of cases reads like the CSV it becomes.
std::string rowText(const FinisherRow& row) {
    std::string text = csvRow(row, CsvFormat{'|', ','});
    text.resize(text.size() - 2);  // the CR LF
    // The runner's columns are the start list's business; the title is kept, after a "|".
    for (int field = 0; field < 7; ++field) {
        text.resize(text.rfind('|'));
    }
    return row.title.empty() ? text : text + "|" + row.title;
}

struct Read {
    std::vector<std::string> rows;
    std::size_t skipped = 0;
    std::vector<DamagedLine> damaged;
};

Read readResults(std::string_view archive, std::size_t pieceBytes = SIZE_MAX) {
    RaceResultsReader reader;
    Read read;
    reader.onDamaged([&read](const DamagedLine& line) { read.damaged.push_back(line); });
    const auto sink = [&read](const FinisherRow& row) { read.rows.push_back(rowText(row)); };
    for (std::size_t at = 0; at < archive.size(); at += pieceBytes) {
        if (!reader.feed(archive.substr(at, pieceBytes), sink)) {
            break;
        }
    }
    reader.finish(sink);
    read.skipped = reader.skippedLines();
    EXPECT_EQ(reader.rows(), read.rows.size());
    return read;
}

using Rows = std::vector<std::string>;

TEST(RaceResults, LogBlocksGiveOneRowPerFinisher) {
    const std::string start = "START>14-03-2003 10:25:07\r\n";
    const std::string day = "2003-03-14|10:25:07|1|";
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
          day + "4|14,00||'+1"},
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
         {day + "1|12,34||STOP  2]    13.10    +0.76", day + "2|13,10|0,76|\"ROSSI\nMARIA\""},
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
            for (std::size_t at = 0; at < archive.size() &&
                                     reader.feed(std::string_view(archive).substr(at, piece), {});
                 at += piece) {
            }
            reader.finish({});
            const std::vector<std::string> listed = archiveLines(archive);
            EXPECT_EQ(reader.lines(), listed.size());
            EXPECT_EQ(reader.rows() + reader.skippedLines(),
                      static_cast<std::size_t>(
                          std::count_if(listed.begin(), listed.end(), [](const std::string& line) {
                              return line.find_first_not_of(" \t\n") != std::string::npos &&
                                     !readStartLine(line);
                          })));
        }
    }
}

TEST(RaceResults, EveryLineThatBeginsLikeAStopAndCannotBeReadIsReported) {
    const std::string start = "START>14-03-2003 10:25:07\r\n";
    using Fault = StopLineFault;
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
        if (row.fault != Fault::TooLong) {
            EXPECT_EQ(readStopLine(row.line, stop), row.fault);
            EXPECT_FALSE(readStopLine(row.line).has_value());
        }
        for (const std::size_t piece : {SIZE_MAX, std::size_t{5}}) {
            SCOPED_TRACE(piece);
            const Read read = readResults(
                start + "STOP  1]     9.00\r\n  " + row.line + " \r\nSTOP  2]    10.00\r\n", piece);
            EXPECT_EQ(read.rows.size(), 2u) << "the lines around it are read";
            EXPECT_EQ(read.skipped, 1u);
            ASSERT_EQ(read.damaged.size(), 1u);
            EXPECT_EQ(read.damaged[0].line, 3u);
            EXPECT_EQ(read.damaged[0].fault, row.fault);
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
                EXPECT_EQ(line.text.find_first_of("\r\n"), std::string::npos)
                    << "a line named as an editor shows it";
            }
            EXPECT_EQ(named, row.named);
        }
    }
}

TEST(RaceResults, ANamedLineHoldsNoControlCharacter) {
    const Read read = readResults("START>14-03-2003 10:25:07\r\nSTOP  1]\x1B[2J\t12.3\x07\r\n");
    ASSERT_EQ(read.damaged.size(), 1u);
    EXPECT_EQ(read.damaged[0].text, "STOP  1][2J 12.3");
}

// Text typed on the log box's last line glues the next stop line the program adds after it.
TEST(RaceResults, AStopLineAfterTypedTextKeepsItsFinisherAndIsReported) {
    const std::string start = "START>14-03-2003 10:25:07\r\n";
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

    const Read titled = readResults(start + "60 M CADETTESTOP  1]     9.00\r\n");
    EXPECT_EQ(titled.rows, Rows{"2003-03-14|10:25:07|1|1|9,00||"}) << "a finisher, no title";
}

TEST(ResultsCsv, FieldsAreQuotedAsSpreadsheetsNeedThem) {
    struct Row {
        std::string note;  // Windows-1252, as in the archive
        CsvFormat format;
        std::string field;
    } rows[] = {
        {"ROSSI", {}, "ROSSI"},
        {"ROSSI; BIANCHI", {}, "\"ROSSI; BIANCHI\""},
        {"ROSSI, BIANCHI", {}, "ROSSI, BIANCHI"},
        {"ROSSI, BIANCHI", {',', '.'}, "\"ROSSI, BIANCHI\""},
        {"DETTO \"IL LAMPO\"", {}, "\"DETTO \"\"IL LAMPO\"\"\""},
        {"A\nB", {}, "\"A\nB\""},
        {"NICOL\xD2 \x80 5", {}, "NICOL\xC3\x92 \xE2\x82\xAC 5"},
        {"=1+1", {}, "'=1+1"},
        {"-SQUALIFICATO", {}, "'-SQUALIFICATO"},
        {"@SUM(A1)", {}, "'@SUM(A1)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.note);
        FinisherRow finisher;
        finisher.stop.note = row.note;
        const std::string line = csvRow(finisher, row.format);
        ASSERT_TRUE(line.ends_with("\r\n"));
        // The fields before the note: no date, time or race, position 0, time 0, no gap.
        const char s = row.format.separator;
        const std::string prefix =
            std::string{s, s, s} + "0" + s + "0" + row.format.decimal + "00" + s + s;
        EXPECT_EQ(line, prefix + row.field + std::string(7, s) + "\r\n")
            << "the runner's columns and the title are empty";
    }
}

TEST(ResultsCsv, NumbersTakeTheChosenDecimalSign) {
    FinisherRow row{"2003-03-14", "10:25:07", 2, {3, 7234, 5, ""}};
    EXPECT_EQ(csvRow(row, {}), "2003-03-14;10:25:07;2;3;72,34;0,05;;;;;;;;\r\n");
    EXPECT_EQ(csvRow(row, {',', '.'}), "2003-03-14,10:25:07,2,3,72.34,0.05,,,,,,,,\r\n");
    EXPECT_EQ(csvRow(row, {',', ','}), "2003-03-14,10:25:07,2,3,\"72,34\",\"0,05\",,,,,,,,\r\n")
        << "a decimal sign that is the separator too is quoted";
}

class ResultsFileTest : public ::testing::Test, public testing::LogWindow {
  protected:
    std::filesystem::path results = folder.path() / resultsFileName;
    const std::string header =
        std::string(utf8ByteOrderMark) +
        "Data;Partenza;Gara;Posizione;Tempo (s);Distacco (s);Nota;Pettorale;Cognome;Nome;"
        "Classe;Sesso;Categoria;Titolo\r\n";
};

TEST_F(ResultsFileTest, EverySaveAddsTheBlocksFinishersNumberedWithinTheDay) {
    folder.write("zanto.dat", "START>14-03-2003 09:00:00\r\nSTOP  1]    10.00\r\n\r\n");
    log.loadArchive();
    window.setText(400, "START>14-03-2003 10:25:07\r\nSTOP  1]    12.34 ROSSI\r\n");
    ASSERT_TRUE(log.saveArchive().ok);
    EXPECT_EQ(folder.read(resultsFileName),
              header + "2003-03-14;10:25:07;2;1;12,34;;ROSSI;;;;;;;\r\n")
        << "the file is made with its header; the race is the day's second";

    testing::LogWindow next;
    std::filesystem::copy_file(archive, next.archive);
    std::filesystem::copy_file(results, RaceLog::resultsPathFor(next.archive));
    next.log.loadArchive();
    next.window.setText(400, "START>14-03-2003 11:00:00\r\nSTOP  1]    11.11\r\n");
    ASSERT_TRUE(next.log.saveArchive().ok);
    EXPECT_EQ(next.folder.read(resultsFileName),
              header + "2003-03-14;10:25:07;2;1;12,34;;ROSSI;;;;;;;\r\n" +
                  "2003-03-14;11:00:00;3;1;11,11;;;;;;;;;\r\n")
        << "rows only added, header once";
}

TEST_F(ResultsFileTest, ABlockWithoutFinishersMakesNoFile) {
    window.setText(400, "START>14-03-2003 10:25:07\r\n");
    ASSERT_TRUE(log.saveArchive().ok);
    EXPECT_FALSE(std::filesystem::exists(results));
}

TEST_F(ResultsFileTest, AResultsFileThatCannotBeWrittenNeverHoldsUpTheArchive) {
    std::filesystem::create_directory(results);  // no file can be written there
    const std::string logText = "START>14-03-2003 10:25:07\r\nSTOP  1]    12.34\r\n";
    window.setText(400, logText);
    const FileResult saved = log.saveArchive();
    EXPECT_TRUE(saved.ok);
    EXPECT_EQ(folder.read("zanto.dat"), logText + "\r\n");
    EXPECT_FALSE(std::filesystem::exists(RaceLog::journalPathFor(archive)));
    ASSERT_EQ(log.saveReport().files.size(), 1u);
    EXPECT_EQ(log.saveReport().files[0].file, results);
    EXPECT_EQ(log.saveReport().files[0].error, FileError::NotRegular);
    EXPECT_TRUE(log.saveReport().files[0].kept);
    EXPECT_EQ(folder.read("zanto.dat.risultati"), "2003-03-14;10:25:07;1;1;12,34;;;;;;;;;\r\n");
}

TEST_F(ResultsFileTest, WhatElseIsMadeAtASaveReportsInTheSameReport) {
    folder.write("zanto.dat", "START>14-03-2003 09:00:00\r\nSTOP  1]    10.00\r\n\r\n");
    log.loadArchive();
    std::vector<std::string> blocks;
    log.afterEachSave([&blocks](std::string_view block, SaveReport& report) {
        blocks.emplace_back(block);
        report.fileNotWritten("classifica-2003-03-14.html", FileError::InUse, true);
    });
    window.setText(400, "START>14-03-2003 10:25:07\r\nSTOP  1]    12.3\r\n");
    const FileResult notSaved = [&] {
        testing::FileLock other(archive);
        return log.saveArchive();
    }();
    ASSERT_FALSE(notSaved.ok);
    EXPECT_TRUE(blocks.empty()) << "nothing is made from a log that is not in the archive";
    EXPECT_TRUE(log.saveReport().empty());

    ASSERT_TRUE(log.saveArchive().ok);
    EXPECT_EQ(blocks,
              (std::vector<std::string>{"START>14-03-2003 10:25:07\r\nSTOP  1]    12.3\r\n\r\n"}));
    const SaveReport& report = log.saveReport();
    ASSERT_EQ(report.files.size(), 1u);
    EXPECT_EQ(report.files[0].file, "classifica-2003-03-14.html");
    ASSERT_EQ(report.damagedLines.size(), 1u);
    EXPECT_EQ(report.damagedLines[0].line, 5u) << "numbered as the lines of zanto.dat";
    EXPECT_EQ(report.damagedLines[0].fault, StopLineFault::Time);
}

// The lines named after a save are those of zanto.dat, the file the operator mends, however it
// was left by an editor before or during the session.
TEST(SavedLines, AreNamedByTheirLineInTheArchive) {
    const std::string race = "START>14-03-2003 09:00:00\r\nSTOP  1]    10.00\r\n\r\n";
    struct Row {
        const char* what;
        std::string atStart;    // the archive when the program starts
        std::string meanwhile;  // added to it by an editor during the session
        std::size_t line;
        const char* row;  // the race's row in the results file
    } rows[] = {
        {"after the archive's lines", race, "", 6, "2003-03-14;10:25:07;2;1;12,34;;;;;;;;;\r\n"},
        {"an archive whose last line has no line end: the block's first line goes on it",
         "START>14-03-2003 09:00:00\r\nSTOP  1]    10.00", "", 4,
         "2003-03-14;10:25:07;2;1;12,34;;;;;;;;;\r\n"},
        {"an archive mended in an editor while the timer ran", race,
         "START>14-03-2003 09:30:00\r\nSTOP  1]     9.99\r\n\r\n", 9,
         "2003-03-14;10:25:07;3;1;12,34;;;;;;;;;\r\n"},
        {"an archive saved with LF alone by an editor",
         "START>14-03-2003 09:00:00\nSTOP  1]  "
         "  10.00\n\n",
         "", 6, "2003-03-14;10:25:07;1;1;12,34;;;;;;;;;\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testing::LogWindow session;
        session.folder.write("zanto.dat", row.atStart);
        session.log.loadArchive();
        if (!row.meanwhile.empty()) {
            session.folder.write("zanto.dat", row.atStart + row.meanwhile);
        }
        session.window.setText(400,
                               "START>14-03-2003 10:25:07\r\nSTOP  1]    12.34\r\n"
                               "STOP  2]    13.1\r\n");
        ASSERT_TRUE(session.log.saveArchive().ok);
        const std::vector<std::string> lines = [&] {
            std::vector<std::string> split;
            const std::string bytes = session.folder.read("zanto.dat");
            std::size_t begin = 0;
            for (std::size_t at = 0; at <= bytes.size(); ++at) {
                if (at == bytes.size() || bytes[at] == '\n' || bytes[at] == '\r') {
                    split.push_back(bytes.substr(begin, at - begin));
                    if (at + 1 < bytes.size() && bytes[at] == '\r' && bytes[at + 1] == '\n') {
                        ++at;
                    }
                    begin = at + 1;
                }
            }
            return split;
        }();
        const std::vector<DamagedLine>& named = session.log.saveReport().damagedLines;
        ASSERT_FALSE(named.empty());
        EXPECT_EQ(named.back().line, row.line);
        ASSERT_GE(lines.size(), row.line);
        EXPECT_EQ(lines[row.line - 1], "STOP  2]    13.1") << "the line an editor shows there";
        EXPECT_TRUE(session.folder.read(resultsFileName).ends_with(row.row));
    }
}

// The results file as a spreadsheet holds it while the teacher looks at it: Excel opens it
// exclusively; elsewhere it may be a read-only file.
TEST_F(ResultsFileTest, AResultsFileHeldOpenLosesNoRowAndGetsEachOnce) {
    enum class Hold { Exclusive, ReadOnly };
    struct Row {
        const char* what;
        Hold hold;
        FileError error;
    } rows[] = {
        {"held by an exclusive open", Hold::Exclusive, FileError::InUse},
        {"read-only", Hold::ReadOnly, FileError::Denied},
    };
    const std::string races[] = {"10:00:00", "10:10:00", "10:20:00", "10:30:00"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
#ifdef _WIN32
        if (row.hold == Hold::ReadOnly) {
            continue;  // a read-only file is Windows's exclusive open's case all the same
        }
#endif
        TempFolder place;
        const std::filesystem::path archive = place.path() / "zanto.dat";
        const std::filesystem::path file = place.path() / resultsFileName;
        place.write("zanto.dat", "START>14-03-2003 09:00:00\r\nSTOP  1]    10.00\r\n\r\n");
        place.write(resultsFileName, header + "2003-03-14;09:00:00;1;1;10,00;;\r\n");
        std::string expected = header + "2003-03-14;09:00:00;1;1;10,00;;\r\n";
        std::string lastRows;
        // Four runs of the program, each a race and a save; the file is held at the first two
        // and again at the last, so rows wait, go in, and wait again.
        for (std::size_t run = 0; run < 4; ++run) {
            SCOPED_TRACE(run);
            const bool held = run != 2;
            platform::fake::FakeBackend fake;
            platform::WindowSystem ui{fake};
            platform::Window& window = ui.create(testing::LogWindow::layout());
            RaceLog runLog{window, 400, 410, archive};
            runLog.loadArchive();
            window.setText(400,
                           "START>14-03-2003 " + races[run] +
                               "\r\nSTOP  1]    12.34 ROSSI\r\nSTOP  2]    13.10    +0.76 \r\n");
            const std::string raceNumber = std::to_string(run + 2);
            lastRows = "2003-03-14;" + races[run] + ";" + raceNumber +
                       ";1;12,34;;ROSSI;;;;;;;\r\n" + "2003-03-14;" + races[run] + ";" +
                       raceNumber + ";2;13,10;0,76;;;;;;;;\r\n";
            expected += lastRows;
            const std::string before = place.read(resultsFileName);
            FileResult saved;
            if (!held) {
                saved = runLog.saveArchive();
            } else if (row.hold == Hold::Exclusive) {
                testing::FileLock spreadsheet(file);
                saved = runLog.saveArchive();
            } else {
                namespace fs = std::filesystem;
                fs::permissions(
                    file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                fs::permissions(place.path(), fs::perms::all);
                fs::permissions(archive, fs::perms::all);
                {
                    testing::AsOrdinaryUser teacher;
                    saved = runLog.saveArchive();
                }
                fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
            }
            ASSERT_TRUE(saved.ok) << "the archive takes the log whatever the results file does";
            const SaveReport& report = runLog.saveReport();
            if (held) {
                EXPECT_EQ(place.read(resultsFileName), before) << "nothing half-written";
                ASSERT_EQ(report.files.size(), 1u);
                EXPECT_EQ(report.files[0].file, file);
                EXPECT_EQ(report.files[0].error, row.error);
                EXPECT_TRUE(report.files[0].kept);
            } else {
                EXPECT_TRUE(report.empty());
                EXPECT_EQ(place.read(resultsFileName), expected)
                    << "the waiting rows first, then this save's, each once";
                EXPECT_FALSE(std::filesystem::exists(RaceLog::waitingResultsPathFor(archive)));
            }
        }
        EXPECT_EQ(place.read("zanto.dat.risultati"), lastRows) << "the last race waits alone";
    }
}

TEST_F(ResultsFileTest, AnAppendCutShortLeavesTheResultsAsTheyWere) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no limit of a process's file size to make a write fail part-way";
#else
    const std::string before = header + "2003-03-14;09:00:00;1;1;10,00;;;;;;;;;\r\n";
    folder.write(resultsFileName, before);
    std::string rows;
    for (int i = 1; i <= 100; ++i) {
        rows += "2003-03-14;10:25:07;2;" + std::to_string(i) + ";12,34;0,01;A NAME;;;;;;;\r\n";
    }
    {
        testing::FileSizeLimit limit(before.size() + rows.size() / 2);
        EXPECT_FALSE(appendResults(results, rows).ok);
    }
    EXPECT_EQ(folder.read(resultsFileName), before);

    std::filesystem::remove(results);
    {
        testing::FileSizeLimit limit(header.size() + 10);
        EXPECT_FALSE(appendResults(results, rows).ok);
    }
    EXPECT_EQ(std::filesystem::file_size(results), 0u)
        << "a new file cut short is left empty, and gets its header at the next append";
    ASSERT_TRUE(appendResults(results, rows).ok);
    EXPECT_EQ(folder.read(resultsFileName), header + rows);
#endif
}

}  // namespace
}  // namespace zanto
