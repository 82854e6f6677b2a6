/*
 * Checks the way from an archive's text to rankings, result pages, podium pages and csv. dayFrom
 * reads the text into the races of one day, rankDay ranks them with a start list and, in some
 * tests, a role for each race, and linesOf or rankingLines turns the outcome into short lines that
 * a table can hold. The page tests hand the same ranked day to the page functions and search the
 * HTML for what must or must not be there. Archive and list texts are in Windows-1252 or UTF-8,
 * and the expected lines in UTF-8.
 */
#include "results/rankings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "results/markup.h"
#include "results/podiums.h"
#include "results/result_texts.h"
#include "results/results_sheet.h"
#include "temp_folder.h"

namespace zanto {
namespace {

using testing::TempFolder;

// Each class has one runner of each category, so the rankings by class and by category cannot be
// mistaken for one another. Sex is filled in too, yet no ranking by sex is expected from this
// list: that one appears in the row whose list has a sex but no category.
const std::string fullList =
    "Pettorale;Cognome;Nome;Classe;Sesso;Categoria\r\n"
    "1;Rossi;Maria;2A;F;CADETTE\r\n"
    "2;Bianchi;Anna;2B;F;CADETTE\r\n"
    "3;Verdi;Luca;2A;M;CADETTI\r\n"
    "4;Neri;Ugo;2B;M;CADETTI\r\n";

// Reads a whole archive text and gives the races of one date. The date is the ISO form, while the
// text has it day first.
RaceDay dayFrom(const std::string& archive, const std::string& date) {
    RaceDayCollector collector({date});
    RaceResultsReader reader;
    // The same sink serves feed and finish, so rows that come out only at the end of the text
    // reach the same collector. It holds the collector by reference and must not outlive this
    // function.
    const RaceResultsReader::RowSink sink = [&](const FinisherRow& row) { collector.add(row); };
    reader.feed(archive, sink);
    reader.finish(sink);
    // The index operator gives an empty day when the date has no finishers, which one row below
    // relies on. Such a day has had no chance to learn its date, so the date is set by hand on the
    // next line.
    RaceDay day = collector.days()[date];
    day.date = date;
    return day;
}

// The rankings as lines: "# title", then "place bib name best runs others"; the races as
// "> number start title", then "position bib name"; the stops to mend as "? race position"
// (no runner), "! race bib" (not in the list), "~ race name" (a name not in the list),
// "= race position bib" (given twice) and "% race bib category" (in another category's race).
std::vector<std::string> linesOf(const DayRankings& day) {
    // The order of the sections is part of the format: rankings first, then races, then the five
    // lists of stops to mend. rankingLines depends on it, as it cuts at the first race.
    std::vector<std::string> lines;
    for (const Ranking& ranking : day.rankings) {
        lines.push_back("# " + ranking.title);
        for (const RankedRunner& row : ranking.rows) {
            // The best time is followed by the number of runs, and the best is not repeated among
            // the others: three runs at 12.50, 12.20 and 1:02.40 give "12.20 3 12.50 1:02.40". A
            // runner without a name leaves two blanks in a row, as in "1 7  11.90".
            std::string line = std::to_string(row.place) + " " + std::to_string(row.runner.bib) +
                               " " + row.runner.sortName() + " " + timeText(row.best) + " " +
                               std::to_string(row.runs());
            for (const auto other : row.others) {
                line += " " + timeText(other);
            }
            lines.push_back(line);
        }
    }
    for (const SheetRace& race : day.races) {
        lines.push_back("> " + std::to_string(race.number) + " " + race.startTime + " " +
                        race.title);
        // The race sheet keeps every finisher in order of arrival, also those who are not ranked.
        // A stop without a bib prints 0, and a note typed after the bib follows in brackets.
        for (const SheetStop& stop : race.stops) {
            lines.push_back(std::to_string(stop.stop.number) + " " +
                            std::to_string(stop.runner.bib) + " " + stop.runner.sortName() +
                            (stop.runner.note.empty() ? "" : " (" + stop.runner.note + ")"));
        }
    }
    // A stop without a runner can only be told by its position. The lists after this one print the
    // bib or the typed name instead, except for repeated bibs: there both are needed, because the
    // two stops have the same bib.
    for (const StopToMend& mend : day.unassigned) {
        lines.push_back("? " + std::to_string(mend.raceNumber) + " " +
                        std::to_string(mend.stop.stop.number));
    }
    for (const StopToMend& mend : day.unknownBibs) {
        lines.push_back("! " + std::to_string(mend.raceNumber) + " " +
                        std::to_string(mend.stop.runner.bib));
    }
    for (const StopToMend& mend : day.unknownNames) {
        lines.push_back("~ " + std::to_string(mend.raceNumber) + " " + mend.stop.runner.text);
    }
    for (const StopToMend& mend : day.repeated) {
        lines.push_back("= " + std::to_string(mend.raceNumber) + " " +
                        std::to_string(mend.stop.stop.number) + " " +
                        std::to_string(mend.stop.runner.bib));
    }
    for (const StopToMend& mend : day.otherCategory) {
        lines.push_back("% " + std::to_string(mend.raceNumber) + " " +
                        std::to_string(mend.stop.runner.bib) + " " + mend.raceCategory);
    }
    return lines;
}

using Lines = std::vector<std::string>;

TEST(Rankings, ADayOfRaces) {
    const std::string start = "START>14-03-2003 10:00:00\r\n";
    // Each row goes through the whole chain with its own list, archive and date. Races are
    // numbered within the day asked for, so the race at 00:01 on the 15th is number 1 although
    // another race comes before it in the archive.
    struct Row {
        const char* what;
        std::string list;
        std::string archive;
        std::string date;
        Lines lines;
    } rows[] = {
        {"equal times in one race are ordered by the order of arrival",
         fullList,
         start + "STOP  1]    12.00 3\r\nSTOP  2]    12.34 2\r\nSTOP  3]    12.34 1\r\n"
                 "STOP  4]    12.60 4\r\n",
         "2003-03-14",
         {"# Categoria CADETTE",
          "1 2 Bianchi Anna 12.34 1",
          "2 1 Rossi Maria 12.34 1",
          "# Categoria CADETTI",
          "1 3 Verdi Luca 12.00 1",
          "2 4 Neri Ugo 12.60 1",
          "# Classe 2A",
          "1 3 Verdi Luca 12.00 1",
          "2 1 Rossi Maria 12.34 1",
          "# Classe 2B",
          "1 2 Bianchi Anna 12.34 1",
          "2 4 Neri Ugo 12.60 1",
          "# Classifica generale",
          "1 3 Verdi Luca 12.00 1",
          "2 2 Bianchi Anna 12.34 1",
          "3 1 Rossi Maria 12.34 1",
          "4 4 Neri Ugo 12.60 1",
          "> 1 10:00:00 ",
          "1 3 Verdi Luca",
          "2 2 Bianchi Anna",
          "3 1 Rossi Maria",
          "4 4 Neri Ugo"}},
        {"a runner in three heats: the best time, the runs, the others in order",
         "Pettorale;Cognome\r\n1;Rossi\r\n",
         start + "STOP  1]    12.50 1\r\n" +
             "START>14-03-2003 10:05:00\r\nSTOP  1]    12.20 1 CADUTO\r\n" +
             "START>14-03-2003 10:10:00\r\nSTOP  1]  1:02.40 1\r\n",
         "2003-03-14",
         {"# Classifica generale", "1 1 Rossi 12.20 3 12.50 1:02.40", "> 1 10:00:00 ", "1 1 Rossi",
          "> 2 10:05:00 ", "1 1 Rossi (CADUTO)", "> 3 10:10:00 ", "1 1 Rossi"}},
        {"with a list, bibs and names it does not have and empty notes are only listed to mend",
         "Pettorale;Cognome\r\n1;Rossi\r\n",
         start + "STOP  1]    11.00 99\r\nSTOP  2]    11.50 GIALLI\r\nSTOP  3]    12.00\r\n"
                 "STOP  4]    12.50 1\r\n",
         "2003-03-14",
         {"# Classifica generale", "1 1 Rossi 12.50 1", "> 1 10:00:00 ", "1 99 ", "2 0 GIALLI",
          "3 0 ", "4 1 Rossi", "? 1 3", "! 1 99", "~ 1 GIALLI"}},
        {"a race without a start line is the day's of the dated race before it in its block",
         "Pettorale;Cognome\r\n1;Rossi\r\n2;Bianchi\r\n",
         start + "STOP  1]    12.00 1\r\nSTOP  1]     3.00 2\r\n\r\nSTOP  1]     5.00 1\r\n",
         "2003-03-14",
         {"# Classifica generale", "1 2 Bianchi 3.00 1", "2 1 Rossi 12.00 1", "> 1 10:00:00 ",
          "1 1 Rossi", "> 0  ", "1 2 Bianchi"}},
        {"two sessions of one day, with a day between them in the archive",
         "Pettorale;Cognome\r\n1;Rossi\r\n",
         start + "STOP  1]    12.00 1\r\n\r\n" +
             "START>15-03-2003 09:00:00\r\nSTOP  1]     9.00 1\r\n\r\n" +
             "START>14-03-2003 15:00:00\r\nSTOP  1]    11.00 1\r\n\r\n",
         "2003-03-14",
         {"# Classifica generale", "1 1 Rossi 11.00 2 12.00", "> 1 10:00:00 ", "1 1 Rossi",
          "> 2 15:00:00 ", "1 1 Rossi"}},
        {"a session across midnight: each race is its start's day, a restart the day before it",
         "Pettorale;Cognome\r\n1;Rossi\r\n2;Bianchi\r\n",
         "START>14-03-2003 23:59:00\r\nSTOP  1]    12.00 1\r\nSTART>15-03-2003 00:01:00\r\n"
         "STOP  1]    13.00 2\r\nSTOP  1]    14.00 1\r\n",
         "2003-03-15",
         {"# Classifica generale", "1 2 Bianchi 13.00 1", "2 1 Rossi 14.00 1", "> 1 00:01:00 ",
          "1 2 Bianchi", "> 0  ", "1 1 Rossi"}},
        {"titles typed after the start line name the race sheets",
         "Pettorale;Cognome;Sesso\r\n1;Rossi;F\r\n2;Bianchi;M\r\n",
         start + "60 M CADETTE BATT. 2\r\nSTOP  1]    12.00 1\r\nSTOP  2]    12.50 2\r\n",
         "2003-03-14",
         {"# Femmine", "1 1 Rossi 12.00 1", "# Maschi", "1 2 Bianchi 12.50 1",
          "# Classifica generale", "1 1 Rossi 12.00 1", "2 2 Bianchi 12.50 1",
          "> 1 10:00:00 60 M CADETTE BATT. 2", "1 1 Rossi", "2 2 Bianchi"}},
        {"a day without finishers", fullList, start + "STOP  1]    12.00 1\r\n", "2003-03-15", {}},
        {"without a start list a typed bib is one to mend, a typed name a runner",
         "",
         start + "STOP  1]    12.00 7\r\nSTOP  2]    12.10 BIANCHI\r\nSTOP  1]    11.90 7\r\n",
         "2003-03-14",
         {"# Classifica generale", "1 7  11.90 2 12.00", "2 0 BIANCHI 12.10 1", "> 1 10:00:00 ",
          "1 7 ", "2 0 BIANCHI", "> 0  ", "1 7 ", "! 1 7", "! 0 7"}},
    };
    // A stop number that goes back to 1 opens a new race even without a start line. Such a race
    // has number 0 and no start time, "> 0  ", and takes the day of the dated race before it. An
    // empty line ends the block and with it that link: the stop at 5.00 has no dated race before
    // it in its own block, so it is in no expected line.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const StartList list = StartList::read(row.list);
        // In the first row Bianchi and Rossi both have 12.34, but she arrived second and Rossi
        // third in the same race. They get places 1 and 2 in CADETTE, and 2 and 3 in the whole
        // day, not a shared place.
        EXPECT_EQ(linesOf(rankDay(dayFrom(row.archive, row.date), list)), row.lines);
        // The archive file read for that day alone gives the same day.
        TempFolder folder;
        folder.write("zanto.dat", row.archive);
        std::map<std::string, RaceDay> days;
        // Reading has to succeed also for the date without finishers: an empty day is a result,
        // not a failure.
        ASSERT_TRUE(readRaceDays(folder.path() / "zanto.dat", {row.date}, days).ok);
        // Set by hand as dayFrom does, so that both ways of reading are compared on the same
        // terms. The index operator also supplies the empty day when the date was not found.
        days[row.date].date = row.date;
        EXPECT_EQ(linesOf(rankDay(days[row.date], list)), row.lines);
    }
}

TEST(Rankings, OnlyRunnersAreRanked) {
    // The accented letters are single Windows-1252 bytes here and two UTF-8 bytes in the expected
    // lines. ALLIEVE has one runner, who serves to bring a category down to exactly half of a
    // race.
    const std::string list =
        "Pettorale;Cognome;Nome;Categoria\r\n"
        "1;Rossi;Maria;CADETTE\r\n"
        "2;Bianchi;Anna;CADETTE\r\n"
        "3;Verdi;Luca;CADETTI\r\n"
        "4;Neri;Ugo;CADETTI\r\n"
        "5;Conti;Zo\xEB;CADETTE\r\n"
        "6;D'Amico;Nicol\xF2;CADETTI\r\n"
        "7;Galli;Eva;ALLIEVE\r\n";
    // Three start lines ten minutes apart, so the races of a row are numbered 1, 2 and 3 in the
    // expected lines.
    const std::string race = "START>14-03-2003 10:00:00\r\n";
    const std::string race2 = "START>14-03-2003 10:10:00\r\n";
    const std::string race3 = "START>14-03-2003 10:20:00\r\n";
    // The archives write some plain letters as hex escapes, such as \x41 for A after \xCD, because
    // the letter itself would be taken as one more digit of the escape before it. The byte 92 is
    // the typographic apostrophe of Windows-1252, which has to match the plain one in D'Amico.
    struct Row {
        const char* what;
        std::string list;
        std::string archive;
        Lines lines;
    } rows[] = {
        {"a bib not in the list is not ranked, however fast; its race sheet keeps it",
         list,
         race + "STOP  1]     9.00 99\r\nSTOP  2]     9.50 1\r\n",
         {"# Categoria CADETTE", "1 1 Rossi Maria 9.50 1", "# Classifica generale",
          "1 1 Rossi Maria 9.50 1", "> 1 10:00:00 ", "1 99 ", "2 1 Rossi Maria", "! 1 99"}},
        {"a runner in a race of another category gets no run there, in any ranking",
         list,
         race + "STOP  1]     9.00 1\r\nSTOP  2]     9.10 3\r\nSTOP  3]     9.20 2\r\n" + race2 +
             "STOP  1]    10.00 3\r\nSTOP  2]    10.50 4\r\n",
         {"# Categoria CADETTE", "1 1 Rossi Maria 9.00 1", "2 2 Bianchi Anna 9.20 1",
          "# Categoria CADETTI", "1 3 Verdi Luca 10.00 1", "2 4 Neri Ugo 10.50 1",
          "# Classifica generale", "1 1 Rossi Maria 9.00 1", "2 2 Bianchi Anna 9.20 1",
          "3 3 Verdi Luca 10.00 1", "4 4 Neri Ugo 10.50 1", "> 1 10:00:00 ", "1 1 Rossi Maria",
          "2 3 Verdi Luca", "3 2 Bianchi Anna", "> 2 10:10:00 ", "1 3 Verdi Luca", "2 4 Neri Ugo",
          "% 1 3 CADETTE"}},
        {"a race with as many runners of two categories has none: nobody is out of place",
         list,
         race + "STOP  1]     9.00 1\r\nSTOP  2]     9.10 3\r\n",
         {"# Categoria CADETTE", "1 1 Rossi Maria 9.00 1", "# Categoria CADETTI",
          "1 3 Verdi Luca 9.10 1", "# Classifica generale", "1 1 Rossi Maria 9.00 1",
          "2 3 Verdi Luca 9.10 1", "> 1 10:00:00 ", "1 1 Rossi Maria", "2 3 Verdi Luca"}},
        {"nor has a race where no category has more than half of the runners",
         list,
         race + "STOP  1]     9.00 1\r\nSTOP  2]     9.10 3\r\nSTOP  3]     9.20 2\r\n"
                "STOP  4]     9.30 7\r\n",
         {"# Categoria CADETTE", "1 1 Rossi Maria 9.00 1", "2 2 Bianchi Anna 9.20 1",
          "# Categoria CADETTI", "1 3 Verdi Luca 9.10 1", "# Categoria ALLIEVE",
          "1 7 Galli Eva 9.30 1", "# Classifica generale", "1 1 Rossi Maria 9.00 1",
          "2 3 Verdi Luca 9.10 1", "3 2 Bianchi Anna 9.20 1", "4 7 Galli Eva 9.30 1",
          "> 1 10:00:00 ", "1 1 Rossi Maria", "2 3 Verdi Luca", "3 2 Bianchi Anna",
          "4 7 Galli Eva"}},
        {"a typed name is the runner of the list: either order, any case, accents or none",
         list,
         race + "STOP  1]     9.00 CONTI ZO\xCB\r\nSTOP  2]     9.30 maria rossi\r\n" + race2 +
             "STOP  1]     9.20  zoe   Conti \r\nSTOP  2]     9.40 ROSSI MAR\xCD\x41\r\n" + race3 +
             "STOP  1]     8.80 NICOLO' D'AMICO\r\nSTOP  2]     8.90 d\x92\x61mico nicol\xF3\r\n",
         {"# Categoria CADETTE", "1 5 Conti Zo\xC3\xAB 9.00 2 9.20", "2 1 Rossi Maria 9.30 2 9.40",
          "# Classifica generale", "1 5 Conti Zo\xC3\xAB 9.00 2 9.20",
          "2 1 Rossi Maria 9.30 2 9.40", "> 1 10:00:00 ", "1 5 Conti Zo\xC3\xAB", "2 1 Rossi Maria",
          "> 2 10:10:00 ", "1 5 Conti Zo\xC3\xAB", "2 1 Rossi Maria", "> 3 10:20:00 ",
          "1 6 D'Amico Nicol\xC3\xB2", "2 6 D'Amico Nicol\xC3\xB2", "= 3 1 6", "= 3 2 6"}},
        {"a name the log's code page cannot write is typed without its accents",
         "Pettorale;Cognome;Nome\r\n7;Popescu;Ionu\xC8\x9B\r\n8;\xC8\x98tefan;Ana\r\n",
         race + "STOP  1]     9.00 IONUT POPESCU\r\nSTOP  2]     9.10 ana stefan\r\n",
         {"# Classifica generale", "1 7 Popescu Ionu\xC8\x9B 9.00 1",
          "2 8 \xC8\x98tefan Ana 9.10 1", "> 1 10:00:00 ", "1 7 Popescu Ionu\xC8\x9B",
          "2 8 \xC8\x98tefan Ana"}},
        {"a name two runners share is no runner's; a name alone is the runner's when the list "
         "has names alone",
         "Pettorale;Cognome;Nome\r\n7;Rossi;Maria\r\n8;Rossi;Maria\r\n9;Gialli;\r\n",
         race + "STOP  1]     9.00 ROSSI MARIA\r\nSTOP  2]     9.10 GIALLI\r\n",
         {"# Classifica generale", "1 9 Gialli 9.10 1", "> 1 10:00:00 ", "1 0 ROSSI MARIA",
          "2 9 Gialli", "~ 1 ROSSI MARIA"}},
        {"a runner given to two finishers of one race is ranked by neither, by bib or by name",
         list,
         race + "STOP  1]     9.00 1\r\nSTOP  2]     9.10 2\r\nSTOP  3]     9.20 1 CADUTA\r\n" +
             race2 +
             "STOP  1]     9.50 2\r\nSTOP  2]     9.60 ANNA BIANCHI\r\nSTOP  3]     9.70 1\r\n",
         {"# Categoria CADETTE", "1 2 Bianchi Anna 9.10 1", "2 1 Rossi Maria 9.70 1",
          "# Classifica generale", "1 2 Bianchi Anna 9.10 1", "2 1 Rossi Maria 9.70 1",
          "> 1 10:00:00 ", "1 1 Rossi Maria", "2 2 Bianchi Anna", "3 1 Rossi Maria (CADUTA)",
          "> 2 10:10:00 ", "1 2 Bianchi Anna", "2 2 Bianchi Anna", "3 1 Rossi Maria", "= 1 1 1",
          "= 1 3 1", "= 2 1 2", "= 2 2 2"}},
        {"stops without a runner in a race with bibs are listed to mend",
         list,
         race + "STOP  1]     9.00 1\r\nSTOP  2]     9.10\r\nSTOP  3]     9.20 2\r\n",
         {"# Categoria CADETTE", "1 1 Rossi Maria 9.00 1", "2 2 Bianchi Anna 9.20 1",
          "# Classifica generale", "1 1 Rossi Maria 9.00 1", "2 2 Bianchi Anna 9.20 1",
          "> 1 10:00:00 ", "1 1 Rossi Maria", "2 0 ", "3 2 Bianchi Anna", "? 1 2"}},
    };
    // A race belongs to a category when more than half of its runners do. Bibs 1, 3 and 2 make two
    // CADETTE out of three, so bib 3 is out of place and his 9.10 counts nowhere: his best is
    // 10.00 from the next race. With bib 7 added it is two out of four, not more than half, so the
    // race has no category and all four are ranked.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A runner given to two stops of one race loses both, since nothing tells which is right,
        // but keeps the other races. Rossi, at 9.00 and 9.20 in race 1, is ranked with the 9.70 of
        // race 2 and one run. Bianchi, doubled in race 2 once by bib and once by name, keeps the
        // 9.10 of race 1.
        EXPECT_EQ(linesOf(rankDay(dayFrom(row.archive, "2003-03-14"), StartList::read(row.list))),
                  row.lines);
    }
}

