/*
 * Runs the plan commands in a temporary folder, where the files are the only link between one step
 * and the next. The draw reads the start list and writes the plan and the start sheets; the final
 * reads the plan and the archive of race logs and adds a race to both plan and sheets; a save then
 * makes the rankings and the podium. The order matters, since a final needs finishers in the
 * archive and the rankings need the final's race there too. Other tests cover the plan's listing,
 * the renewal of the sheets and the seed taken from the clock.
 */
#include "app/plan_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "app/race_day_files.h"
#include "console_output.h"
#include "plan/day_plan.h"
#include "temp_folder.h"

namespace zanto {
namespace {

using testing::TempFolder;

using Said = testing::ConsoleOutput;

// Hands the action two streams in place of the console's and gives back its exit status with the
// text written to each.
Said said(const std::function<int(std::FILE*, std::FILE*)>& action) {
    return testing::captureConsole(action);
}

// A mistake in the arguments is a failed expectation that shows the parser's text, but the test
// goes on with the command as parsed.
CommandLine commandOf(const std::vector<std::string_view>& arguments) {
    const CommandLine command = parseCommandLine(arguments);
    EXPECT_NE(command.action, CommandLine::Action::mistake) << command.mistake;
    return command;
}

// The date part gives the sheets their name, batterie-2003-03-14.html, which the tests below spell
// out.
const platform::LocalTime morning{2003, 3, 14, 9, 30, 0, 0};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A morning as a teacher has it: the heats drawn, run and saved, the final drawn, the podium.
TEST(PlanActions, FromTheStartListToThePodium) {
    TempFolder folder;
    const auto at = folder.path();
    folder.write("iscritti.csv",
                 "Pettorale;Cognome;Nome;Classe;Categoria\r\n"
                 "1;Villa;Marco;2A;CADETTI\r\n2;Conti;Luca;2B;CADETTI\r\n"
                 "3;Cattaneo;Ugo;2A;CADETTI\r\n4;Galli;Piero;2B;CADETTI\r\n"
                 "5;Riva;Anna;2A;CADETTE\r\n6;Sala;Bice;2B;CADETTE\r\n");
    folder.write("titolo.txt", "Scuola Media Manzoni\r\nGiochi di primavera\r\n");
    // The arguments come by value so that the action's own option can be put in front of the ones
    // a step gives.
    const auto heats = [&](std::vector<std::string_view> arguments) {
        arguments.insert(arguments.begin(), "--batterie");
        return said([&](std::FILE* out, std::FILE* err) {
            return drawHeatsCommand(at, commandOf(arguments), morning, out, err);
        });
    };
    // Four CADETTI in heats of two make two heats and the two CADETTE one more, hence 3 heats for
    // 6 runners. The blank after 42 in the next check keeps a longer seed such as 420 from
    // matching.
    const Said drawn = heats({"--per-batteria", "2", "--seme", "42"});
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_TRUE(contains(drawn.out, "Seme del sorteggio: 42 ")) << drawn.out;
    EXPECT_TRUE(contains(drawn.out, "3 batterie, 6 iscritti: 0 con un tempo")) << drawn.out;
    // Kept in memory for two uses: to compare later draws byte by byte, and to put the plan back
    // after the unreadable row.
    const std::string plan = folder.read("programma.csv");
    const std::string sheets = folder.read("batterie-2003-03-14.html");
    EXPECT_TRUE(contains(sheets, "CADETTI BATT. 2"));
    EXPECT_TRUE(contains(sheets, "Scuola Media Manzoni"));

    // The plan is the teacher's once made: kept unless asked, and the same seed draws it again.
    const Said again = heats({"--per-batteria", "2", "--seme", "42"});
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(contains(again.err, "c'\xC3\xA8 gi\xC3\xA0")) << again.err;
    // Seed 43 must really replace the file; otherwise the return to seed 42 below would find the
    // first plan still there and prove nothing.
    EXPECT_EQ(heats({"--per-batteria", "2", "--seme", "43", "--sovrascrivi"}).status, 0);
    EXPECT_NE(folder.read("programma.csv"), plan) << "another seed, another draw";
    EXPECT_EQ(heats({"--per-batteria", "2", "--seme", "42", "--sovrascrivi"}).status, 0);
    EXPECT_EQ(folder.read("programma.csv"), plan);

    // The final before the heats are run is refused and says why.
    const auto final = [&](std::vector<std::string_view> arguments) {
        arguments.insert(arguments.begin(), {"--finale", "cadetti"});
        return said([&](std::FILE* out, std::FILE* err) {
            return drawFinalCommand(at, commandOf(arguments), morning, out, err);
        });
    };
    const Said early = final({});
    EXPECT_EQ(early.status, 1);
    EXPECT_TRUE(contains(early.err, "non ha ancora arrivati")) << early.err;

    // The heats run: V wrote their titles; then the final of three, the first of each heat and
    // the fastest of the others.
    const DayPlan planned = DayPlan::load(at);
    // Kept without the closing blank line, which is added only when the file is written, so that
    // the final can be appended to the same text later.
    std::string archive;
    for (const PlannedRace* race : planned.racesOfCategory("CADETTI")) {
        archive += "START>14-03-2003 10:0" + std::to_string(race->number) + ":00\r\n" +
                   race->title + "\r\n";
        // In their order of arrival: the faster first.
        std::vector<int> bibs;
        for (const PlannedRunner& runner : race->runners) {
            bibs.push_back(runner.bib);
        }
        // Indexed by bib, with an unused entry for 0. Only the CADETTI, bibs 1 to 4, are looked
        // up.
        const char* const times[] = {"", "7.95", "8.10", "8.00", "8.30"};
        // Comparing the times as text gives the order of speed only because they all have one
        // digit before the point and two after it: "7.95" comes before "8.00".
        std::sort(bibs.begin(), bibs.end(),
                  [&](int a, int b) { return std::string(times[a]) < times[b]; });
        int stop = 0;
        for (const int bib : bibs) {
            archive += "STOP  " + std::to_string(++stop) + "]     " + times[bib] + " " +
                       std::to_string(bib) + "\r\n";
        }
    }
    folder.write("zanto.dat", archive + "\r\n");
    // A row of the plan that cannot be read would be lost by writing the plan again: refused,
    // the file as it was.
    const std::string mended = plan + "x;Batteria;;;1;1\r\n";
    folder.write("programma.csv", mended);
    const Said unreadable = final({"--posti", "3"});
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_TRUE(contains(unreadable.err, "nessuna finale: correggerla")) << unreadable.err;
    EXPECT_EQ(folder.read("programma.csv"), mended);
    folder.write("programma.csv", plan);
    // Three places are the two heat winners and the faster of the two losers. Bib 4, with 8.30,
    // loses its heat to anyone, and the other loser is faster, so it stays out however the seed
    // pairs the runners.
    const Said drawnFinal = final({"--posti", "3"});
    ASSERT_EQ(drawnFinal.status, 0) << drawnFinal.err;
    // Read again from the folder, so the checks cover what the command wrote to disk. The final
    // comes after the heats, as the last race.
    const DayPlan withFinal = DayPlan::load(at);
    const PlannedRace& finalRace = withFinal.races().back();
    EXPECT_EQ(finalRace.round, Round::final);
    EXPECT_EQ(finalRace.title, "CADETTI FINALE");
    EXPECT_EQ(finalRace.runners.size(), 3u);
    EXPECT_EQ(finalRace.withBib(4), nullptr) << "the slowest stays out";
    EXPECT_TRUE(contains(folder.read("batterie-2003-03-14.html"), "CADETTI FINALE"));
    EXPECT_EQ(final({}).status, 1) << "one final a category";

    // The final run and saved: Cattaneo wins it although Villa ran the fastest heat.
    archive +=
        "START>14-03-2003 11:00:00\r\nCADETTI FINALE\r\nSTOP  1]     7.98 3\r\n"
        "STOP  2]     8.03 1\r\nSTOP  3]     8.20 2\r\n";
    folder.write("zanto.dat", archive + "\r\n");
    SaveReport report;
    const StartList list = StartList::load(at);
    // The block passed here has only the winner's stop. Villa's second place must therefore come
    // from zanto.dat, which has to hold the final before this call.
    writeDayRankings(at / "zanto.dat", "START>14-03-2003 11:00:00\r\nSTOP  1]     7.98 3\r\n", list,
                     "2003-03-14", report);
    EXPECT_TRUE(report.empty());
    const std::string podium = folder.read("premiazioni-2003-03-14.html");
    const auto first = podium.find("<p class=\"name\">Ugo Cattaneo</p>");
    const auto second = podium.find("<p class=\"name\">Marco Villa</p>");
    // Both names must be found before their positions are compared: npos is the largest value, so
    // a missing second name would pass the comparison.
    ASSERT_NE(first, std::string::npos) << podium;
    ASSERT_NE(second, std::string::npos) << podium;
    EXPECT_LT(first, second);
    EXPECT_TRUE(contains(podium, "1\xC2\xB0 posto"));
    EXPECT_TRUE(contains(podium, "Giochi di primavera"));
    const std::string sheet = folder.read("classifica-2003-03-14.html");
    // Villa's 7.95 in the heats beats Cattaneo's 7.98 in the final, so an order by best time alone
    // would put Villa first.
    EXPECT_LT(sheet.find("Cattaneo"), sheet.find("Villa"));
}

TEST(PlanActions, StartSheetsFollowThePlanAtASave) {
    TempFolder folder;
    folder.write("iscritti.csv", "Pettorale;Cognome\r\n1;Rossi\r\n");
    folder.write("programma.csv", "Gara;Titolo;Corsia;Pettorale\r\n1;PRIMA;1;1\r\n");
    const StartList list = StartList::load(folder.path());
    SaveReport report;
    // The saved block is empty and there is no archive, yet the start sheets are made, because
    // they depend on the plan alone.
    writeDayRankings(folder.path() / "zanto.dat", "", list, "2003-03-14", report);
    EXPECT_TRUE(report.empty());
    EXPECT_TRUE(contains(folder.read("batterie-2003-03-14.html"), "PRIMA"));
    // Written again only when the plan is newer than the sheets.
    folder.write("batterie-2003-03-14.html", "kept");
    // The sheets were written after the plan, so the marker text must survive this save.
    writeDayRankings(folder.path() / "zanto.dat", "", list, "2003-03-14", report);
    EXPECT_EQ(folder.read("batterie-2003-03-14.html"), "kept");
    folder.write("programma.csv", "Gara;Titolo;Corsia;Pettorale\r\n1;SECONDA;1;1\r\n");
    // Two writes close together can get the same file time. Setting the plan two seconds later
    // than the sheets makes it newer whatever the file system's resolution.
    std::filesystem::last_write_time(
        folder.path() / "programma.csv",
        std::filesystem::last_write_time(folder.path() / "batterie-2003-03-14.html") +
            std::chrono::seconds(2));
    writeDayRankings(folder.path() / "zanto.dat", "", list, "2003-03-14", report);
    EXPECT_TRUE(contains(folder.read("batterie-2003-03-14.html"), "SECONDA"));
}

TEST(PlanActions, ThePlanIsListedAsRead) {
    struct Row {
        const char* what;
        const char* plan;  // nullptr: no file
        int status;
        std::vector<std::string> lines;  // each in what is said, in this order
    } rows[] = {
        {"a plan without problems",
         "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n"
         "2;Finale;60 M FINALE;CADETTI;4;1\r\n1;Batteria;60 M BATT. 1;CADETTI;;2\r\n",
         0,
         {": 2 gare, 2 corridori\n", "Gara 1  Batteria  CADETTI  60 M BATT. 1\n",
          "  corsia  -  pett.      2  Conti Luca\n", "Gara 2  Finale  CADETTI  60 M FINALE\n",
          "  corsia  4  pett.      1  Villa Marco\n", "Nessun problema.\n"}},
        {"rows it cannot read, named by line after the races read",
         "Gara;Pettorale\r\n1;1\r\nx;2\r\n1;9a\r\n",
         1,
         {": 1 gare, 1 corridori\n", "  corsia  -  pett.      1  Villa Marco\n", "Problemi: 2\n",
          "  riga 3: numero di gara non valido \xC2\xABx\xC2\xBB",
          "  riga 4: pettorale non valido \xC2\xAB"
          "9a\xC2\xBB"}},
        {"no plan", nullptr, 1, {"programma.csv: non c'\xC3\xA8, nessuna gara.\n"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder folder;
        folder.write("iscritti.csv", "Pettorale;Cognome;Nome\r\n1;Villa;Marco\r\n2;Conti;Luca\r\n");
        if (row.plan != nullptr) {
            folder.write("programma.csv", row.plan);
        }
        const Said listed =
            said([&](std::FILE* out, std::FILE*) { return reportPlan(folder.path(), out); });
        EXPECT_EQ(listed.status, row.status);
        std::size_t at = 0;
        for (const std::string& line : row.lines) {
            const std::size_t found = listed.out.find(line, at);
            ASSERT_NE(found, std::string::npos) << line << " in\n" << listed.out;
            // The next search starts after this match, so the lines must come in the order given
            // and one piece of output can't satisfy two of them.
            at = found + line.size();
        }
    }
}

TEST(PlanActions, TheSeedFromTheClockIsShort) {
    for (const platform::LocalTime& t :
         {platform::LocalTime{2003, 3, 14, 0, 0, 0, 0},
          platform::LocalTime{2003, 12, 31, 23, 59, 59, 999}, morning}) {
        // Midnight with all zeros and the last millisecond of the year try the ends of the clock.
        // The seed is never 0 and has at most six digits, short enough to retype after --seme.
        const std::uint64_t seed = seedFromClock(t);
        EXPECT_GE(seed, 1u);
        EXPECT_LE(seed, 999999u);
    }
    // One millisecond's difference is enough for another seed.
    EXPECT_NE(seedFromClock(morning), seedFromClock({2003, 3, 14, 9, 30, 0, 1}));
}

}  // namespace
}  // namespace zanto
