/*
 * Checks how the runners of a start list are split into heats and given lanes. Lists are built as
 * semicolon-separated text, read by StartList::read and passed to drawHeats with seed times in
 * hundredths and two options, the runners per heat and the seed of the draw. The tests then look
 * at the result: the plan's races for sizes, lanes and titles, and the problems for what could not
 * be done as the list asked. lanesBySeed is also checked alone, because the lanes expected of
 * whole draws follow from its order.
 */
#include "plan/heat_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace zanto {
namespace {

// A list of `count` runners of one category, bibs from 1.
std::string listOf(int count, const std::string& category = "CADETTI") {
    std::string out = "Pettorale;Categoria\r\n";
    for (int bib = 1; bib <= count; ++bib) {
        out += std::to_string(bib) + ";" + category + "\r\n";
    }
    return out;
}

// Sizes come back in the plan's race order, so a caller that does not care which heat is the
// bigger one has to sort them.
std::vector<std::size_t> sizesOf(const DayPlan& plan) {
    std::vector<std::size_t> out;
    for (const PlannedRace& race : plan.races()) {
        out.push_back(race.runners.size());
    }
    return out;
}

// Nothing is sorted here: the order is the one the plan stores, which the tests of given lanes
// below expect to be ascending by lane.
std::vector<int> bibsByLane(const PlannedRace& race) {
    std::vector<int> out;
    for (const PlannedRunner& runner : race.runners) {
        out.push_back(runner.bib);
    }
    return out;
}

// The number of heats is the runners divided by the heat size, rounded up, and the sizes differ by
// one at most. 17 runners at 8 need 3 heats, and 17 = 3 * 5 + 2 gives 6, 6, 5 rather than 8, 8, 1.
// A heat size above 10 counts as 10, so 30 runners at 20 make three heats, not two.
TEST(HeatDraw, HeatsAreAsEvenAsTheyCanBe) {
    struct Row {
        int runners;
        int perHeat;
        std::vector<std::size_t> sizes;
    } rows[] = {
        {0, 8, {}},         {1, 8, {1}},
        {8, 8, {8}},        {9, 8, {5, 4}},
        {16, 8, {8, 8}},    {17, 8, {6, 6, 5}},
        {23, 8, {8, 8, 7}}, {10, 10, {10}},
        {11, 10, {6, 5}},   {5, 1, {1, 1, 1, 1, 1}},
        {7, 3, {3, 2, 2}},  {30, 20, {10, 10, 10}},  // at most 10 lanes
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.runners) + " per " + std::to_string(row.perHeat));
        const StartList list = StartList::read(listOf(row.runners));
        // With no seed times everyone's place is drawn; the 7 is just a fixed seed that keeps the
        // run repeatable.
        const DrawnHeats drawn = drawHeats(list, {}, {row.perHeat, 7});
        std::vector<std::size_t> sizes = sizesOf(drawn.plan);
        // Sorting through reverse iterators puts the largest first, so the rows do not pin which
        // of the heats gets the extra runner.
        std::sort(sizes.rbegin(), sizes.rend());
        EXPECT_EQ(sizes, row.sizes);
        EXPECT_TRUE(drawn.problems.empty());
        // Everyone runs once.
        std::set<int> bibs;
        for (const PlannedRace& race : drawn.plan.races()) {
            for (const PlannedRunner& runner : race.runners) {
                // insert reports false for a bib already in the set, which catches a runner placed
                // in two heats; the size check after the loops catches one left out.
                EXPECT_TRUE(bibs.insert(runner.bib).second) << runner.bib;
                EXPECT_GE(runner.lane, 1);
                EXPECT_LE(runner.lane, std::min(row.perHeat, 10));
            }
        }
        EXPECT_EQ(static_cast<int>(bibs.size()), row.runners);
    }
}

