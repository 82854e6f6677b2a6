/*
 * Applies typed finish orders to a fixed race log: an accepted bib or lane is written as a bib on
 * one of the race's stop lines or waits for a stop, and a wrong one gives a problem text. The
 * fixture holds the plan and the start list, and its helper runs one order on a log. Tests that
 * retype an order join the lines of one outcome back into a log and pass its written record to the
 * next call. By that record the entry tells the bibs it wrote from what the operator typed.
 */
#include "app/finish_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zanto {
namespace {

// Race 1 has nobody in lane 4 and bib 15 in lane 5, so a lane order can meet an empty lane, and a
// lane number can't pass for the last digit of a count. Race 2 supplies bibs that are in the plan
// but wrong for race 1.
const char* const planCsv =
    "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n"
    "1;Batteria;60 M CADETTI BATT. 1;Cadetti;1;11\r\n"
    "1;Batteria;60 M CADETTI BATT. 1;Cadetti;2;12\r\n"
    "1;Batteria;60 M CADETTI BATT. 1;Cadetti;3;13\r\n"
    "1;Batteria;60 M CADETTI BATT. 1;Cadetti;5;15\r\n"
    "2;Batteria;60 M CADETTI BATT. 2;Cadetti;1;21\r\n"
    "2;Batteria;60 M CADETTI BATT. 2;Cadetti;2;22\r\n";

// Bib 99 is listed but runs in no planned race, while 77 is in neither table. The two cases have
// different problem texts, so the data must keep them apart.
const char* const listCsv =
    "Pettorale;Cognome;Nome;Classe\r\n"
    "11;Rossi;Anna;2A\r\n12;Bianchi;Luca;2B\r\n13;Verdi;Sara;2A\r\n15;Neri;Ugo;2C\r\n"
    "21;Villa;Elia;3A\r\n22;Riva;Ada;3B\r\n99;Fuori;Gara;3C\r\n";

// Must equal the second START line of raceLog, without its line end, because this text is what
// picks the race out of the log.
const char* const startLine = "START>14-03-2003 10:25:07";

// An earlier race, then the race of the order with three stops.
const std::string raceLog =
    "START>14-03-2003 10:20:00\r\n"
    "STOP  1]     9.00\r\n"
    "START>14-03-2003 10:25:07\r\n"
    "60 M CADETTI BATT. 1\r\n"
    "STOP  1]    12.34\r\n"
    "STOP  2]    13.10    +0.76 \r\n"
    "STOP  3]    15.00    +1.90 \r\n";

class FinishOrder : public ::testing::Test {
  protected:
    OrderOutcome apply(const std::string& log, std::string_view typed, OrderBy by = OrderBy::bib,
                       const std::map<int, WrittenStop>& written = {}) {
        // The race is always number 1 of the plan, the one whose title stands in the log under
        // startLine. With written left empty the order counts as a first one, and a bib already on
        // a stop is taken as the operator's.
        return applyFinishOrder(log, OrderRace{plan.race(1), startLine}, written, typed, by, plan,
                                list);
    }
    // The race's stop lines after an order.
    static std::vector<std::string> stopLines(const OrderOutcome& outcome) {
        return {outcome.lines.begin() + 4, outcome.lines.begin() + 7};
    }