TEST(ResultsSheet, TheStopsToMendSayWhy) {
    const StartList list = StartList::read(
        "Pettorale;Cognome;Nome;Categoria\r\n1;Rossi;Maria;CADETTE\r\n2;Bianchi;Anna;CADETTE\r\n"
        "3;Verdi;Luca;CADETTI\r\n");
    // One race holds all five reasons: stop 7 has no runner, 6 an unknown bib, 4 an unknown name,
    // 3 and 5 the same bib, and 2 a runner of another category. CADETTE has the majority whether
    // bib 2 counts once or twice, 2 of 3 or 3 of 4, so bib 3 is the one out of place.
    const RaceDay day = dayFrom(
        "START>14-03-2003 10:00:00\r\nSTOP  1]     9.00 1\r\nSTOP  2]     9.10 3\r\n"
        "STOP  3]     9.20 2\r\nSTOP  4]     9.30 GIALLI <B>\r\nSTOP  5]     9.40 2\r\n"
        "STOP  6]     9.50 77\r\nSTOP  7]     9.60\r\n",
        "2003-03-14");
    const std::string html = daySheetHtml(day, list, "", NameStyle::full());
    // The searches below start from this heading, so that the race sheet, which has the same names
    // and times, cannot satisfy them. The test stops if the heading is missing, because the offset
    // would then be no position in the page.
    const std::size_t mend = html.find("<h2>Da sistemare</h2>");
    ASSERT_NE(mend, std::string::npos);
    for (const char* said :
         {"<h3>Arrivi senza pettorale</h3>\n<ul>\n<li>Gara 1 (partenza 10:00:00), arrivo 7, "
          "9.60</li>",
          "<h3>Pettorali non in elenco</h3>\n<ul>\n<li>Gara 1 (partenza 10:00:00), arrivo 6, 9.50: "
          "pettorale 77</li>",
          "<h3>Nomi non in elenco</h3>\n<ul>\n<li>Gara 1 (partenza 10:00:00), arrivo 4, 9.30: "
          "GIALLI &lt;B&gt;</li>",
          "<h3>Pettorali ripetuti nella stessa gara</h3>\n<ul>\n<li>Gara 1 (partenza 10:00:00), "
          "arrivo 3, 9.20: pettorale 2 (Anna Bianchi)</li>\n<li>Gara 1 (partenza 10:00:00), "
          "arrivo 5, 9.40: pettorale 2 (Anna Bianchi)</li>",
          "<h3>Corridori in una gara di un&#39;altra categoria</h3>\n<ul>\n<li>Gara 1 (partenza "
          "10:00:00), arrivo 2, 9.10: pettorale 3 (Luca Verdi), categoria CADETTI in una gara di "
          "CADETTE</li>"}) {
        SCOPED_TRACE(said);
        EXPECT_NE(html.find(said, mend), std::string::npos) << html.substr(mend);
    }
}