// The first lane is the middle one, or the lower of the two middle ones when the count is even: 4
// of 8, 3 of 5. From there the order alternates one step up, one step down, and so on to the
// edges, so 8 lanes give 4 5 3 6 2 7 1 8.
TEST(HeatDraw, LanesBySeedGoFromTheMiddleOutwards) {
    struct Row {
        int lanes;
        std::vector<int> order;
    } rows[] = {
        {1, {1}},
        {2, {1, 2}},
        {3, {2, 3, 1}},
        {4, {2, 3, 1, 4}},
        {5, {3, 4, 2, 5, 1}},
        {6, {3, 4, 2, 5, 1, 6}},
        {8, {4, 5, 3, 6, 2, 7, 1, 8}},
        {10, {5, 6, 4, 7, 3, 8, 2, 9, 1, 10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lanes);
        EXPECT_EQ(lanesBySeed(row.lanes), row.order);
    }
}

TEST(HeatDraw, TheFastestAreDealtOverTheHeatsAndGetTheMiddleLanes) {
    // Twelve runners, 6 lanes: two heats. Times make the seed order 1, 2, ..., 9; three have none.
    const StartList list = StartList::read(listOf(12));
    SeedTimes times;
    for (int bib = 1; bib <= 9; ++bib) {
        // Bib 1 gets 710, or 7.10 seconds, and bib 9 gets 790: a lower time is a better seed.
        times[bib] = 700 + bib * 10;
    }
    const DrawnHeats drawn = drawHeats(list, times, {6, 42});
    // Must stop the test on failure, as both races are taken by index right below.
    ASSERT_EQ(drawn.plan.races().size(), 2u);
    const PlannedRace& first = drawn.plan.races()[0];
    const PlannedRace& second = drawn.plan.races()[1];
    // Forth and back: 1 4 5 8 9 in the first heat, 2 3 6 7 in the second, then the drawn three.
    const auto has = [](const PlannedRace& race, int bib) { return race.withBib(bib) != nullptr; };
    for (const int bib : {1, 4, 5, 8, 9}) {
        EXPECT_TRUE(has(first, bib)) << bib;
    }
    for (const int bib : {2, 3, 6, 7}) {
        EXPECT_TRUE(has(second, bib)) << bib;
    }
    // Five and four seeded runners leave room for one and two of the three without a time, so both
    // heats fill up to 6.
    EXPECT_EQ(first.runners.size(), 6u);
    EXPECT_EQ(second.runners.size(), 6u);
    // Lanes by seed: 3 4 2 5 1 6.
    EXPECT_EQ(first.withBib(1)->lane, 3);
    EXPECT_EQ(first.withBib(4)->lane, 4);
    EXPECT_EQ(first.withBib(5)->lane, 2);
    EXPECT_EQ(first.withBib(8)->lane, 5);
    EXPECT_EQ(first.withBib(9)->lane, 1);
    EXPECT_EQ(second.withBib(2)->lane, 3);
    EXPECT_EQ(second.withBib(3)->lane, 4);
    EXPECT_EQ(first.title, "CADETTI BATT. 1");
    EXPECT_EQ(second.title, "CADETTI BATT. 2");
    EXPECT_EQ(first.category, "CADETTI");
}

TEST(HeatDraw, TheSameSeedGivesTheSameDrawAndAnotherSeedAnother) {
    const StartList list = StartList::read(listOf(40));
    // Returns the whole draw, heat by heat, so that two draws are equal only if heats, their order
    // and the runners' order within them all agree.
    const auto draw = [&](std::uint64_t seed) {
        std::vector<std::vector<int>> out;
        const DrawnHeats drawn = drawHeats(list, {}, {8, seed});
        for (const PlannedRace& race : drawn.plan.races()) {
            out.push_back(bibsByLane(race));
        }
        return out;
    };
    EXPECT_EQ(draw(12345), draw(12345));
    EXPECT_NE(draw(12345), draw(12346));
    // Pinned, so that the same seed gives the same heats on every platform and in every build.
    EXPECT_EQ(draw(1).front(), (std::vector<int>{38, 18, 30, 23, 14, 4, 27, 9}));
}

// The category wins over the sex when the list has both columns, as in the first row. The race
// keeps the category as the list spells it, while the title has it in capitals: "cadetti" gives
// "CADETTI BATT. 1". A group by sex has the bare letter as its category and the word in its title,
// and a group of everyone has an empty category.
TEST(HeatDraw, GroupsByCategoryElseSexElseEveryone) {
    struct Row {
        const char* what;
        std::string list;
        std::vector<std::string> races;  // category|title|size
    } rows[] = {
        {"categories in the list's order",
         "Pettorale;Sesso;Categoria\r\n1;F;CADETTE\r\n2;M;cadetti\r\n3;F;CADETTE\r\n",
         {"CADETTE|CADETTE BATT. 1|2", "cadetti|CADETTI BATT. 1|1"}},
        {"sexes where there are no categories",
         "Pettorale;Sesso\r\n1;M\r\n2;F\r\n3;M\r\n",
         {"M|MASCHI BATT. 1|2", "F|FEMMINE BATT. 1|1"}},
        {"everyone where there is neither", "Pettorale\r\n1\r\n2\r\n", {"|BATT. 1|2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const DrawnHeats drawn = drawHeats(StartList::read(row.list), {}, {});
        std::vector<std::string> races;
        for (const PlannedRace& race : drawn.plan.races()) {
            races.push_back(race.category + "|" + race.title + "|" +
                            std::to_string(race.runners.size()));
        }
        EXPECT_EQ(races, row.races);
    }
}

// What the list gives comes first, and the draw fills in the rest. In the third row heat 2 has one
// runner against two, so bib 4 goes there and takes lane 4, the first of the middle-outwards order
// for 8 lanes. In the last row both bibs ask for lane 4: bib 1 keeps it, bib 2 gets 5, the next in
// that order, and one problem is reported.
TEST(HeatDraw, HeatsAndLanesTheListGivesAreKept) {
    struct Row {
        const char* what;
        std::string list;
        std::vector<std::string> heats;  // lane:bib ... per heat
        std::size_t problems;
    } rows[] = {
        {"heats and lanes given",
         "Pettorale;Batteria;Corsia\r\n1;2;1\r\n2;1;3\r\n3;2;2\r\n4;1;1\r\n",
         {"1:4 3:2", "1:1 2:3"},
         0},
        {"heats given, lanes by seed: the fastest (3, then 1) in the middle of 8",
         "Pettorale;Batteria\r\n1;1\r\n2;1\r\n3;1\r\n",
         {"3:2 4:3 5:1"},
         0},
        {"a runner without a heat goes to the smallest one",
         "Pettorale;Batteria;Corsia\r\n1;1;1\r\n2;1;2\r\n3;2;1\r\n4;;\r\n",
         {"1:1 2:2", "1:3 4:4"},
         0},
        {"heats named by letters and numbers, in their order: 2 before 10, numbers first",
         "Pettorale;Batteria\r\n1;B\r\n2;10\r\n3;2\r\n4;A\r\n",
         {"4:3", "4:2", "4:4", "4:1"},
         0},
        {"a lane given twice: the second runner gets a free one",
         "Pettorale;Batteria;Corsia\r\n1;1;4\r\n2;1;4\r\n",
         {"4:1 5:2"},
         1},
    };
    // Fastest first this is 3, 1, 2, 4. In the second row bibs 3, 1 and 2 therefore take lanes 4,
    // 5 and 3, which reads "3:2 4:3 5:1" once ordered by lane.
    SeedTimes times{{1, 800}, {2, 900}, {3, 700}, {4, 1000}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const DrawnHeats drawn = drawHeats(StartList::read(row.list), times, {8, 3});
        std::vector<std::string> heats;
        for (const PlannedRace& race : drawn.plan.races()) {
            std::string text;
            for (const PlannedRunner& runner : race.runners) {
                // Runners are written in stored order, so the expected texts also pin that a race
                // holds its runners by ascending lane.
                text += (text.empty() ? "" : " ") + std::to_string(runner.lane) + ":" +
                        std::to_string(runner.bib);
            }
            heats.push_back(text);
        }
        EXPECT_EQ(heats, row.heats);
        EXPECT_EQ(drawn.problems.size(), row.problems);
    }
}

// The 8 runners per heat asked for do not split or shorten a heat the list gives; the limit of 10
// lanes does. Of 12 runners 10 get a lane, and the two left out make one problem apiece.
TEST(HeatDraw, AGivenHeatOfMoreThanTenLeavesTheRestOutAndSaysSo) {
    std::string list = "Pettorale;Batteria\r\n";
    for (int bib = 1; bib <= 12; ++bib) {
        list += std::to_string(bib) + ";1\r\n";
    }
    const DrawnHeats drawn = drawHeats(StartList::read(list), {}, {8, 3});
    ASSERT_EQ(drawn.plan.races().size(), 1u);
    EXPECT_EQ(drawn.plan.races()[0].runners.size(), 10u);
    EXPECT_EQ(drawn.problems.size(), 2u);
}

}  // namespace
}  // namespace zanto
