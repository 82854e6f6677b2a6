/*
 * Saves a block of race logs with writeDayRankings and checks which of its finishers are reported
 * as left out of the rankings, and in what words. The helper goes through real files: the archive
 * holds earlier races and the new block, while the block alone is also passed to the call. The
 * second test skips the files and fills a report by hand to check how a long list is cut for the
 * message box and worded for the console.
 */
#include "app/race_day_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/save_report_text.h"
#include "app/stops_to_check_text.h"
#include "temp_folder.h"

namespace zanto {
namespace {

using testing::TempFolder;
using Lines = std::vector<std::string>;

// Two runners in each of two categories, so that a race can have two CADETTE and one CADETTI and
// be reported as a race of CADETTE.
const std::string cadets =
    "Pettorale;Cognome;Nome;Categoria\r\n"
    "1;Rossi;Maria;CADETTE\r\n"
    "2;Bianchi;Anna;CADETTE\r\n"
    "3;Verdi;Luca;CADETTI\r\n"
    "4;Neri;Ugo;CADETTI\r\n";

// The saved block goes into the archive after what it held, as a save puts it there.
Lines stopsToCheckAfterSaving(const std::string& list, const std::string& before,
                              const std::string& block) {
    TempFolder folder;
    folder.write("zanto.dat", before + block);
    const StartList runners = StartList::read(list);
    SaveReport report;
    // The block is passed as well as being in the archive: it says which races are to be checked,
    // while the archive gives their numbers within the day.
    writeDayRankings(folder.path() / "zanto.dat", block, runners, report);
    EXPECT_TRUE(report.files.empty());
    Lines said;
    for (const SaveReport::StopToCheck& stop : report.stopsToCheck) {
        said.push_back(stopToCheckText(stop));
    }
    return said;
}

TEST(StopsToCheck, TheSavedRacesFinishersThatTheRankingsLeaveOut) {
    const std::string first = "START>14-03-2003 10:00:00\r\n";
    const std::string second = "START>14-03-2003 10:10:00\r\n";
    // Stops in before are not reported, but its race still counts, so the block's race is number
    // 2. A stop numbered 1 again with no START line above it opens a race of its own, "senza
    // partenza". A bib given twice is one entry, placed at its first finisher: stops 1 and 3 come
    // ahead of stop 2.
    struct Row {
        const char* what;
        std::string list;
        std::string before;
        std::string block;
        Lines said;
    } rows[] = {
        {"a bib not in the list",
         cadets,
         "",
         first + "STOP  1]     9.00 99\r\nSTOP  2]     9.50 1\r\n\r\n",
         {"gara 1 (partenza 10:00:00), arrivo 1 (9.00): il pettorale 99 non \xE8 in elenco"}},
        {"stops without a runner in a race with bibs, and a name of no runner",
         cadets,
         "",
         first + "STOP  1]     9.00 1\r\nSTOP  2]     9.10\r\nSTOP  3]     9.20 GIALLI\r\n\r\n",
         {"gara 1 (partenza 10:00:00), arrivo 2 (9.10): senza pettorale",
          "gara 1 (partenza 10:00:00), arrivo 3 (9.20): \xABGIALLI\xBB non \xE8 un nome "
          "dell'elenco"}},
        {"a race without bibs is nobody's to mend",
         cadets,
         "",
         first + "STOP  1]     9.00\r\nSTOP  2]     9.10\r\n\r\n",
         {}},
        {"a bib given twice in one race, said once with both finishers",
         cadets,
         "",
         first + "STOP  1]     9.00 2\r\nSTOP  2]     9.10 1\r\nSTOP  3]     9.20 2\r\n\r\n",
         {"gara 1 (partenza 10:00:00), arrivi 1 (9.00) e 3 (9.20): il pettorale 2 \xE8 dato due "
          "volte"}},
        {"a runner of another category, typed by name",
         cadets,
         "",
         first +
             "STOP  1]     9.00 1\r\nSTOP  2]     9.10 luca verdi\r\nSTOP  3]     9.20 2\r\n\r\n",
         {"gara 1 (partenza 10:00:00), arrivo 2 (9.10): il pettorale 3 \xE8 della categoria "
          "CADETTI, la gara di CADETTE"}},
        {"only the races just saved, numbered within their day over the whole archive",
         cadets,
         first + "STOP  1]     9.00 99\r\n\r\n",
         second + "STOP  1]     9.30 98\r\nSTOP  2]     9.40 3\r\nSTOP  1]     3.00 97\r\n\r\n",
         {"gara 2 (partenza 10:10:00), arrivo 1 (9.30): il pettorale 98 non \xE8 in elenco",
          "gara senza partenza, arrivo 1 (3.00): il pettorale 97 non \xE8 in elenco"}},
        {"in the races' order, and within each in the finishers' order",
         cadets,
         "",
         first + "STOP  1]     9.00 1\r\nSTOP  2]     9.10\r\nSTOP  3]     9.20 99\r\n" + second +
             "STOP  1]     9.30 98\r\nSTOP  2]     9.40 3\r\n\r\n",
         {"gara 1 (partenza 10:00:00), arrivo 2 (9.10): senza pettorale",
          "gara 1 (partenza 10:00:00), arrivo 3 (9.20): il pettorale 99 non \xE8 in elenco",
          "gara 2 (partenza 10:10:00), arrivo 1 (9.30): il pettorale 98 non \xE8 in elenco"}},
        {"without a list, bibs are not said to be missing from it",
         "",
         "",
         first + "STOP  1]     9.00 7\r\nSTOP  2]     9.10\r\nSTOP  3]     9.20 7\r\n\r\n",
         {"gara 1 (partenza 10:00:00), arrivi 1 (9.00) e 3 (9.20): il pettorale 7 \xE8 dato due "
          "volte",
          "gara 1 (partenza 10:00:00), arrivo 2 (9.10): senza pettorale"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(stopsToCheckAfterSaving(row.list, row.before, row.block), row.said);
    }
}

TEST(StopsToCheck, TheBoxSaysWhatToDoAndKeepsToTheScreen) {
    SaveReport report;
    for (int stop = 1; stop <= 20; ++stop) {
        // The time is in hundredths of a second, so 900 reads 9.00. The bib is 90 plus the stop
        // number, which makes stop 1 bib 91 and ties each line of text to its stop.
        report.stopsToCheck.push_back(
            {SaveReport::StopToCheck::Why::UnknownBib, 3, "10:25:07", {{stop, 900}}, 90 + stop});
    }
    const std::string text = saveReportText(report, "zanto.dat");
    EXPECT_TRUE(text.starts_with(
        "Il log \xE8 salvato in zanto.dat, ma:\r\n\r\nnelle gare appena salvate questi arrivi non "
        "sono in classifica. Correggere il pettorale dopo la riga dell'arrivo in zanto.dat: " +
        remakeAdvice() +
        "\r\n"
        "gara 3 (partenza 10:25:07), arrivo 1 (9.00): il pettorale 91 non \xE8 in elenco\r\n"))
        << text;
    // Fifteen of the twenty stops are written out and the rest are only counted: 20 - 15 gives the
    // "altri 5" of the last line.
    EXPECT_NE(text.find("arrivo 15 (9.00)"), std::string::npos) << text;
    EXPECT_EQ(text.find("arrivo 16 (9.00)"), std::string::npos) << "a box that fits the screen";
    EXPECT_TRUE(text.ends_with("\r\n... e altri 5 arrivi.")) << text;
    // The same report in another form: the box text has \r\n line ends and one byte for an
    // accented letter (\xE8), the console text plain \n and UTF-8 (\xC3\xA8).
    const std::string console = saveReportForConsole(report, "zanto.dat");
    EXPECT_NE(console.find("\ngara 3 (partenza 10:25:07), arrivo 2 (9.00): il pettorale 92 non "
                           "\xC3\xA8 in elenco\n"),
              std::string::npos)
        << console;
}

}  // namespace
}  // namespace zanto
