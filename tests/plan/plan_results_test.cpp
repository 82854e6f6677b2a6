/*
 * Checks how the races run on a day are matched to the races planned for it, and what follows from
 * the match. dayFrom turns archive text into a RaceDay, and the plan and start list are read from
 * text as well. plannedRaceOf gives the match itself, while plannedResults and raceRolesOf give
 * the finishers per planned race and the part each run race plays in the rankings.
 */
#include "plan/plan_results.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zanto {
namespace {

// The reader hands its rows to the sink, which passes them on to the collector. finish gets the
// same sink after the last text, so a row completed only there is still collected. The archive
// writes the day as 14-03-2003, the collector's key is 2003-03-14.
RaceDay dayFrom(const std::string& archive) {
    RaceDayCollector collector({"2003-03-14"});
    RaceResultsReader reader;
    const RaceResultsReader::RowSink sink = [&](const FinisherRow& row) { collector.add(row); };
    reader.feed(archive, sink);
    reader.finish(sink);
    return collector.days()["2003-03-14"];
}

// The result has one planned race number per race run, in running order, and 0 for no match. A
// title decides even against the runners: bib 5 is not in the planned final, yet that run is
// matched to 3. In the second row bibs 4, 5, 1 share two runners with race 2 and two with race 3,
// and 2 is expected; bibs 1, 4, 2 are all in race 3.
TEST(PlanResults, EachRaceOfTheDayIsMatchedToItsPlannedRace) {
    // Further lines of a race leave round, title and category blank and add just a lane and a bib.
    // Race 4 has no runners at all.
    const DayPlan plan = DayPlan::read(
        "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n"
        "1;Batteria;CADETTI BATT. 1;CADETTI;1;1\r\n1;;;;2;2\r\n1;;;;3;3\r\n"
        "2;Batteria;CADETTI BATT. 2;CADETTI;1;4\r\n2;;;;2;5\r\n2;;;;3;6\r\n"
        "3;Finale;CADETTI FINALE;CADETTI;1;1\r\n3;;;;2;4\r\n3;;;;3;2\r\n"
        "4;Batteria;SENZA NESSUNO;CADETTE;;\r\n");
    const StartList list = StartList::read("Pettorale\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    const std::string start = "START>14-03-2003 10:00:00\r\n";
    struct Row {
        const char* what;
        std::string archive;
        std::vector<int> planned;
    } rows[] = {
        {"by the title V wrote, in any case and blanks",
         start + "cadetti batt. 2 \r\nSTOP  1]     8.00 1\r\n" + start +
             "CADETTI FINALE\r\nSTOP  1]     8.00 5\r\n",
         {2, 3}},
        {"without a title by the planned race most finishers run in",
         start + "STOP  1]     8.00 4\r\nSTOP  2]     8.10 5\r\nSTOP  3]     8.20 1\r\n" + start +
             "STOP  1]     8.00 1\r\nSTOP  2]     8.10 4\r\nSTOP  3]     8.20 2\r\n",
         {2, 3}},
        {"a title typed by hand that is none of the plan's, and unknown runners only",
         start + "CORSA DEI GENITORI\r\nSTOP  1]     8.00 2\r\nSTOP  2]     8.00 3\r\n" + start +
             "STOP  1]     9.00 77\r\nSTOP  2]     9.00 GIALLI\r\n",
         {1, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(plannedRaceOf(plan, dayFrom(row.archive), list), row.planned);
    }
}

TEST(PlanResults, TheLatestRunOfARaceAndTheRolesForTheRankings) {
    const DayPlan plan = DayPlan::read(
        "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n1;Batteria;B1;CADETTI;1;1\r\n"
        "1;;;;2;2\r\n2;Finale;F;CADETTI;1;1\r\n2;;;;2;2\r\n");
    const StartList list = StartList::read("Pettorale\r\n1\r\n2\r\n");
    const std::string start = "START>14-03-2003 10:00:00\r\n";
    // The heat run twice (a false start after a finisher): the second run counts.
    const RaceDay day = dayFrom(start + "B1\r\nSTOP  1]     8.00 2\r\n" + start +
                                "B1\r\nSTOP  1]     8.10 1\r\nSTOP  2]     8.20 2\r\nSTOP  3]"
                                "     9.00 99\r\n" +
                                start + "F\r\nSTOP  1]     7.90 2\r\n");
    const auto results = plannedResults(plan, day, list);
    // Results are keyed by planned race number; at would throw on a missing key, so the count is
    // checked first.
    ASSERT_EQ(results.count(1), 1u);
    ASSERT_EQ(results.at(1).size(), 2u) << "bib 99 is not in the list";
    // The first run had bib 2 in front with 800, so bib 1 with 810 shows that the second run
    // replaced it and was not merged with it.
    EXPECT_EQ(results.at(1)[0].bib, 1);
    EXPECT_EQ(results.at(1)[0].hundredths, 810);
    EXPECT_EQ(results.at(1)[1].stop, 2);
    EXPECT_EQ(results.at(2).size(), 1u);
    const RaceRoles roles = raceRolesOf(plan, day, list);
    // Roles are per race run, not per planned race: both runs of the heat have one, then the
    // final.
    ASSERT_EQ(roles.size(), 3u);
    EXPECT_FALSE(roles[0]->final);
    EXPECT_EQ(roles[1]->group, "CADETTI");
    EXPECT_TRUE(roles[2]->final);

    // A list that spells the category otherwise: the group is the list's, or its runners would
    // be of another category than their own race's.
    const StartList spelt = StartList::read("Pettorale;Categoria\r\n1;Cadetti\r\n2;Cadetti\r\n");
    EXPECT_EQ(raceRolesOf(plan, day, spelt)[1]->group, "Cadetti");
}

}  // namespace
}  // namespace zanto
