#include "results/day_files.h"

#include <gtest/gtest.h>

#include "results/podiums.h"
#include "results/race_day.h"
#include "results/rankings.h"
#include "results/results_sheet.h"
#include "temp_folder.h"

namespace zanto {
namespace {

using testing::TempFolder;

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
    ASSERT_EQ(files.written.size(), 6u);
    EXPECT_EQ(files.written[0], folder.path() / "classifica-2003-03-14.html");
    EXPECT_EQ(files.written[2], folder.path() / "premiazioni-2003-03-14.html");
    EXPECT_EQ(files.written[4], folder.path() / "classifica-2003-03-15.csv");

    std::map<std::string, RaceDay> days;
    ASSERT_TRUE(readRaceDays(archive, {"2003-03-14"}, days).ok);
    const DayRankings ranked = rankDay(days["2003-03-14"], list);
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
    ASSERT_TRUE(latestRaceDay(folder.path() / "zanto.dat", latest).ok);
    EXPECT_EQ(latest, "2003-03-15");
    EXPECT_EQ(daysOfBlock(archiveText), (std::set<std::string>{"2003-03-14", "2003-03-15"}));
    EXPECT_TRUE(daysOfBlock("START>14-03-2003 10:00:00\r\n").empty())
        << "a race without finishers adds nothing to a day";
}

TEST(RankingFiles, AFileThatCannotBeWrittenIsReportedAndTheOthersStand) {
    TempFolder folder;
    folder.write("zanto.dat", archiveText);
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
