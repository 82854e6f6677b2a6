/*
 * Checks the files written for race days against an archive placed in a temporary folder. A test
 * writes zanto.dat, with a start list and a heading beside it where they matter, calls the
 * function under test, then compares the outcome with literal values or with what the reading,
 * ranking and page functions give for the same archive. Days are asked for as ISO dates, while the
 * archive writes them day first. The failure tests check which path is reported as well as the
 * failure itself, and one test joins the log of a running session to the archive.
 */
#include "results/day_files.h"

#include <gtest/gtest.h>

#include <optional>

#include "results/podiums.h"
#include "results/race_day.h"
#include "results/rankings.h"
#include "results/results_sheet.h"
#include "temp_folder.h"

namespace zanto {
namespace {

using testing::TempFolder;

// Two saved blocks, each closed by an empty line: the 14th has one race titled 100 M with two
// finishers, the 15th one race with one finisher. Other tests append to this text, so it has to
// end with a complete block.
const std::string archiveText =
    "START>14-03-2003 10:00:00\r\n100 M\r\nSTOP  1]    12.00 1\r\nSTOP  2]    12.50 2\r\n\r\n"
    "START>15-03-2003 10:00:00\r\nSTOP  1]    13.00 2\r\n\r\n";

TEST(RankingFiles, EachDayAskedForGetsItsSheetAndCsvBesideTheArchive) {
    TempFolder folder;
    folder.write("zanto.dat", archiveText);
    folder.write(StartList::fileName, "Pettorale;Cognome\r\n1;Rossi\r\n2;Bianchi\r\n");
    folder.write(headingFileName, "\xEF\xBB\xBFScuola Media \xC2\xABPascoli\xC2\xBB\r\nSport\r\n");
    const auto archive = folder.path() / "zanto.dat";
    const StartList list = StartList::load(folder.path());
    const DayFiles files = writeRankingFiles(archive, {"2003-03-14", "2003-03-15"}, list);
    ASSERT_TRUE(files.failure.ok);
    // Three files a day, in the order html, csv, premiazioni, one day after the other: index 2 is
    // the first day's podium page, and 3 + 1 = 4 is the second day's csv.
    ASSERT_EQ(files.written.size(), 6u);
    EXPECT_EQ(files.written[0], folder.path() / "classifica-2003-03-14.html");
    EXPECT_EQ(files.written[2], folder.path() / "premiazioni-2003-03-14.html");
    EXPECT_EQ(files.written[4], folder.path() / "classifica-2003-03-15.csv");

    std::map<std::string, RaceDay> days;
    ASSERT_TRUE(readRaceDays(archive, {"2003-03-14"}, days).ok);
    const DayRankings ranked = rankDay(days["2003-03-14"], list);
    // The heading is saved as UTF-8 with its mark and comes back in Windows-1252 without it, so
    // the two bytes C2 AB become the single byte AB. The page holds UTF-8 again, which the search
    // for C2 AB further down checks.
    EXPECT_EQ(loadHeading(folder.path()), "Scuola Media \xABPascoli\xBB\r\nSport\r\n");
    EXPECT_EQ(folder.read("classifica-2003-03-14.html"),
              rankingsHtml(ranked, loadHeading(folder.path()), NameStyle::full()));
    EXPECT_EQ(folder.read("classifica-2003-03-14.csv"), rankingsCsv(ranked));
    EXPECT_EQ(folder.read("premiazioni-2003-03-14.html"),
              podiumsHtml(ranked, loadHeading(folder.path()), NameStyle::full()));
    EXPECT_NE(folder.read("classifica-2003-03-14.html").find("<h1>Scuola Media \xC2\xABPascoli"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "classifica-2003-03-14.html.tmp"));
}

TEST(RankingFiles, TheLatestDayAndTheDaysOfABlock) {
    TempFolder folder;
    folder.write("zanto.dat", archiveText + "START>01-01-2003 10:00:00\r\nSTOP  1]  9.00\r\n");
    std::string latest;
    // The block added last is the oldest one, so the latest day is the greatest date and not the
    // last date in the file.
    ASSERT_TRUE(latestRaceDay(folder.path() / "zanto.dat", latest).ok);
    EXPECT_EQ(latest, "2003-03-15");
    EXPECT_EQ(daysOfBlock(archiveText), (std::set<std::string>{"2003-03-14", "2003-03-15"}));
    EXPECT_TRUE(daysOfBlock("START>14-03-2003 10:00:00\r\n").empty())
        << "a race without finishers adds nothing to a day";
}

// The log of a session under way read after the archive, as the session's end will append it:
// each race once, the log's numbered on from the archive's.
TEST(RaceDays, TheLogUnderWayFollowsTheArchive) {
    const std::string log = "START>14-03-2003 11:00:00\r\nFINALE\r\nSTOP  1]     8.00 2\r\n";
    struct Row {
        const char* what;
        std::optional<std::string> archive;
        std::vector<std::size_t> stops;  // of each race of the day
    } rows[] = {
        {"saved blocks", archiveText, {2, 1}},
        {"a last line without its line end",
         "START>14-03-2003 10:00:00\r\nSTOP  1]    12.00 1\r\nSTOP  2]    12.10 2",
         {2, 1}},
        // As the log reads the archive: the saved blocks after it are still the operator's.
        {"a Ctrl-Z after the saved blocks", archiveText + "\x1A", {2, 1}},
        {"no archive yet", std::nullopt, {1}},
    };
    // The unfinished last line is the delicate row: put straight after it, the log would give
    // "12.10 2START>14-03-2003", and the start of the final would be lost in a stop's note. The
    // expected {2, 1} shows that the final still opens a race of its own.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder folder;
        if (row.archive) {
            folder.write("zanto.dat", *row.archive);
        }
        std::map<std::string, RaceDay> days;
        ASSERT_TRUE(readRaceDays(folder.path() / "zanto.dat", {"2003-03-14"}, days, log).ok);
        const std::vector<ArchivedRace>& races = days["2003-03-14"].races;
        std::vector<std::size_t> stops;
        for (std::size_t i = 0; i < races.size(); ++i) {
            stops.push_back(races[i].stops.size());
            EXPECT_EQ(races[i].number, static_cast<int>(i) + 1);
        }
        EXPECT_EQ(stops, row.stops);
        EXPECT_EQ(races.back().title, "FINALE");
    }
    // Without a log a missing archive is still one that cannot be read.
    TempFolder empty;
    std::map<std::string, RaceDay> none;
    EXPECT_FALSE(readRaceDays(empty.path() / "zanto.dat", {"2003-03-14"}, none).ok);
}

TEST(RankingFiles, AFileThatCannotBeWrittenIsReportedAndTheOthersStand) {
    TempFolder folder;
    folder.write("zanto.dat", archiveText);
    // A directory under the csv's name cannot be replaced by a file, which makes this one write
    // fail. The directory has to survive, and no .tmp file may stay behind.
    std::filesystem::create_directory(folder.path() / "classifica-2003-03-14.csv");
    const DayFiles files = writeRankingFiles(folder.path() / "zanto.dat", {"2003-03-14"}, {});
    EXPECT_FALSE(files.failure.ok);
    EXPECT_EQ(files.failedPath, folder.path() / "classifica-2003-03-14.csv");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "classifica-2003-03-14.csv"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "classifica-2003-03-14.csv.tmp"));
}

TEST(RankingFiles, AnArchiveThatCannotBeReadIsReported) {
    TempFolder folder;
    const DayFiles files = writeRankingFiles(folder.path() / "zanto.dat", {"2003-03-14"}, {});
    EXPECT_FALSE(files.failure.ok);
    EXPECT_EQ(files.failedPath, folder.path() / "zanto.dat");
    EXPECT_TRUE(files.written.empty());
}

}  // namespace
}  // namespace zanto
