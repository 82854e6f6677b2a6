/*
 * Feeds plan text to the reader of a day's races and checks what comes out, then looks up, adds,
 * writes and loads races. Races are turned into one-line strings and compared as whole lists, so
 * number, round, title, category, lanes and order are checked together. The two table tests pass
 * bytes directly, while later tests start from a shared four-race day or go through a plan file in
 * a temporary folder. Problems are mostly compared by line number, where 1 is the header and 0
 * stands for the file as a whole.
 */
#include "plan/day_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan/plan_file.h"
#include "temp_folder.h"

namespace zanto {
namespace {

using testing::TempFolder;

// A race as one line: number|round|title|category|lane:bib lane:bib ...
std::string raceText(const PlannedRace& race) {
    std::string out = std::to_string(race.number) + "|" + roundName(race.round) + "|" + race.title +
                      "|" + race.category + "|";
    for (const PlannedRunner& runner : race.runners) {
        // The text ends in a bar until the first runner is added and in a digit afterwards, so its
        // last character tells whether a blank is due: "3:45" first, then " 4:12". A runner
        // without a lane shows as lane 0.
        out += (out.back() == '|' ? "" : " ") + std::to_string(runner.lane) + ":" +
               std::to_string(runner.bib);
    }
    return out;
}

// Keeps the plan's own order, so comparing the result also checks that races come sorted by
// number, even when race 2 stands before race 1 in the file.
std::vector<std::string> racesOf(const DayPlan& plan) {
    std::vector<std::string> out;
    for (const PlannedRace& race : plan.races()) {
        out.push_back(raceText(race));
    }
    return out;
}

// Leaves the wording out, so a message can be rephrased without touching the tables. The order of
// the reports still counts, since vectors are compared.
std::vector<std::size_t> problemLines(const DayPlan& plan) {
    std::vector<std::size_t> out;
    for (const PlanProblem& problem : plan.problems()) {
        out.push_back(problem.line);
    }
    return out;
}

TEST(DayPlan, ReadsWhatASpreadsheetSaves) {
    struct Row {
        const char* what;
        std::string bytes;
        std::vector<std::string> races;     // Windows-1252
        std::vector<std::size_t> problems;  // line numbers
    } rows[] = {
        {"Italian header, semicolons, CR LF, runners put in lane order",
         "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n"
         "1;Batteria;60 M CADETTI BATT. 1;CADETTI;4;12\r\n"
         "1;Batteria;60 M CADETTI BATT. 1;CADETTI;3;45\r\n"
         "2;Finale;60 M CADETTI FINALE;CADETTI;;\r\n",
         {"1|Batteria|60 M CADETTI BATT. 1|CADETTI|3:45 4:12",
          "2|Finale|60 M CADETTI FINALE|CADETTI|"},
         {}},
        {"English header in another order, commas, LF, rounds in English and any case",
         "bib,lane,RACE,round,title\n7,1,3,HEAT,A\n8,2,3,heat,A\n9,1,5,Semifinal,B\n",
         {"3|Batteria|A||1:7 2:8", "5|Semifinale|B||1:9"},
         {}},
        {"UTF-8 with its mark and the spreadsheet's own columns beside ours",
         "\xEF\xBB\xBFGara;Titolo;Cognome;Pettorale;Corsia\r\n1;Bravi Nicol\xC3\xB2;Rossi;5;2\r\n",
         {"1|Batteria|Bravi Nicol\xC3\xB2||2:5"},
         {}},
        {"a race's rows need not be together, and only its first row needs its columns",
         "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n2;Batteria;B;RAGAZZE;1;20\r\n"
         "1;Batteria;A;RAGAZZE;1;10\r\n2;;;;2;21\r\n",
         {"1|Batteria|A|RAGAZZE|1:10", "2|Batteria|B|RAGAZZE|1:20 2:21"},
         {}},
        {"runners without a lane come after those with one",
         "Gara;Corsia;Pettorale\r\n1;;30\r\n1;5;31\r\n1;;32\r\n",
         {"1|Batteria|||5:31 0:30 0:32"},
         {}},
        {"bad race numbers, bibs and rounds are reported by line",
         "Gara;Turno;Corsia;Pettorale\r\n;Batteria;1;1\r\nx;Batteria;1;2\r\n10000;;1;3\r\n"
         "4;Quarti;1;4\r\n4;;2;4a\r\n4;;3;4\r\n",
         {"4|Batteria|||1:4"},
         {2, 3, 4, 5, 6, 7}},
        {"a lane taken twice keeps the runner without a lane; a bad lane likewise",
         "Gara;Corsia;Pettorale\r\n1;3;10\r\n1;3;11\r\n1;11;12\r\n",
         {"1|Batteria|||3:10 0:11 0:12"},
         {3, 4}},
        {"a second category for one race is left out",
         "Gara;Categoria;Pettorale\r\n1;CADETTI;1\r\n1;CADETTE;2\r\n",
         {"1|Batteria||CADETTI|0:1"},
         {3}},
        {"more than ten runners in a race are left out",
         "Gara;Pettorale\r\n1;1\r\n1;2\r\n1;3\r\n1;4\r\n1;5\r\n1;6\r\n1;7\r\n1;8\r\n1;9\r\n"
         "1;10\r\n1;11\r\n",
         {"1|Batteria|||0:1 0:2 0:3 0:4 0:5 0:6 0:7 0:8 0:9 0:10"},
         {12}},
        {"a line end or a control character in a title becomes a blank: no made-up log line",
         "Gara;Titolo;Categoria;Pettorale\r\n1;\"A\r\nSTOP  1]     1.00 5\";C\x1B[1m;5\r\n",
         {"1|Batteria|A  STOP  1]     1.00 5|C [1m|0:5"},
         {2}},
        {"no Gara column: nothing read", "Pettorale;Corsia\r\n1;1\r\n", {}, {1}},
        {"an empty file", "\r\n  \r\n", {}, {0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Nothing but the bytes is passed, so the encoding, the separator and the order of the
        // columns have to be found from them.
        const DayPlan plan = DayPlan::read(row.bytes);
        // Unwanted characters are replaced one for one: the CR and LF inside the quoted title give
        // the two blanks of "A  STOP", and the escape character in the category gives "C [1m".
        EXPECT_EQ(racesOf(plan), row.races);
        EXPECT_EQ(problemLines(plan), row.problems);
        EXPECT_EQ(plan.problemCount(), row.problems.size());
    }
}

// The first three rows pin down which title a race gets. Race 2 starts with heat 1's title and
// must still be "A BATT. 2", so the first row can't simply win. The mended title stands on one row
// against two and must win, so the most frequent can't simply win either. What differs is that the
// losing title in the first case belongs to another race.
TEST(DayPlan, ReadsAPlanEditedInASpreadsheet) {
    const std::string header = "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n";
    struct Row {
        const char* what;
        std::string bytes;
        std::vector<std::string> races;     // UTF-8
        std::vector<std::size_t> problems;  // line numbers
    } rows[] = {
        {"a runner moved to heat 2 by its Gara and Corsia alone, its row among heat 1's",
         header + "1;Batteria;A BATT. 1;C;2;11\r\n2;Batteria;A BATT. 1;C;5;12\r\n"
                  "1;Batteria;A BATT. 1;C;3;13\r\n2;Batteria;A BATT. 2;C;2;21\r\n"
                  "2;Batteria;A BATT. 2;C;3;22\r\n",
         {"1|Batteria|A BATT. 1|C|2:11 3:13", "2|Batteria|A BATT. 2|C|2:21 3:22 5:12"},
         {}},
        {"a heat's runner moved into the final keeps neither the heat's title nor its round",
         header + "1;Batteria;A BATT. 1;C;2;11\r\n3;Batteria;A BATT. 1;C;6;12\r\n"
                  "3;Finale;A FINALE;C;4;21\r\n3;Finale;A FINALE;C;5;22\r\n",
         {"1|Batteria|A BATT. 1|C|2:11", "3|Finale|A FINALE|C|4:21 5:22 6:12"},
         {}},
        {"a title mended on the race's first row alone is taken",
         header + "1;Batteria;60 M A BATT. 1;C;2;11\r\n1;Batteria;A BATT. 1;C;3;12\r\n"
                  "1;;A BATT. 1;;4;13\r\n",
         {"1|Batteria|60 M A BATT. 1|C|2:11 3:12 4:13"},
         {}},
        {"numbers with decimals or leading zeros, as a number format shows them",
         header + "1.0;Batteria;A;C;2.0;011\r\n01;Batteria;A;C;03;12,00\r\n"
                  "1;Batteria;A;C;4,5;13\r\n",
         {"1|Batteria|A|C|2:11 3:12 0:13"},
         {4}},
        {"Excel's Italian CSV: Windows-1252, the empty cells' separators, an empty row",
         "Gara;Turno;Titolo;Categoria;Corsia;Pettorale;Cognome;;\r\n"
         "1;Batteria;60 M CADETTE 1\xAA MEDIA;Cadette, 1\xAA;4;5;Zo\xEB;;\r\n;;;;;;;;\r\n"
         "1;Batteria;\"60 M CADETTE 1\xAA MEDIA\";\"Cadette, 1\xAA\";5;6;Nicol\xF2;;\r\n"
         ";;;;;;;;\r\n",
         {"1|Batteria|60 M CADETTE 1\xC2\xAA MEDIA|Cadette, 1\xC2\xAA|4:5 5:6"},
         {}},
        {"Calc's own save: commas, quotes where needed, LF, no mark",
         "Gara,Turno,Titolo,Categoria,Corsia,Pettorale,Cognome\n"
         "1,Batteria,60 M RAGAZZI,\"Ragazzi, 1\xC2\xAA media\",4,5,D'Amico\n"
         "1,Batteria,60 M RAGAZZI,\"Ragazzi, 1\xC2\xAA media\",5,6,\"Rossi, jr\"\n",
         {"1|Batteria|60 M RAGAZZI|Ragazzi, 1\xC2\xAA media|4:5 5:6"},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const DayPlan plan = DayPlan::read(row.bytes);
        // Whole numbers are accepted in a spreadsheet's dress: "1.0" and "01" are race 1, "011" is
        // bib 11 and "12,00" is bib 12. In the Windows-1252 row the single byte AA must come out
        // as the UTF-8 pair C2 AA, and the quoted and unquoted category must count as the same
        // one.
        EXPECT_EQ(racesOf(plan), row.races);
        EXPECT_EQ(problemLines(plan), row.problems);
    }
}

// The tests below rely on this shape: numbers 3, 5 and 6 are free, and bibs 11 and 21 run both a
// heat and the final, race 7. Changing a number or a bib here changes their expected values.
DayPlan sampleDay() {
    return DayPlan::read(
        "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n"
        "1;Batteria;CADETTI BATT. 1;CADETTI;1;11\r\n1;Batteria;CADETTI BATT. 1;CADETTI;2;12\r\n"
        "2;Batteria;CADETTI BATT. 2;CADETTI;1;21\r\n2;Batteria;CADETTI BATT. 2;CADETTI;2;22\r\n"
        "4;Batteria;CADETTE BATT. 1;CADETTE;1;41\r\n"
        "7;Finale;CADETTI FINALE;CADETTI;4;21\r\n7;Finale;CADETTI FINALE;CADETTI;5;11\r\n");
}

TEST(DayPlan, FindsRacesByNumberBibAndOrder) {
    const DayPlan plan = sampleDay();
    // Stops the test when the day was misread, since the pointers below are used without a null
    // check.
    ASSERT_EQ(plan.races().size(), 4u);
    EXPECT_EQ(plan.first()->number, 1);
    EXPECT_EQ(plan.race(4)->title, "CADETTE BATT. 1");
    EXPECT_EQ(plan.race(3), nullptr);
    struct Next {
        int after;
        int next;  // 0 for none
    } nexts[] = {{0, 1}, {1, 2}, {2, 4}, {3, 4}, {4, 7}, {7, 0}, {100, 0}};
    for (const Next& row : nexts) {
        SCOPED_TRACE(row.after);
        // The number passed in need not be planned: the answer is the first race with a higher
        // one, so both 2 and 3 lead to 4, and 0 leads to the first race.
        const PlannedRace* next = plan.next(row.after);
        EXPECT_EQ(next ? next->number : 0, row.next);
    }
    struct Bib {
        int bib;
        std::vector<int> races;
    } bibs[] = {{11, {1, 7}}, {22, {2}}, {41, {4}}, {99, {}}};
    for (const Bib& row : bibs) {
        SCOPED_TRACE(row.bib);
        std::vector<int> numbers;
        for (const PlannedRace* race : plan.racesOfBib(row.bib)) {
            numbers.push_back(race->number);
        }
        EXPECT_EQ(numbers, row.races);
        // Of a bib's races the last in the day's order is returned: bib 11 runs in 1 and 7 and
        // gives 7. An unknown bib gives null here and an empty list above.
        const PlannedRace* latest = plan.raceOfBib(row.bib);
        EXPECT_EQ(latest ? latest->number : 0, row.races.empty() ? 0 : row.races.back());
    }
    std::vector<int> cadetti;
    for (const PlannedRace* race : plan.racesOfCategory("CADETTI")) {
        cadetti.push_back(race->number);
    }
    EXPECT_EQ(cadetti, (std::vector<int>{1, 2, 7}));
    // A reference into the plan, valid while the plan is unchanged. The word "final" is special to
    // C++ only in certain declarations, so it can name a variable.
    const PlannedRace& final = *plan.race(7);
    EXPECT_EQ(final.inLane(5)->bib, 11);
    EXPECT_EQ(final.inLane(3), nullptr);
    EXPECT_EQ(final.withBib(21)->lane, 4);
    EXPECT_EQ(final.withBib(12), nullptr);
}

TEST(DayPlan, AddsRacesInTheDaysOrder) {
    DayPlan plan = sampleDay();
    // One past the highest number, 7. The gaps at 3, 5 and 6 are not filled.
    EXPECT_EQ(plan.nextNumber(), 8);
    // Number 0 asks the plan to assign the next number, so this race becomes 8.
    plan.add({0, Round::final, "CADETTE FINALE", "CADETTE", {{2, 41}}});
    // An explicit number can fill a gap, and the race is placed between 2 and 4. Its runners are
    // given with lane 3 first and must come out in lane order.
    plan.add({3, Round::heat, "RECUPERO", "CADETTI", {{3, 12}, {1, 33}}});
    EXPECT_EQ(racesOf(plan), (std::vector<std::string>{
                                 "1|Batteria|CADETTI BATT. 1|CADETTI|1:11 2:12",
                                 "2|Batteria|CADETTI BATT. 2|CADETTI|1:21 2:22",
                                 "3|Batteria|RECUPERO|CADETTI|1:33 3:12",
                                 "4|Batteria|CADETTE BATT. 1|CADETTE|1:41",
                                 "7|Finale|CADETTI FINALE|CADETTI|4:21 5:11",
                                 "8|Finale|CADETTE FINALE|CADETTE|2:41",
                             }));
    // Bib 41 is in races 4 and 8 now, and the later one wins.
    EXPECT_EQ(plan.raceOfBib(41)->number, 8);
    EXPECT_EQ(plan.raceOfBib(33)->number, 3);
    // A race of a number already planned is replaced.
    plan.add({3, Round::heat, "RECUPERO", "CADETTI", {{1, 34}}});
    // Replacing does not merge: the old runners 12 and 33 are gone from race 3, so bib 33 is in no
    // race.
    EXPECT_EQ(plan.race(3)->runners.size(), 1u);
    EXPECT_EQ(plan.raceOfBib(33), nullptr);
}

TEST(DayPlan, WrittenPlanReadsBackTheSame) {
    DayPlan plan = sampleDay();
    // The semicolon and the quotes force the title to be quoted with its quotes doubled. With no
    // runners, the race must still get a row of its own, or it would be lost on reading back.
    plan.add({0, Round::semifinal, "Semifinale \"A\"; 1\xC2\xB0", "ALLIEVI", {}});
    // A spreadsheet's formula guard is written and read back as the program's own.
    plan.add({0, Round::final, "-60 M", "=CAT", {{1, 5}}});
    // Bib 12 is planned but absent from this list, which is how a row with empty name cells comes
    // about.
    const StartList list = StartList::read(
        "Pettorale;Cognome;Nome;Classe\r\n11;Rossi;Nicol\xC3\xB2;2A\r\n21;D'Amico;Ugo;3B\r\n");
    const std::string bytes = planCsv(plan, list);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    // The searched text starts with the previous line's end, so it matches a row from its first
    // cell to its last.
    EXPECT_NE(bytes.find("\r\n1;Batteria;CADETTI BATT. 1;CADETTI;1;11;Rossi;Nicol\xC3\xB2;2A\r\n"),
              std::string::npos);
    EXPECT_NE(bytes.find("\r\n1;Batteria;CADETTI BATT. 1;CADETTI;2;12;;;\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n8;Semifinale;\"Semifinale \"\"A\"\"; 1\xC2\xB0\";ALLIEVI;;;;;\r\n"),
              std::string::npos);
    EXPECT_NE(bytes.find("\r\n9;Finale;'-60 M;'=CAT;1;5;;;\r\n"), std::string::npos);
    const DayPlan again = DayPlan::read(bytes);
    // Names from the start list are extra columns to the reader, and the apostrophes before "-60
    // M" and "=CAT" must be gone again, or the strings would differ.
    EXPECT_EQ(racesOf(again), racesOf(plan));
    EXPECT_EQ(again.problemCount(), 0u);

    const TempFolder folder;
    ASSERT_TRUE(savePlan(folder.path(), plan, list).ok);
    const DayPlan loaded = DayPlan::load(folder.path());
    EXPECT_TRUE(loaded.found());
    EXPECT_EQ(racesOf(loaded), racesOf(plan));
}

TEST(DayPlan, TheShippedExampleFitsTheShippedStartList) {
#ifdef _WIN32
    GTEST_SKIP() << "the assets are read from the source tree, a Linux path";
#else
    const std::filesystem::path assets = ZANTO_ASSETS;
    const TempFolder folder;
    // The plan is looked up in a folder under a fixed name, so the example is copied to that name
    // first.
    std::filesystem::copy_file(assets / "programma-esempio.csv", folder.path() / DayPlan::fileName);
    const DayPlan plan = DayPlan::load(folder.path());
    const StartList list = StartList::load(assets);
    EXPECT_EQ(plan.problemCount(), 0u);
    // Without races the loops below would check nothing.
    ASSERT_FALSE(plan.empty());
    std::size_t runners = 0;
    for (const PlannedRace& race : plan.races()) {
        for (const PlannedRunner& runner : race.runners) {
            // Has to stop the test on a missing bib, because the next line uses the pointer.
            ASSERT_NE(list.find(runner.bib), nullptr) << runner.bib;
            EXPECT_EQ(list.find(runner.bib)->category, race.category);
            ++runners;
        }
    }
    // Places are counted, not distinct bibs, so a runner planned in two races would count twice.
    EXPECT_EQ(runners, list.entrants().size()) << "everyone runs";
    // As the program itself writes it.
    EXPECT_EQ(planCsv(plan, list), folder.read(DayPlan::fileName));
#endif
}

TEST(DayPlan, APlanThatCannotBeReadIsFoundAndSaysNoRaceWasRead) {
    const TempFolder folder;
    // A folder under the plan's name exists but can't be read as a file, which must be told apart
    // from a missing plan.
    std::filesystem::create_directory(folder.path() / DayPlan::fileName);
    const DayPlan plan = DayPlan::load(folder.path());
    EXPECT_TRUE(plan.found());
    EXPECT_TRUE(plan.empty());
    ASSERT_EQ(plan.problems().size(), 1u);
    EXPECT_EQ(plan.problems()[0].line, 0u);
    EXPECT_NE(plan.problems()[0].text.find("): nessuna gara"), std::string::npos);
}

TEST(DayPlan, AFileOverItsLimitIsReadToItsLastWholeLineAndSaysSo) {
    std::string bytes = "Gara;Corsia;Pettorale\r\n";
    // Ten rows make a race: row 0 is race 1, lane 1, bib 1, and row 10 is race 2, lane 1, bib 11.
    // The loop stops at the first row that passes the limit, so the excess is less than one line.
    for (int row = 0; bytes.size() <= DayPlan::maxBytes; ++row) {
        bytes += std::to_string(1 + row / 10) + ";" + std::to_string(1 + row % 10) + ";" +
                 std::to_string(1 + row) + "\r\n";
    }
    const TempFolder folder;
    folder.write(DayPlan::fileName, bytes);
    const DayPlan plan = DayPlan::load(folder.path());
    ASSERT_FALSE(plan.problems().empty());
    // The notice about the size must come first, ahead of problems found in single rows.
    EXPECT_EQ(plan.problems().front().line, 0u);
    EXPECT_NE(plan.problems().front().text.find("4 MB"), std::string::npos);
    // Every race read is whole but perhaps the last, and no row is read from a cut line.
    ASSERT_GT(plan.races().size(), 9000u);
    for (const PlannedRace& race : plan.races()) {
        // Comparing addresses picks out the last race itself, which may have lost runners to the
        // cut.
        if (&race != &plan.races().back()) {
            EXPECT_EQ(race.runners.size(), 10u) << race.number;
        }
    }
}

TEST(DayPlan, MissingFileIsAnEmptyPlan) {
    const TempFolder folder;
    const DayPlan plan = DayPlan::load(folder.path());
    EXPECT_FALSE(plan.found());
    EXPECT_TRUE(plan.empty());
    EXPECT_EQ(plan.first(), nullptr);
    // Asking from 0 would give the first race, so an empty plan has to answer null.
    EXPECT_EQ(plan.next(0), nullptr);
    EXPECT_EQ(plan.problemCount(), 0u);
}

}  // namespace
}  // namespace zanto