// Only the rankings of `lines`, without the races and the stops to mend.
Lines rankingLines(const DayRankings& day) {
    Lines lines = linesOf(day);
    // Everything from the first race line on goes, which includes the stops to mend because
    // linesOf writes them after the races. A day without races is left whole.
    lines.erase(std::find_if(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.starts_with(">"); }),
                lines.end());
    return lines;
}

TEST(Rankings, ByAthleticsRules) {
    // Four runners of one category and one of another, so that a final can be the category's own,
    // another's, or open to all.
    const std::string list =
        "Pettorale;Cognome;Categoria\r\n1;Villa;CADETTI\r\n2;Conti;CADETTI\r\n"
        "3;Cattaneo;CADETTI\r\n4;Galli;CADETTI\r\n5;Riva;CADETTE\r\n";
    // Two heats shared by most rows. By time alone they give Villa 7.95, Cattaneo 8.00, Conti
    // 8.10, Galli 8.20, which is the order a final then changes or leaves alone.
    const std::string heats =
        "START>14-03-2003 10:00:00\r\nSTOP  1]     7.95 1\r\nSTOP  2]     8.10 2\r\n"
        "START>14-03-2003 10:05:00\r\nSTOP  1]     8.00 3\r\nSTOP  2]     8.20 4\r\n";
    // A role names the race's category and says whether it is a final. An empty category means
    // that the race is open to everyone.
    const RaceRole heat{"CADETTI", false};
    // The word final has a special meaning in C++ only in certain places of a class declaration,
    // so it can name a variable.
    const RaceRole final{"CADETTI", true};
    struct Row {
        const char* what;
        std::string archive;
        // Roles go with the day's races by position: the first role is the first race's. The list
        // may be empty, which means no plan, or longer than the races, as in the row whose fourth
        // role is a final that was not run.
        RaceRoles roles;
        Lines lines;
    } rows[] = {
        {"the final's order of arrival before the heats' times",
         heats + "START>14-03-2003 11:00:00\r\nSTOP  1]     7.98 3\r\nSTOP  2]     8.03 1\r\n",
         {heat, heat, final},
         {"# Categoria CADETTI", "1 3 Cattaneo 7.98 2 8.00", "2 1 Villa 8.03 2 7.95",
          "3 2 Conti 8.10 1", "4 4 Galli 8.20 1", "# Classifica generale", "1 1 Villa 7.95 2 8.03",
          "2 3 Cattaneo 7.98 2 8.00", "3 2 Conti 8.10 1", "4 4 Galli 8.20 1"}},
        {"without a plan the same day ranks by the best time",
         heats + "START>14-03-2003 11:00:00\r\nSTOP  1]     7.98 3\r\nSTOP  2]     8.03 1\r\n",
         {},
         {"# Categoria CADETTI", "1 1 Villa 7.95 2 8.03", "2 3 Cattaneo 7.98 2 8.00",
          "3 2 Conti 8.10 1", "4 4 Galli 8.20 1", "# Classifica generale", "1 1 Villa 7.95 2 8.03",
          "2 3 Cattaneo 7.98 2 8.00", "3 2 Conti 8.10 1", "4 4 Galli 8.20 1"}},
        {"a finalist without a time in the final ranks with the others by the heats",
         heats + "START>14-03-2003 11:00:00\r\nSTOP  1]     8.30 4\r\n",
         {heat, heat, final},
         {"# Categoria CADETTI", "1 4 Galli 8.30 2 8.20", "2 1 Villa 7.95 1", "3 3 Cattaneo 8.00 1",
          "4 2 Conti 8.10 1", "# Classifica generale", "1 1 Villa 7.95 1", "2 3 Cattaneo 8.00 1",
          "3 2 Conti 8.10 1", "4 4 Galli 8.20 2 8.30"}},
        {"a final of another category changes nothing here; a planned final not run neither",
         heats + "START>14-03-2003 11:00:00\r\nSTOP  1]     9.00 5\r\n",
         {heat, heat, RaceRole{"CADETTE", true}, final},
         {"# Categoria CADETTI", "1 1 Villa 7.95 1", "2 3 Cattaneo 8.00 1", "3 2 Conti 8.10 1",
          "4 4 Galli 8.20 1", "# Categoria CADETTE", "1 5 Riva 9.00 1", "# Classifica generale",
          "1 1 Villa 7.95 1", "2 3 Cattaneo 8.00 1", "3 2 Conti 8.10 1", "4 4 Galli 8.20 1",
          "5 5 Riva 9.00 1"}},
        {"equal hundredths: ordered by arrival in one race, shared across races",
         "START>14-03-2003 10:00:00\r\nSTOP  1]     8.00 2\r\nSTOP  2]     8.00 1\r\n"
         "STOP  3]     8.10 4\r\nSTART>14-03-2003 10:05:00\r\nSTOP  1]     8.00 3\r\n",
         {},
         {"# Categoria CADETTI", "1 3 Cattaneo 8.00 1", "1 2 Conti 8.00 1", "2 1 Villa 8.00 1",
          "4 4 Galli 8.10 1", "# Classifica generale", "1 3 Cattaneo 8.00 1", "1 2 Conti 8.00 1",
          "2 1 Villa 8.00 1", "4 4 Galli 8.10 1"}},
        {"a final open to everyone ranks the whole day; the categories by their best times",
         heats + "START>14-03-2003 11:00:00\r\nSTOP  1]     9.00 5\r\nSTOP  2]     9.10 4\r\n",
         {heat, heat, RaceRole{"", true}},
         {"# Categoria CADETTI", "1 1 Villa 7.95 1", "2 3 Cattaneo 8.00 1", "3 2 Conti 8.10 1",
          "4 4 Galli 8.20 2 9.10", "# Categoria CADETTE", "1 5 Riva 9.00 1",
          "# Classifica generale", "1 5 Riva 9.00 1", "2 4 Galli 9.10 2 8.20", "3 1 Villa 7.95 1",
          "4 3 Cattaneo 8.00 1", "5 2 Conti 8.10 1"}},
        {"the plan's category of a race says who is out of place in it: by its runners, a race "
         "of one each would have none",
         "START>14-03-2003 10:00:00\r\nSTOP  1]     9.00 5\r\nSTOP  2]     9.10 1\r\n",
         {heat},
         {"# Categoria CADETTI", "1 1 Villa 9.10 1", "# Classifica generale", "1 1 Villa 9.10 1"}},
        {"the same race without the plan ranks both",
         "START>14-03-2003 10:00:00\r\nSTOP  1]     9.00 5\r\nSTOP  2]     9.10 1\r\n",
         {},
         {"# Categoria CADETTI", "1 1 Villa 9.10 1", "# Categoria CADETTE", "1 5 Riva 9.00 1",
          "# Classifica generale", "1 5 Riva 9.00 1", "2 1 Villa 9.10 1"}},
        {"equal hundredths in the final are its order of arrival too",
         heats + "START>14-03-2003 11:00:00\r\nSTOP  1]     8.00 4\r\nSTOP  2]     8.00 2\r\n",
         {heat, heat, final},
         {"# Categoria CADETTI", "1 4 Galli 8.00 2 8.20", "2 2 Conti 8.00 2 8.10",
          "3 1 Villa 7.95 1", "4 3 Cattaneo 8.00 1", "# Classifica generale", "1 1 Villa 7.95 1",
          "2 3 Cattaneo 8.00 1", "2 4 Galli 8.00 2 8.20", "3 2 Conti 8.00 2 8.10"}},
    };
    // With a final, its finishers come first in their category, in order of arrival. Cattaneo at
    // 7.98 is before Villa at 8.03, although Villa ran 7.95 in a heat, and the final's time is the
    // one shown first. The ranking of the whole day still goes by best times, with Villa 7.95
    // ahead, unless the final was open to everyone.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Equal times share a place only across races. Conti and Cattaneo, each the first at 8.00
        // in their own race, are both 1, listed by name. Villa, also at 8.00 but behind Conti in
        // the same race, is 2. Galli is 4 because three runners are before him.
        EXPECT_EQ(rankingLines(rankDay(dayFrom(row.archive, "2003-03-14"), StartList::read(list),
                                       row.roles)),
                  row.lines);
    }
}

