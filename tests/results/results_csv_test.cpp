/*
 * Tests how each save of the race log turns its finishers into CSV rows and adds them to a results
 * file beside the archive. Text set in the log window goes through saveArchive() into the archive;
 * a hook given to afterEachSave() then hands the finishers to addSavedResults(), and the tests
 * read back the files and the log's SaveReport. Rows that can't be added wait in a second file and
 * go in at a later save. Tests on disk work in temporary folders, and the hook has to be set
 * before the save it is to serve.
 */
#include "results/results_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_lock.h"
#include "file_size_limit.h"
#include "log_window.h"
#include "ordinary_user.h"
#include "temp_folder.h"

namespace zanto {
namespace {

using testing::TempFolder;

// With the default format the separator is a semicolon and the decimal sign a comma, so "ROSSI,
// BIANCHI" stays bare there and is quoted only when the comma separates. A separator, a quote or a
// line break puts the field in quotes, with inner quotes doubled. A leading =, - or @ gets an
// apostrophe, since a spreadsheet would otherwise take the text for a formula.
TEST(ResultsCsv, FieldsAreQuotedAsSpreadsheetsNeedThem) {
    struct Row {
        // The row comes out as UTF-8: the single byte D2 becomes C3 92, and 80, the euro sign,
        // becomes E2 82 AC.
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
        // Written out for the default format this is ";;;0;0,00;;": three empty fields, position,
        // time, empty gap. The note follows, then seven separators for the seven columns after it,
        // which makes the header's 14 fields.
        const std::string prefix =
            std::string{s, s, s} + "0" + s + "0" + row.format.decimal + "00" + s + s;
        EXPECT_EQ(line, prefix + row.field + std::string(7, s) + "\r\n")
            << "the runner's columns and the title are empty";
    }
}

TEST(ResultsCsv, NumbersTakeTheChosenDecimalSign) {
    // Times and gaps are whole hundredths of a second: 7234 gives 72 and 34, and 5 has to be
    // padded to 0,05, not written as 0,5.
    FinisherRow row{"2003-03-14", "10:25:07", 2, {3, 7234, 5, ""}};
    EXPECT_EQ(csvRow(row, {}), "2003-03-14;10:25:07;2;3;72,34;0,05;;;;;;;;\r\n");
    EXPECT_EQ(csvRow(row, {',', '.'}), "2003-03-14,10:25:07,2,3,72.34,0.05,,,,,,,,\r\n");
    EXPECT_EQ(csvRow(row, {',', ','}), "2003-03-14,10:25:07,2,3,\"72,34\",\"0,05\",,,,,,,,\r\n")
        << "a decimal sign that is the separator too is quoted";
}

// The results file as the program keeps it: through the log's after-save hook.
void keepResults(RaceLog& log, const std::filesystem::path& archive) {
    // The hook runs at later saves, after this function has returned, so it holds its own copy of
    // the path. The empty StartList leaves the runner's columns blank in the rows expected below.
    log.afterEachSave(
        [archive](std::string_view, const std::vector<FinisherRow>& finishers, SaveReport& report) {
            addSavedResults(archive, finishers, StartList(), report);
        });
}

class ResultsFileTest : public ::testing::Test, public testing::LogWindow {
  protected:
    // The base classes are built before this body runs, so the log and the archive path already
    // exist when the hook is set.
    ResultsFileTest() { keepResults(log, archive); }