    DayPlan plan = DayPlan::read(planCsv);
    StartList list = StartList::read(listCsv);
};

TEST_F(FinishOrder, WordsCountOnceASeparatorFollows) {
    // A last word with no blank, tab or line end after it may still be half typed: "12 13" gives
    // only 12, since 13 could yet become 130. Several separators in a row make no empty words.
    struct Case {
        const char* typed;
        std::vector<std::string> words;
    } cases[] = {
        {"", {}},
        {"12", {}},
        {"12 ", {"12"}},
        {"12 13", {"12"}},
        {" 12\r\n13\t\t15 ", {"12", "13", "15"}},
        {"12\n", {"12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(finishedWords(c.typed), c.words);
    }
}

TEST_F(FinishOrder, EachBibGoesAtTheEndOfTheNextStopAsIfTyped) {
    const OrderOutcome outcome = apply(raceLog, "13 11 ");
    EXPECT_TRUE(outcome.changed);
    // Stop 1 ends right after its time, so a blank is put before the 13. Stop 2 already ends with
    // a blank, and the 11 follows it directly. Stop 3 gets no bib and keeps its trailing blank.
    EXPECT_EQ(stopLines(outcome),
              (std::vector<std::string>{"STOP  1]    12.34 13", "STOP  2]    13.10    +0.76 11",
                                        "STOP  3]    15.00    +1.90 "}));
    EXPECT_EQ(outcome.lines[1], "STOP  1]     9.00") << "the earlier race is not touched";
    EXPECT_TRUE(outcome.problems.empty());
    EXPECT_EQ(outcome.placed, (std::vector<int>{13, 11}));
}

TEST_F(FinishOrder, LanesStandForTheRunnersOfThePlan) {
    // Lanes 5, 1 and 2 of race 1 are bibs 15, 11 and 12; the log gets the bibs, never the lanes.
    const OrderOutcome outcome = apply(raceLog, "5 1 2 ", OrderBy::lane);
    EXPECT_EQ(stopLines(outcome),
              (std::vector<std::string>{"STOP  1]    12.34 15", "STOP  2]    13.10    +0.76 11",
                                        "STOP  3]    15.00    +1.90 12"}));
    EXPECT_TRUE(outcome.problems.empty());
}

TEST_F(FinishOrder, WrongWordsAreSaidAndTakeNoStop) {
    // The expected texts are in a single-byte character set, where \xE8 is an accented e. The
    // literals are split after \xAB because a hex escape takes in every hex digit that follows,
    // and both 1 and c are hex digits.
    struct Case {
        const char* typed;
        OrderBy by;
        const char* problem;
    } cases[] = {
        {"21 ", OrderBy::bib,
         "Il pettorale 21 non corre in questa gara: corre nella gara 2 (60 M CADETTI BATT. 2)."},
        {"99 ", OrderBy::bib, "Il pettorale 99 non corre in nessuna gara del programma."},
        {"77 ", OrderBy::bib, "Il pettorale 77 non \xE8 nella lista degli iscritti."},
        {"1x ", OrderBy::bib,
         "\xAB"
         "1x\xBB non \xE8 un pettorale."},
        {"4 ", OrderBy::lane, "In corsia 4 non corre nessuno in questa gara."},
        {"c ", OrderBy::lane,
         "\xAB"
         "c\xBB non \xE8 una corsia."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The good word after it (bib 12, in lane 2) takes the first stop.
        const std::string good = c.by == OrderBy::lane ? "2 " : "12 ";
        // With "21 " the order typed is "21 12 ". If the refused 21 used up a stop, bib 12 would
        // land on the second one.
        const OrderOutcome outcome = apply(raceLog, std::string(c.typed) + good, c.by);
        ASSERT_EQ(outcome.problems.size(), 1u);
        EXPECT_EQ(outcome.problems[0], c.problem);
        EXPECT_EQ(outcome.lines[4], "STOP  1]    12.34 12");
    }
}

TEST_F(FinishOrder, ABibGivenTwiceIsSaidOnce) {
    const OrderOutcome outcome = apply(raceLog, "12 13 12 ");
    ASSERT_EQ(outcome.problems.size(), 1u);
    EXPECT_EQ(outcome.problems[0], "Il pettorale 12 \xE8 gi\xE0 stato dato.");
    EXPECT_EQ(outcome.placed, (std::vector<int>{12, 13}));
}

TEST_F(FinishOrder, AStopTypedByHandIsTheOperatorsAndItsBibCountsAsGiven) {
    std::string log = raceLog;
    // The 15 characters replaced are the time, the gap and the trailing blank, so the new text is
    // the same line with a bib typed after it.
    log.replace(log.find("13.10    +0.76 "), 15, "13.10    +0.76 15");
    // No written record is passed, so the 15 on stop 2 is the operator's. Bib 12 takes stop 1, the
    // typed 15 is refused, and 13 passes over the occupied stop to reach stop 3.
    const OrderOutcome outcome = apply(log, "12 15 13 ");
    EXPECT_EQ(stopLines(outcome),
              (std::vector<std::string>{"STOP  1]    12.34 12", "STOP  2]    13.10    +0.76 15",
                                        "STOP  3]    15.00    +1.90 13"}));
    ASSERT_EQ(outcome.problems.size(), 1u);
    EXPECT_EQ(outcome.problems[0], "Il pettorale 15 \xE8 gi\xE0 sullo stop 2.");
}

TEST_F(FinishOrder, MoreRunnersThanStopsWaitForTheirStop) {
    const OrderOutcome outcome = apply(raceLog, "11 12 13 15 ");
    EXPECT_EQ(outcome.waiting, (std::vector<int>{15}));
    ASSERT_EQ(outcome.problems.size(), 1u);
    EXPECT_EQ(outcome.problems[0], "Pi\xF9 arrivati che stop: 15 aspetta uno stop.");

    // The next stop takes it.
    const std::string more = joinLogLines(outcome.lines) + "STOP  4]    16.00    +1.00 \r\n";
    // The whole order is given again, not just the bib that waited. The record from the first call
    // marks 11, 12 and 13 as the entry's own; without it they would be reported as already on
    // their stops.
    const OrderOutcome later = apply(more, "11 12 13 15 ", OrderBy::bib, outcome.written);
    EXPECT_TRUE(later.waiting.empty());
    EXPECT_EQ(logLines(joinLogLines(later.lines))[7], "STOP  4]    16.00    +1.00 15");
}

TEST_F(FinishOrder, BeforeTheStartEveryBibWaits) {
    // An empty start line stands for a race not yet started. The stops in the log then belong to
    // other races and must not take its runners.
    const OrderOutcome outcome = applyFinishOrder(raceLog, OrderRace{plan.race(1), ""}, {},
                                                  "11 12 ", OrderBy::bib, plan, list);
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(outcome.waiting, (std::vector<int>{11, 12}));
}

TEST_F(FinishOrder, ARetypedOrderReplacesWhatTheEntryWrote) {
    const OrderOutcome first = apply(raceLog, "11 12 13 ");
    const std::string written = joinLogLines(first.lines);
    const OrderOutcome retyped = apply(written, "13 11 ", OrderBy::bib, first.written);
    // Stop 3 held 13 after the first order. The shorter order clears it and gives back the
    // trailing blank the line had before.
    EXPECT_EQ(stopLines(retyped),
              (std::vector<std::string>{"STOP  1]    12.34 13", "STOP  2]    13.10    +0.76 11",
                                        "STOP  3]    15.00    +1.90 "}));
    // Emptied, the log is as it was.
    const OrderOutcome emptied =
        apply(joinLogLines(retyped.lines), "", OrderBy::bib, retyped.written);
    EXPECT_EQ(joinLogLines(emptied.lines), raceLog);
}

TEST_F(FinishOrder, ALineTheOperatorChangedAfterTheEntryIsLeftToThem) {
    const OrderOutcome first = apply(raceLog, "11 ");
    std::string log = joinLogLines(first.lines);
    log.replace(log.find("12.34 11"), 8, "12.34 11 CADUTO");
    // The first record still speaks of stop 1, but the line now differs from what the entry wrote,
    // so it is kept whole and 12 goes to stop 2.
    const OrderOutcome retyped = apply(log, "12 ", OrderBy::bib, first.written);
    EXPECT_EQ(retyped.lines[4], "STOP  1]    12.34 11 CADUTO");
    EXPECT_EQ(retyped.lines[5], "STOP  2]    13.10    +0.76 12");
}

// The window gives the race's lines alone, read from the end of the log: the same rules, the
// same lines written, with the stops counted in those lines.
TEST_F(FinishOrder, TheRacesLinesAloneGiveWhatTheWholeLogGives) {
    const OrderOutcome first = apply(raceLog, "11 ");
    std::string typedByHand = joinLogLines(first.lines);
    typedByHand.replace(typedByHand.find("12.34 11"), 8, "12.34 11 CADUTO");
    struct Case {
        const char* what;
        std::string log;
        const char* typed;
        std::map<int, WrittenStop> written;
    };
    // The last case joins a line changed by hand to the refused bib 99, so that the comparison
    // also covers problem texts and a skipped stop.
    const Case cases[] = {
        {"an order", raceLog, "13 11 ", {}},
        {"a retyped order", joinLogLines(first.lines), "12 13 ", first.written},
        {"a line the operator changed", typedByHand, "12 15 99 ", first.written},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OrderOutcome whole = apply(c.log, c.typed, OrderBy::bib, c.written);
        std::vector<std::string> race = logLines(c.log);
        race.erase(race.begin(), race.begin() + 2);  // the earlier race
        // The same record serves the whole log and the race alone, although each line now stands
        // two places earlier. This works only because its keys are stop numbers within the race,
        // not positions in the log.
        const OrderOutcome alone = applyFinishOrder(race, OrderRace{plan.race(1), startLine},
                                                    c.written, c.typed, OrderBy::bib, plan, list);
        EXPECT_EQ(alone.lines,
                  std::vector<std::string>(whole.lines.begin() + 2, whole.lines.end()));
        EXPECT_EQ(alone.changed, whole.changed);
        EXPECT_EQ(alone.problems, whole.problems);
        EXPECT_EQ(alone.placed, whole.placed);
        ASSERT_EQ(alone.written.size(), whole.written.size());
        for (const auto& [stop, line] : whole.written) {
            EXPECT_EQ(alone.written.at(stop).after, line.after);
        }
    }
}

TEST_F(FinishOrder, StopsStillWithoutARunnerAreNamed) {
    const OrderOutcome outcome = apply(raceLog, "11 ");
    const auto stops = stopsOfRace(outcome.lines, startLine);
    EXPECT_EQ(stopsWithoutRunnerText(stops, "Gara 1"),
              "Gara 1: gli stop 2 e 3 sono ancora senza corridore.");
    // With a bib on each stop the text is empty, so a caller can take an empty string as nothing
    // to say.
    const OrderOutcome all = apply(raceLog, "11 12 13 ");
    EXPECT_EQ(stopsWithoutRunnerText(stopsOfRace(all.lines, startLine), "Gara 1"), "");
}

}  // namespace
}  // namespace zanto