// The names a text holds, in the order it holds them.
std::vector<std::string> inOrder(const std::string& text, const std::vector<std::string>& names) {
    std::vector<std::pair<std::size_t, std::string>> found;
    for (const std::string& name : names) {
        // The search moves on by one character after a match, so a name that occurs twice is
        // reported twice.
        for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
            found.emplace_back(at, name);
        }
    }
    // The search went name by name, so the matches are sorted by their offset to get back the
    // order of the page.
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (const auto& [at, name] : found) {
        out.push_back(name);
    }
    return out;
}

TEST(Podiums, TheFirstThreeOfEachGroupToReadOutAndTheirCertificates) {
    // Bib 6 has markup characters in both names, so the expected texts hold its escaped form. The
    // less-than sign also sorts its surname before Riva, which decides the order of the shared
    // first place below.
    const std::string list =
        "Pettorale;Cognome;Nome;Classe;Sesso\r\n1;Villa;Marco;2A;M\r\n2;Conti;Luca;2B;M\r\n"
        "3;Cattaneo;Ugo;2A;M\r\n4;Galli;Piero;2B;M\r\n5;Riva;Anna;2A;F\r\n"
        "6;<Sala>;Bice & Co;3C;F\r\n";
    struct Row {
        const char* what;
        std::string archive;
        std::vector<std::string> awards;        // the list, in reading order
        std::vector<std::string> certificates;  // one name a certificate
    } rows[] = {
        {"third place first; a fourth is not on the podium",
         "START>14-03-2003 10:00:00\r\nSTOP  1]     7.95 1\r\nSTOP  2]     8.10 2\r\n"
         "STOP  3]     8.20 3\r\nSTOP  4]     8.30 4\r\nSTOP  5]     9.00 5\r\n",
         {"Maschi", "3\xC2\xB0 posto", "Ugo Cattaneo", "2\xC2\xB0 posto", "Luca Conti",
          "1\xC2\xB0 posto", "Marco Villa", "Femmine", "1\xC2\xB0 posto", "Anna Riva"},
         {"Marco Villa", "Luca Conti", "Ugo Cattaneo", "Anna Riva"}},
        {"a first place shared across heats: both on the podium, by name; names escaped",
         "START>14-03-2003 10:00:00\r\nSTOP  1]     9.00 5\r\nSTOP  2]     9.50 3\r\n"
         "START>14-03-2003 10:05:00\r\nSTOP  1]     9.00 6\r\nSTOP  2]     9.10 1\r\n",
         {"Maschi", "2\xC2\xB0 posto", "Ugo Cattaneo", "1\xC2\xB0 posto", "Marco Villa", "Femmine",
          "1\xC2\xB0 posto", "Anna Riva", "1\xC2\xB0 posto", "Bice &amp; Co &lt;Sala&gt;"},
         {"Marco Villa", "Ugo Cattaneo", "Bice &amp; Co &lt;Sala&gt;", "Anna Riva"}},
    };
    // The awards are read from the last place to the first, and the certificates go from the first
    // to the last, so within a group one order is the reverse of the other. This holds for a
    // shared place too: Sala comes before Riva among the certificates and after her in the awards.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string page =
            podiumsHtml(rankDay(dayFrom(row.archive, "2003-03-14"), StartList::read(list)),
                        "Scuola <Manzoni>\r\nGiochi", NameStyle::full());
        // Everything before this section is the list to read out, everything after it the
        // certificates. The same names are in both parts, so they have to be checked apart.
        const auto certificates = page.find("<section class=\"certificates\">");
        ASSERT_NE(certificates, std::string::npos);
        const std::string awards = page.substr(0, certificates);
        std::vector<std::string> words = {"Maschi", "Femmine", "1\xC2\xB0 posto", "2\xC2\xB0 posto",
                                          "3\xC2\xB0 posto"};
        // Galli is searched for although no row expects him: in the first row he arrives fourth,
        // and finding his name among the awards would make the comparison fail.
        for (const char* name : {"Marco Villa", "Luca Conti", "Ugo Cattaneo", "Piero Galli",
                                 "Anna Riva", "Bice &amp; Co &lt;Sala&gt;"}) {
            words.push_back(name);
        }
        EXPECT_EQ(inOrder(awards, words), row.awards);
        std::vector<std::string> names;
        const std::string rest = page.substr(certificates);
        for (auto at = rest.find("<p class=\"name\">"); at != std::string::npos;
             at = rest.find("<p class=\"name\">", at + 1)) {
            // The name starts after the opening tag and runs to the next closing one. Escaping
            // keeps a name from containing that closing tag itself.
            const auto from = at + std::string("<p class=\"name\">").size();
            names.push_back(rest.substr(from, rest.find("</p>", from) - from));
        }
        EXPECT_EQ(names, row.certificates);
        // Each certificate carries the heading, escaped, and the day.
        std::size_t headings = 0;
        for (auto at = rest.find("Scuola &lt;Manzoni&gt;"); at != std::string::npos;
             at = rest.find("Scuola &lt;Manzoni&gt;", at + 1)) {
            ++headings;
        }
        // Counted only in the certificates' part, so that a heading at the top of the page does
        // not add to the number.
        EXPECT_EQ(headings, row.certificates.size());
        EXPECT_EQ(page.find("<Sala>"), std::string::npos);
        EXPECT_NE(rest.find("14/03/2003"), std::string::npos);
        // A5 landscape, two to an A4 page, none split.
        for (const char* rule : {"width: 210mm; height: 148mm", "break-inside: avoid",
                                 ".certificate:nth-child(2n) { break-after: page; }"}) {
            EXPECT_NE(page.find(rule), std::string::npos) << rule;
        }
    }
}

