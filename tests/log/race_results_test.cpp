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
        {"a new block: stops after the empty line are not the last race's",
         start + "\r\nSTOP  1]     4.56\r\n",
         {"|||1|4,56||"},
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
         start + "\r\nTITOLO\r\nSTOP  1]     4.56\r\n",
         {"|||1|4,56||"},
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
    ASSERT_EQ(others.damaged.size(), 1u) << "only lines that begin like a stop are reported";
    EXPECT_EQ(others.damaged[0].line, 5u);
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
    EXPECT_EQ(report.damagedLines[0].line, 2u) << "numbered as the log box's lines";
    EXPECT_EQ(report.damagedLines[0].fault, StopLineFault::Time);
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
