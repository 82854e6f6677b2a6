#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/race_day_window_layout.h"
#include "fake_timer.h"
#include "text_search.h"

namespace zanto::testing {
namespace {

// Three heats of one category; the third runs in lanes 7 to 9, so that the final has nine.
const char* const planCsv =
    "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n"
    "1;Batteria;60 M CADETTI BATT. 1;Cadetti;3;11\r\n1;;;;4;12\r\n1;;;;5;13\r\n"
    "2;Batteria;60 M CADETTI BATT. 2;Cadetti;3;21\r\n2;;;;4;22\r\n2;;;;5;23\r\n"
    "3;Batteria;60 M CADETTI BATT. 3;Cadetti;7;31\r\n3;;;;8;32\r\n3;;;;9;33\r\n";

const char* const listCsv =
    "Pettorale;Cognome;Nome;Classe;Categoria\r\n"
    "11;Rossi;Anna;2A;Cadetti\r\n12;Bianchi;Ada;2B;Cadetti\r\n13;Verdi;Sara;2A;Cadetti\r\n"
    "21;Villa;Elia;3A;Cadetti\r\n22;Riva;Pia;3B;Cadetti\r\n23;Cattaneo;Ugo;3C;Cadetti\r\n"
    "31;Galli;Marta;1A;Cadetti\r\n32;Conti;Irene;1B;Cadetti\r\n33;Fontana;Lia;1C;Cadetti\r\n";

// A heat as V, the stops and the typed bibs leave it in zanto.dat: (bib, time) in order.
std::string savedHeat(int number, const std::vector<std::pair<int, const char*>>& finishers) {
    std::string text = "START>14-03-2003 09:0" + std::to_string(number) +
                       ":00\r\n60 M CADETTI BATT. " + std::to_string(number) + "\r\n";
    int stop = 0;
    for (const auto& [bib, time] : finishers) {
        text += "STOP  " + std::to_string(++stop) + "]     " + time + " " + std::to_string(bib) +
                "\r\n";
    }
    return text;
}

// The bibs of the plan's race `number` in programma.csv, in its rows' order.
std::vector<int> bibsOfRace(const std::string& plan, int number) {
    std::vector<int> bibs;
    const std::string head = std::to_string(number) + ";";
    for (std::size_t at = plan.find("\r\n"); at != std::string::npos;
         at = plan.find("\r\n", at + 2)) {
        if (plan.compare(at + 2, head.size(), head) != 0) {
            continue;
        }
        // Gara;Turno;Titolo;Categoria;Corsia;Pettorale;...
        std::size_t field = at + 2;
        for (int i = 0; i < 5; ++i) {
            field = plan.find(';', field) + 1;
        }
        bibs.push_back(std::stoi(plan.substr(field)));
    }
    return bibs;
}

// The timer with the plan, the list and `archive` in its folder.
struct FinalDay {
    void startWith(const std::string& archive, const std::string& morePlan = {}) {
        timer.folder.write("programma.csv", planCsv + morePlan);
        timer.folder.write("iscritti.csv", listCsv);
        if (!archive.empty()) {
            timer.folder.write("zanto.dat", archive);
        }
        ASSERT_TRUE(timer.startUp());
        ASSERT_NE(timer.app.raceDay(), nullptr);
    }
    // V, a stop at each of `stopsMs` after it, and the order typed in the window's entry, after
    // a click on "per corsia" with `toggle`.
    std::int64_t runHeat(std::int64_t ms, const std::vector<int>& stopsMs, const std::string& order,
                         bool toggle = false) {
        timer.key(ms, 'v');
        for (int after : stopsMs) {
            timer.key(ms + after, ' ');
        }
        ms += stopsMs.back() + 200;
        if (toggle) {
            timer.click(ms - 100, dayControl::byLaneToggle);
        }
        timer.click(ms, dayControl::orderEntry);
        ms = timer.type(ms + 100, order);
        timer.key(ms, '\x1b');
        return ms + 200;
    }
    platform::fake::FakeWindow& dayWindow() { return timer.raceDayFakeWindow(); }
    std::string problemsShown() { return dayWindow().text(dayControl::problems); }