TEST(Podiums, TheWholeDayTooWhenThePlanRanAFinalOpenToEveryone) {
    const std::string list = "Pettorale;Cognome;Categoria\r\n1;Villa;CADETTI\r\n2;Riva;CADETTE\r\n";
    const RaceDay day = dayFrom(
        "START>14-03-2003 10:00:00\r\nSTOP  1]     8.00 1\r\nSTOP  2]     9.00 2\r\n"
        "START>14-03-2003 11:00:00\r\nSTOP  1]     8.50 2\r\nSTOP  2]     8.60 1\r\n",
        "2003-03-14");
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "an open final" : "no plan");
        // The first race has no role and the second is a final open to everyone. Without a plan
        // the roles are empty, and the two races are ranked by best times alone.
        const RaceRoles roles = open ? RaceRoles{std::nullopt, RaceRole{"", true}} : RaceRoles{};
        const std::string page =
            podiumsHtml(rankDay(day, StartList::read(list), roles), "", NameStyle::full());
        // The heading has to be there exactly when the final was open: both sides are truth
        // values, so one line checks its presence and its absence. The category podium is expected
        // in both cases.
        EXPECT_EQ(page.find("<h2>Classifica generale</h2>") != std::string::npos, open);
        EXPECT_NE(page.find("<h2>Categoria CADETTI</h2>"), std::string::npos);
    }
}

