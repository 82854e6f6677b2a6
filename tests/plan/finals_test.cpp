/*
 * Builds small days of races with arrival times and checks the next round drawn from them: who
 * advances, in which lane, under which title and race number. A helper turns lists of bibs and
 * times into a plan plus results keyed by race number, and the draw is made from those two, a
 * category and the options. Drawn races are compared as strings of lanes and bibs. The last test
 * covers the cases where a reason is returned in place of races.
 */
#include "plan/finals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zanto {
namespace {

struct Finish {
    int bib;
    std::int64_t hundredths;  // 0: planned but never stopped
};
// The heats of one category, each its runners in their order of arrival (lanes 1, 2, ...).
using Heats = std::vector<std::vector<Finish>>;

// The two parts are joined by race number. A race in which nobody was stopped has no entry in the
// results, which is how a heat not yet run looks.
struct Day {
    DayPlan plan;
    std::map<int, std::vector<PlannedFinish>> results;
};

// Races are numbered upwards from the given number, so semifinals can be made to follow heats. A
// runner with time 0 gets a lane but no finish: bib 34 below is planned in lane 4, while the
// arrivals of that heat end at 3.
Day dayOf(const Heats& heats, Round round = Round::heat, int firstNumber = 1) {
    Day day;
    int number = firstNumber;
    for (const auto& heat : heats) {
        PlannedRace race{number, round, "H" + std::to_string(number), "CADETTI", {}};
        int lane = 1;
        int stop = 0;
        for (const Finish& finish : heat) {
            race.runners.push_back({lane++, finish.bib});
            if (finish.hundredths > 0) {
                day.results[number].push_back({finish.bib, finish.hundredths, ++stop});
            }
        }
        day.plan.add(race);
        ++number;
    }
    return day;
}

// "lane:bib" of each race drawn, and the notes' count.
std::vector<std::string> racesOf(const FinalDraw& draw) {
    std::vector<std::string> out;
    for (const PlannedRace& race : draw.races) {
        std::string text = std::string(roundName(race.round)) + " " + race.title + ":";
        for (const PlannedRunner& runner : race.runners) {
            text += " " + std::to_string(runner.lane) + ":" + std::to_string(runner.bib);
        }
        out.push_back(text);
    }
    return out;
}

// By time the order is 21, 11, 22, 12, 31, 23, 24, 32, 33, 13, 14, with 34 left without one. The
// expected lanes below follow from this order.
const Heats threeHeats = {
    {{11, 800}, {12, 810}, {13, 850}, {14, 900}},
    {{21, 790}, {22, 805}, {23, 820}, {24, 830}},
    {{31, 815}, {32, 840}, {33, 845}, {34, 0}},
};

// The next round is named as the teacher named the races it is drawn from.
TEST(Finals, TheNextRoundKeepsWhatTheHeatsTitlesShare) {
    // Heat numbers 1 and 12 share their first digit, so the common part must not end as "BATT. 1".
    // Where the titles share no beginning, or nothing but the heat's own wording, the category
    // gives the name.
    struct Row {
        std::vector<std::string> titles;
        const char* title;
    } rows[] = {
        {{"60 M CADETTI BATT. 1", "60 M CADETTI BATT. 2"}, "60 M CADETTI FINALE"},
        {{"CADETTI BATT. 1", "CADETTI BATT. 12"}, "CADETTI FINALE"},
        {{"60 M CADETTI BATT. 1", "80 M CADETTI BATT. 2"}, "CADETTI FINALE"},
        {{"Gara dei cadetti", "60 M CADETTI BATT. 2"}, "CADETTI FINALE"},
        {{"BATT. 1", "BATT. 2"}, "CADETTI FINALE"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        Day day = dayOf({{{1, 800}, {2, 900}}, {{3, 810}, {4, 910}}});
        DayPlan plan;
        for (std::size_t i = 0; i < row.titles.size(); ++i) {
            PlannedRace race = day.plan.races()[i];
            race.title = row.titles[i];
            // The race keeps its number under the new title, so the results still belong to it.
            plan.add(race);
        }
        // Eight places, with the number advancing on their place left for the draw to choose.
        const FinalDraw draw = drawFinal(plan, "CADETTI", day.results, {8, std::nullopt});
        ASSERT_EQ(draw.races.size(), 1u) << draw.failure;
        EXPECT_EQ(draw.races[0].title, row.title);
    }
}

// With 8 places and 3 heats, two of each go through, as three of each would need 9. Those six are
// seeded by time, 21, 11, 22, 12, 31, 32, then the fastest others, 23 and 24. Lanes are filled
// from the middle outwards, 4, 5, 3, 6, 2, 7, 1, 8, so 23 gets lane 1 although its 8.20 beats the
// 8.40 of 32 in lane 7.
TEST(Finals, TheFirstOfEachRaceThenTheFastestOfTheOthers) {
    struct Row {
        const char* what;
        Heats heats;
        FinalOptions options;
        std::vector<std::string> races;
        int firstOfEach;
        std::size_t notes;
        const char* oneNote = nullptr;  // a text some note holds
    } rows[] = {
        {"8 places from 3 heats: the first 2 of each, then the 2 fastest (23 8.20, 24 8.30)",
         threeHeats,
         {8, std::nullopt},
         {"Finale CADETTI FINALE: 1:23 2:31 3:22 4:21 5:11 6:12 7:32 8:24"},
         2,
         1},
        {"10 places, the first 3 of each and the fastest of the others: 24 (8.30), lanes of ten",
         threeHeats,
         {10, 3},
         {"Finale CADETTI FINALE: 1:13 2:32 3:31 4:22 5:21 6:11 7:12 8:23 9:33 10:24"},
         3,
         1},
        {"by time only",
         threeHeats,
         {6, 0},
         {"Finale CADETTI FINALE: 1:31 2:22 3:21 4:11 5:12 6:23"},
         0,
         1},
        {"a runner never stopped is never advanced, even with places to spare",
         {{{1, 800}, {2, 0}, {3, 0}}},
         {8, 0},
         {"Finale CADETTI FINALE: 4:1"},
         0,
         1,
         ": senza tempo, non qualificati i pettorali 2, 3"},
        {"a tie at the last place across heats: both in while a lane is free (8 lanes, 3 places)",
         {{{1, 800}, {2, 900}, {5, 950}, {6, 990}, {7, 991}, {8, 992}, {9, 993}, {10, 994}},
          {{3, 810}, {4, 900}}},
         {3, 0},
         {"Finale CADETTI FINALE: 3:2 4:1 5:3 6:4"},
         0,
         1},
        {"a tie at the last place with no lane free: neither goes in, the teacher is told",
         {{{1, 800}, {2, 900}, {5, 850}}, {{3, 810}, {4, 900}}},
         {4, 0},
         {"Finale CADETTI FINALE: 1:5 2:1 3:3"},
         0,
         1},
        {"a bib of no runner of the category in a heat's results takes no place",
         {{{1, 800}, {2, 900}}},
         {2, 1},
         {"Finale CADETTI FINALE: 1:1 2:2"},
         1,
         0},
        {"equal hundredths in one heat are parted by their order of arrival",
         {{{1, 800}, {2, 900}, {3, 900}}, {{4, 810}}},
         {3, 0},
         {"Finale CADETTI FINALE: 1:2 2:1 3:4"},
         0,
         0},
        {"more heats than places: semifinals, a place per heat and the fastest, dealt forth "
         "and back",
         {{{1, 800}, {2, 900}}, {{3, 810}, {4, 910}}, {{5, 820}, {6, 920}}},
         {2, std::nullopt},
         {"Semifinale CADETTI SEMIFINALE 1: 1:1 2:2", "Semifinale CADETTI SEMIFINALE 2: 1:3 2:5"},
         1,
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Day day = dayOf(row.heats);
        // Bib 99 typed after a stop of the first heat, ahead of everyone: a runner of no race.
        day.results[1].insert(day.results[1].begin(), {99, 700, 0});
        // The category is given in small letters, yet the drawn races must carry it as the plan
        // spells it. In the semifinal row the seeds 1, 3, 5, 2 go to semifinals 1, 2, 2, 1, which
        // pairs 1 with 2 and 3 with 5.
        const FinalDraw draw = drawFinal(day.plan, "cadetti", day.results, row.options);
        EXPECT_EQ(draw.failure, "");
        EXPECT_EQ(racesOf(draw), row.races);
        EXPECT_EQ(draw.firstOfEach, row.firstOfEach);
        EXPECT_EQ(draw.notes.size(), row.notes);
        if (row.oneNote != nullptr) {
            EXPECT_TRUE(
                std::any_of(draw.notes.begin(), draw.notes.end(), [&](const std::string& note) {
                    return note.find(row.oneNote) != std::string::npos;
                }));
        }
        for (const PlannedRace& race : draw.races) {
            // New numbers lie beyond the planned ones, so adding the drawn races to the plan
            // replaces none.
            EXPECT_GT(race.number, day.plan.races().back().number);
            EXPECT_EQ(race.category, "CADETTI");
        }
    }
}

TEST(Finals, TheFinalOfSemifinalsComesFromThem) {
    Day day = dayOf({{{1, 800}, {2, 900}}, {{3, 810}, {4, 910}}, {{5, 820}, {6, 920}}});
    const Day semis = dayOf({{{1, 790}, {4, 800}}, {{5, 795}, {3, 805}}}, Round::semifinal, 4);
    for (const PlannedRace& race : semis.plan.races()) {
        day.plan.add(race);
    }
    // Inserting into a map leaves existing keys alone; the semifinals are races 4 and 5, so
    // nothing collides with heats 1 to 3.
    day.results.insert(semis.results.begin(), semis.results.end());
    // The heats are still in the plan with their results but must not count: by heat times 3
    // (8.10) would go in before 4 (9.10).
    const FinalDraw draw = drawFinal(day.plan, "CADETTI", day.results, {3, 1});
    EXPECT_EQ(draw.failure, "");
    // 1 and 5 on their place, then 4 (8.00) on time before 3 (8.05); three lanes.
    EXPECT_EQ(racesOf(draw), (std::vector<std::string>{"Finale CADETTI FINALE: 1:4 2:1 3:5"}));
    EXPECT_EQ(draw.races.front().number, 6);
}

TEST(Finals, TheRacesOfNoCategoryAreEveryones) {
    DayPlan plan;
    plan.add({1, Round::heat, "BATT. 1", "", {{1, 1}, {2, 2}}});
    // Finishes are listed by arrival, not by lane: bib 2 came in first from lane 2.
    const std::map<int, std::vector<PlannedFinish>> results{{1, {{2, 800, 1}, {1, 810, 2}}}};
    // The word "tutti" selects the races whose category is empty. The title then has neither a
    // shared part nor a category to use and is just "FINALE".
    const FinalDraw draw = drawFinal(plan, "tutti", results, {2, 0});
    EXPECT_EQ(draw.failure, "");
    EXPECT_EQ(racesOf(draw), (std::vector<std::string>{"Finale FINALE: 1:2 2:1"}));
}

TEST(Finals, SaysWhyNothingCanBeDrawn) {
    struct Row {
        const char* what;
        std::string category;
        bool withFinal;
        bool heatNotRun;
        FinalOptions options;
        // An expected text is split before "ALLIEVI" because a hex escape takes in every hex digit
        // that follows, and A is one.
        std::string failure;
    } rows[] = {
        {"no such category",
         "ALLIEVI",
         false,
         false,
         {},
         "nessuna gara della categoria \xC2\xAB"
         "ALLIEVI\xC2\xBB in programma"},
        {"a heat not yet run", "CADETTI", false, true, {}, "la gara 2 (H2) non ha ancora arrivati"},
        {"the final is already planned",
         "CADETTI",
         true,
         false,
         {},
         "la finale \xC3\xA8 gi\xC3\xA0 in programma: gara 4 (F)"},
        {"more on their place than places",
         "CADETTI",
         false,
         false,
         {4, 2},
         "con i primi 2 di 3 gare i qualificati sono pi\xC3\xB9 dei 4 posti"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Day day = dayOf(threeHeats);
        if (row.withFinal) {
            day.plan.add({4, Round::final, "F", "CADETTI", {{1, 11}}});
        }
        if (row.heatNotRun) {
            // Removes the whole entry of race 2, while the race itself stays planned.
            day.results.erase(2);
        }
        const FinalDraw draw = drawFinal(day.plan, row.category, day.results, row.options);
        // In the last row, two from each of three races make 6, more than the 4 places, so the
        // draw refuses and does not cut anyone.
        EXPECT_EQ(draw.failure, row.failure);
        EXPECT_EQ(draw.notRun, row.heatNotRun ? 2 : 0) << "the race to run, for the caller to say";
        // A refused draw hands back no races at all, not even a partial set.
        EXPECT_TRUE(draw.races.empty());
    }
}

}  // namespace
}  // namespace zanto