    FakeTimer timer;
};

class RaceDayFinal : public ::testing::Test, protected FinalDay {};

// Heat 1 saved earlier in the day, heats 2 and 3 run now on the virtual clock with their orders
// typed in the window: the final is drawn from all three, though two are only in the log.
TEST_F(RaceDayFinal, TheFinalFromTheWindowTakesTheArchiveAndTheLogUnderWay) {
    startWith(savedHeat(1, {{11, "8.00"}, {12, "8.10"}, {13, "8.30"}}) + "\r\n");
    timer.click(100, dayControl::nextButton);
    timer.key(200, '\x1b');
    std::int64_t ms = runHeat(1000, {8050, 8150, 8400}, "21 22 23 ");
    // Heat 3 by lane.
    ms = runHeat(ms + 1000, {8020, 8120, 8450}, "7 8 9 ", true);
    ASSERT_TRUE(timer.runUntil(ms));
    ASSERT_EQ(dayWindow().text(dayControl::raceTitle), "Gara 3 - Batteria: 60 M CADETTI BATT. 3");
    EXPECT_EQ(problemsShown(), "");

    timer.click(ms, dayControl::finalButton);
    ASSERT_TRUE(timer.runUntil(ms + 100));
    const std::string plan = timer.folder.read("programma.csv");
    // The first two of each heat, then the fastest thirds: 13 (8.30, saved) and 23 (8.40).
    std::vector<int> finalists = bibsOfRace(plan, 4);
    std::sort(finalists.begin(), finalists.end());
    EXPECT_EQ(finalists, (std::vector<int>{11, 12, 13, 21, 22, 23, 31, 32})) << plan;
    EXPECT_TRUE(countOf(plan, "4;Finale;60 M CADETTI FINALE;") > 0) << plan;
    EXPECT_EQ(problemsShown(), "In programma: Gara 4 - Finale: 60 M CADETTI FINALE (8 corridori).");
    EXPECT_EQ(dayWindow().text(dayControl::nextTitle),
              "Dopo: Gara 4 - Finale: 60 M CADETTI FINALE");
    EXPECT_EQ(dayWindow().itemCount(dayControl::nextRunners), 8);
    EXPECT_TRUE(countOf(timer.folder.read("batterie-2003-03-14.html"), "60 M CADETTI FINALE") > 0);
    EXPECT_EQ(timer.archive(), savedHeat(1, {{11, "8.00"}, {12, "8.10"}, {13, "8.30"}}) + "\r\n")
        << "nothing is saved before the end";

    // Asked again, it is there already: nothing changes.
    timer.click(ms + 200, dayControl::finalButton);
    ASSERT_TRUE(timer.runUntil(ms + 300));
    EXPECT_EQ(problemsShown(),
              "Finale Cadetti non fatta: la finale \xE8 gi\xE0 in programma: gara 4 (60 M CADETTI "
              "FINALE).");
    EXPECT_EQ(timer.folder.read("programma.csv"), plan);

    // V moves to the final and writes its title; the slowest qualifier wins it.
    timer.key(ms + 400, '\x1b');
    ms = runHeat(ms + 1000, {8000, 8100, 8200, 8300, 8400, 8500, 8600, 8700},
                 "23 31 11 12 13 21 22 32 ", true);
    ASSERT_TRUE(timer.runUntil(ms));
    EXPECT_EQ(problemsShown(), "") << "a race started: what the final said is gone";
    EXPECT_TRUE(countOf(timer.logText(), "\r\n60 M CADETTI FINALE\r\nSTOP  1]     8.00 23\r\n") > 0)
        << timer.logText();
    timer.key(ms, 'f');
    ASSERT_TRUE(timer.runToEnd());
    const std::string podium = timer.folder.read("premiazioni-2003-03-14.html");
    const auto first = podium.find("<p class=\"name\">Ugo Cattaneo</p>");
    const auto second = podium.find("<p class=\"name\">Marta Galli</p>");
    const auto third = podium.find("<p class=\"name\">Anna Rossi</p>");
    ASSERT_NE(third, std::string::npos) << podium;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
}

// The button pressed while lanes run, at the very millisecond of a stop and between stops:
// nothing is drawn from a race under way, every stop keeps the time of its own input, and the
// log keeps every line.
TEST_F(RaceDayFinal, TheButtonWhileLanesRunMovesNoTime) {
    startWith("");
    timer.key(1000, 'v');
    timer.key(9000, ' ');
    timer.click(9000, dayControl::finalButton);
    timer.click(9100, dayControl::finalButton);
    timer.key(9250, 's', true);  // Alt+S from the race-day window, which has the keys now
    ASSERT_TRUE(timer.runUntil(10000));
    EXPECT_TRUE(countOf(timer.logText(), "STOP  1]     8.00\r\nSTOP  2]     8.25    +0.25 \r\n") >
                0)
        << timer.logText();
    EXPECT_EQ(problemsShown(),
              "Crea finale: la gara 1 \xE8 in corso (1 stop per 3 corridori): la finale si fa a "
              "gara finita.");
}

// What keeps the final from being drawn, or what the teacher must know of it, said in the
// window's problems; the heats are in zanto.dat.
TEST(RaceDayFinalTable, WhatTheFinalButtonSays) {
    struct Row {
        const char* what;
        std::string archive;
        std::string said;
        std::size_t finalists;  // 0: no final in programma.csv
        std::string morePlan;   // rows after the three heats
    } rows[] = {
        {"heat 3 not run",
         savedHeat(1, {{11, "8.00"}, {12, "8.10"}}) + savedHeat(2, {{21, "8.05"}, {22, "8.15"}}),
         "Finale Cadetti non fatta: la gara 3 (60 M CADETTI BATT. 3) non ha ancora arrivati.", 0},
        {"a tie at the last place across heats, a lane free for both",
         savedHeat(1, {{11, "8.00"}, {12, "8.10"}, {13, "8.30"}}) +
             savedHeat(2, {{21, "8.05"}, {22, "8.15"}, {23, "8.40"}}) +
             savedHeat(3, {{31, "8.02"}, {32, "8.12"}, {33, "8.40"}}),
         "In programma: Gara 4 - Finale: 60 M CADETTI FINALE (9 corridori).\r\n"
         "Attenzione: parit\xE0 all'ultimo posto a 8.40: pettorali 23 (gara 2), 33 (gara 3): "
         "tutti in finale, le corsie bastano.",
         9},
        {"nobody with a time",
         savedHeat(1, {{11, "0.00"}}) + savedHeat(2, {{21, "0.00"}}) + savedHeat(3, {{31, "0.00"}}),
         "Finale Cadetti non fatta: nessun arrivato con un tempo: nessuno va in finale.", 0},
        {"a row of programma.csv that cannot be read, which a plan written again would lose",
         savedHeat(1, {{11, "8.00"}}) + savedHeat(2, {{21, "8.05"}}) + savedHeat(3, {{31, "8.02"}}),
         // Said from the start, as the window opens with the plan.
         "programma.csv: 1 riga non si legge (riga 11: corsia non valida \xABtre\xBB (da 1 a "
         "10): pettorale 11 senza corsia), le altre sono lette; zanto --programma la elenca.\r\n"
         "Crea finale: 1 riga di programma.csv non letta (zanto --programma la elenca): "
         "correggerla, poi di nuovo.",
         0, "9;Batteria;60 M CADETTI BATT. 9;Cadetti;tre;11\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FinalDay fixture;
        fixture.startWith(row.archive + "\r\n", row.morePlan);
        fixture.timer.click(100, dayControl::finalButton);
        ASSERT_TRUE(fixture.timer.runUntil(200));
        EXPECT_EQ(fixture.problemsShown(), row.said);
        const std::string plan = fixture.timer.folder.read("programma.csv");
        EXPECT_EQ(bibsOfRace(plan, 4).size(), row.finalists) << plan;
        EXPECT_EQ(fixture.timer.fake.boxes().shown().size(), 0u) << "never a box";
    }
}

}  // namespace
}  // namespace zanto::testing