    std::filesystem::path results = folder.path() / resultsFileName;
    // Starts with the byte order mark, so comparing a whole file with this text also proves that
    // the mark stands once, at the front.
    const std::string header =
        std::string(utf8ByteOrderMark) +
        "Data;Partenza;Gara;Posizione;Tempo (s);Distacco (s);Nota;Pettorale;Cognome;Nome;"
        "Classe;Sesso;Categoria;Titolo\r\n";
};

// The race number comes from the archive, not from the results file: the 09:00 race makes the
// 10:25 one number 2 although it has no row of its own here.
TEST_F(ResultsFileTest, EverySaveAddsTheBlocksFinishersNumberedWithinTheDay) {
    folder.write("zanto.dat", "START>14-03-2003 09:00:00\r\nSTOP  1]    10.00\r\n\r\n");
    log.loadArchive();
    window.setText(400, "START>14-03-2003 10:25:07\r\nSTOP  1]    12.34 ROSSI\r\n");
    ASSERT_TRUE(log.saveArchive().ok);
    EXPECT_EQ(folder.read(resultsFileName),
              header + "2003-03-14;10:25:07;2;1;12,34;;ROSSI;;;;;;;\r\n")
        << "the file is made with its header; the race is the day's second";

    // A second session on copies of both files stands for the program started again. Its log knows
    // the earlier races only by loading the archive, which now holds two, so the 11:00 race is
    // number 3.
    testing::LogWindow next;
    keepResults(next.log, next.archive);
    std::filesystem::copy_file(archive, next.archive);
    std::filesystem::copy_file(results, resultsPathFor(next.archive));
    next.log.loadArchive();
    next.window.setText(400, "START>14-03-2003 11:00:00\r\nSTOP  1]    11.11\r\n");
    ASSERT_TRUE(next.log.saveArchive().ok);
    EXPECT_EQ(next.folder.read(resultsFileName),
              header + "2003-03-14;10:25:07;2;1;12,34;;ROSSI;;;;;;;\r\n" +
                  "2003-03-14;11:00:00;3;1;11,11;;;;;;;;;\r\n")
        << "rows only added, header once";
}

// A start with no stop is saved to the archive but gives no finisher, and a file with nothing but
// a header must not appear for it.
TEST_F(ResultsFileTest, ABlockWithoutFinishersMakesNoFile) {
    window.setText(400, "START>14-03-2003 10:25:07\r\n");
    ASSERT_TRUE(log.saveArchive().ok);
    EXPECT_FALSE(std::filesystem::exists(results));
}

TEST_F(ResultsFileTest, AResultsFileThatCannotBeWrittenNeverHoldsUpTheArchive) {
    // A directory under the file's name makes the write fail in the same way on each platform,
    // whatever rights the tests run with.
    std::filesystem::create_directory(results);  // no file can be written there
    const std::string logText = "START>14-03-2003 10:25:07\r\nSTOP  1]    12.34\r\n";
    window.setText(400, logText);
    const FileResult saved = log.saveArchive();
    EXPECT_TRUE(saved.ok);
    EXPECT_EQ(folder.read("zanto.dat"), logText + "\r\n");
    // The journal goes once the archive has the log, and a failed results file must not keep it
    // there.
    EXPECT_FALSE(std::filesystem::exists(RaceLog::journalPathFor(archive)));
    ASSERT_EQ(log.saveReport().files.size(), 1u);
    EXPECT_EQ(log.saveReport().files[0].file, results);
    EXPECT_EQ(log.saveReport().files[0].error, FileError::NotRegular);
    EXPECT_TRUE(log.saveReport().files[0].kept);
    // The rows marked as kept wait beside the archive, without the header, ready to be appended as
    // they are.
    EXPECT_EQ(folder.read("zanto.dat.risultati"), "2003-03-14;10:25:07;1;1;12,34;;;;;;;;;\r\n");
}

TEST_F(ResultsFileTest, WhatElseIsMadeAtASaveReportsInTheSameReport) {
    folder.write("zanto.dat", "START>14-03-2003 09:00:00\r\nSTOP  1]    10.00\r\n\r\n");
    log.loadArchive();
    std::vector<std::string> blocks;
    log.afterEachSave([&blocks, this](std::string_view block,
                                      const std::vector<FinisherRow>& finishers,
                                      SaveReport& report) {
        addSavedResults(archive, finishers, {}, report);
        blocks.emplace_back(block);
        report.fileNotWritten("classifica-2003-03-14.html", FileError::InUse, true);
    });
    window.setText(400, "START>14-03-2003 10:25:07\r\nSTOP  1]    12.3\r\n");
    // The lock lasts only for this lambda, so the first save fails and the same text can be saved
    // again below.
    const FileResult notSaved = [&] {
        testing::FileLock other(archive);
        return log.saveArchive();
    }();
    ASSERT_FALSE(notSaved.ok);
    EXPECT_TRUE(blocks.empty()) << "nothing is made from a log that is not in the archive";
    EXPECT_TRUE(log.saveReport().empty());

    ASSERT_TRUE(log.saveArchive().ok);
    // The hook gets the block as it goes into the archive, closed by an empty line, and gets it
    // once although saving was tried twice.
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
        // The race number tells which earlier races were counted: the one added during the session
        // is, giving 3, while a race saved with LF alone is not, giving 1.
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
        keepResults(session.log, session.archive);
        session.folder.write("zanto.dat", row.atStart);
        session.log.loadArchive();
        if (!row.meanwhile.empty()) {
            session.folder.write("zanto.dat", row.atStart + row.meanwhile);
        }
        session.window.setText(400,
                               "START>14-03-2003 10:25:07\r\nSTOP  1]    12.34\r\n"
                               "STOP  2]    13.1\r\n");
        ASSERT_TRUE(session.log.saveArchive().ok);
        // Splits as an editor would: CR LF is one line end, and a lone CR or LF is one too,
        // because the LF case ends up with both kinds in one file. The loop runs one step past the
        // last byte so that text after the final line end is kept as a line.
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
        // The second stop, with its single decimal, ends the block, so it is the last line named
        // whatever was named before it.
        EXPECT_EQ(named.back().line, row.line);
        ASSERT_GE(lines.size(), row.line);
        EXPECT_EQ(lines[row.line - 1], "STOP  2]    13.1") << "the line an editor shows there";
        // The damaged stop gets no row, so the file must end with the row of the first stop.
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
        // Each case has its own folder, and this path hides the fixture's; of the fixture only the
        // header is used here.
        const std::filesystem::path archive = place.path() / "zanto.dat";
        const std::filesystem::path file = place.path() / resultsFileName;
        place.write("zanto.dat", "START>14-03-2003 09:00:00\r\nSTOP  1]    10.00\r\n\r\n");
        // This row has seven fields against the header's 14. It is expected back unchanged, so
        // appending must not rewrite rows already there.
        place.write(resultsFileName, header + "2003-03-14;09:00:00;1;1;10,00;;\r\n");
        std::string expected = header + "2003-03-14;09:00:00;1;1;10,00;;\r\n";
        std::string lastRows;
        // Four runs of the program, each a race and a save; the file is held at the first two
        // and again at the last, so rows wait, go in, and wait again.
        for (std::size_t run = 0; run < 4; ++run) {
            SCOPED_TRACE(run);
            // Runs 0, 1 and 3 are held and run 2 is free, so run 2 has to write three races: two
            // that waited and its own.
            const bool held = run != 2;
            // The window and the log are made afresh in each run and gone at its end, so waiting
            // rows can reach the next run only through the disk.
            platform::fake::FakeBackend fake;
            platform::WindowSystem ui{fake};
            platform::Window& window = ui.create(testing::LogWindow::layout());
            RaceLog runLog{window, 400, 410, archive};
            keepResults(runLog, archive);
            runLog.loadArchive();
            window.setText(400,
                           "START>14-03-2003 " + races[run] +
                               "\r\nSTOP  1]    12.34 ROSSI\r\nSTOP  2]    13.10    +0.76 \r\n");
            // The archive already holds the 09:00 race, so run 0 is race 2 and run 3 is race 5.
            const std::string raceNumber = std::to_string(run + 2);
            lastRows = "2003-03-14;" + races[run] + ";" + raceNumber +
                       ";1;12,34;;ROSSI;;;;;;;\r\n" + "2003-03-14;" + races[run] + ";" +
                       raceNumber + ";2;13,10;0,76;;;;;;;;\r\n";
            // Gathers the rows of held runs too; it is compared only at run 2, when the file must
            // have caught up.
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
                // The folder and the archive are opened to all users, so that the results file
                // alone refuses the write and the waiting file can still be made.
                fs::permissions(place.path(), fs::perms::all);
                fs::permissions(archive, fs::perms::all);
                {
                    // Permission bits do not bind root, so the save runs as an ordinary user;
                    // otherwise a test run by root would write the read-only file.
                    testing::AsOrdinaryUser teacher;
                    saved = runLog.saveArchive();
                }
                // Write permission comes back before the next run, since run 2 has to append to
                // this same file.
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
                EXPECT_FALSE(std::filesystem::exists(waitingResultsPathFor(archive)));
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
        // The limit falls inside the rows: they take 5092 bytes and 2546 fit, which is 50 whole
        // rows and 5 bytes of the next. The append must therefore take back what it has already
        // written. The braces lift the limit before the file is used again.
        testing::FileSizeLimit limit(before.size() + rows.size() / 2);
        EXPECT_FALSE(appendResults(results, rows).ok);
    }
    EXPECT_EQ(folder.read(resultsFileName), before);

    std::filesystem::remove(results);
    {
        // Here the header and 10 bytes of the first row fit. Leaving those would give a file that
        // is not empty, and the next append goes by emptiness to decide on the header.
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