TEST(Podiums, WithoutGroupsTheWholeDaysPodium) {
    // This list has neither category, class nor sex, so there is no group to award. The whole
    // day's ranking then gets the podium, even without an open final.
    const std::string page = podiumsHtml(
        rankDay(dayFrom("START>14-03-2003 10:00:00\r\nSTOP  1]     7.95 1\r\n", "2003-03-14"),
                StartList::read("Pettorale;Cognome\r\n1;Villa\r\n")),
        "", NameStyle::full());
    EXPECT_NE(page.find("<h2>Classifica generale</h2>"), std::string::npos);
    EXPECT_NE(page.find("<p class=\"name\">Villa</p>"), std::string::npos);
    // A day with nothing but its date must give no certificate. The text searched for ends in a
    // quote right after "certificate", so the class name "certificates" of the section around them
    // does not match.
    EXPECT_EQ(podiumsHtml(DayRankings{"2003-03-14", {}, {}, {}, {}}, "", NameStyle::full())
                  .find("certificate\">"),
              std::string::npos);
}

TEST(ResultsSheet, EveryTextIsEscaped) {
    const StartList list = StartList::read("Pettorale;Cognome;Nome\r\n1;<b>O'Neil</b>;\"A&B\"\r\n");
    // Markup is placed wherever typed text can enter: the race title, the note after a bib, and a
    // name not in the list. The list adds both name columns, and the call below adds the heading.
    const RaceDay day = dayFrom(
        "START>14-03-2003 10:00:00\r\n<SCRIPT>ALERT(1)</SCRIPT>\r\n"
        "STOP  1]    12.00 1 <I>\r\nSTOP  2]    12.50 <SCRIPT>X\r\n",
        "2003-03-14");
    const std::string html =
        daySheetHtml(day, list, "Scuola <Media> & \"Liceo\"", NameStyle::full());
    // The typed text is in capitals and the search looks at letter case, hence the two spellings.
    // The page has no script of its own, so neither may occur. In the same way the page cannot use
    // b elements itself without failing the check below.
    EXPECT_EQ(html.find("<SCRIPT"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("<I>"), std::string::npos);
    // The name from the list has to be present in its escaped form as well, as checked below: a
    // page that merely left it out would pass this line.
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_NE(html.find("&lt;SCRIPT&gt;ALERT(1)&lt;/SCRIPT&gt;"), std::string::npos);
    EXPECT_NE(html.find("&lt;b&gt;O&#39;Neil&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(html.find("<h1>Scuola &lt;Media&gt; &amp; &quot;Liceo&quot;</h1>"),
              std::string::npos);
    EXPECT_EQ(htmlText("a<b>&\"'").bytes(), "a&lt;b&gt;&amp;&quot;&#39;");
}

TEST(ResultsSheet, ThePageStandsAloneAndPrintsOnA4) {
    const StartList list = StartList::read(fullList);
    const RaceDay day =
        dayFrom("START>14-03-2003 10:00:00\r\nSTOP  1]    12.00 1\r\n", "2003-03-14");
    const std::string html = daySheetHtml(day, list, "", NameStyle::full());
    for (const char* needed : {"<meta charset=\"utf-8\">", "name=\"viewport\"", "size: A4",
                               "break-before: page", "display: table-header-group"}) {
        SCOPED_TRACE(needed);
        EXPECT_NE(html.find(needed), std::string::npos);
    }
    // Each of these would make the page run code or fetch something from elsewhere. A style or an
    // image added later has to be written into the page itself to keep this true.
    for (const char* outside : {"<script", "src=", "href=", "url(", "@import"}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(html.find(outside), std::string::npos);
    }
}

TEST(ResultsSheet, TheCsvIsAsRisultati) {
    // The second surname starts with an equals sign, which a spreadsheet would take for a formula.
    // The csv puts an apostrophe before it, while the apostrophe inside D'Amico is left alone.
    const StartList list = StartList::read(
        "Pettorale;Cognome;Nome;Categoria\r\n1;D'Amico;Nicol\xF2;A\r\n2;=Rossi;Ugo;A\r\n");
    const RaceDay day = dayFrom(
        "START>14-03-2003 10:00:00\r\nSTOP  1]    12.00 1\r\n"
        "STOP  2]  1:12.34 2\r\nSTART>14-03-2003 10:05:00\r\n"
        "STOP  1]    11.50 1\r\n",
        "2003-03-14");
    // The whole text is compared, which fixes the UTF-8 mark, the column order, the semicolons,
    // the decimal comma and the line ends. The time 1:12.34 is written as 72,34 seconds. A runner
    // has one line in each ranking: D'Amico has 11,50 as his best, 2 runs and 12,00 as the other
    // time, while Rossi, with one run, leaves the last column empty.
    EXPECT_EQ(rankingsCsv(rankDay(day, list)),
              "\xEF\xBB\xBF"
              "Data;Classifica;Posto;Pettorale;Cognome;Nome;Classe;Sesso;Categoria;Tempo (s);"
              "Prove;Altri tempi (s)\r\n"
              "2003-03-14;Categoria A;1;1;D'Amico;Nicol\xC3\xB2;;;A;11,50;2;12,00\r\n"
              "2003-03-14;Categoria A;2;2;'=Rossi;Ugo;;;A;72,34;1;\r\n"
              "2003-03-14;Classifica generale;1;1;D'Amico;Nicol\xC3\xB2;;;A;11,50;2;12,00\r\n"
              "2003-03-14;Classifica generale;2;2;'=Rossi;Ugo;;;A;72,34;1;\r\n");
}

}  // namespace
}  // namespace zanto
