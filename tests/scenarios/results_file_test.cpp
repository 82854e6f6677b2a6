#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "fake_timer.h"
#include "log/journal.h"
#include "log/results_csv.h"
#include "platform/os/end_requests.h"

namespace zanto::testing {
namespace {

const platform::LocalTime morning{2003, 3, 14, 10, 25, 0, 0};

// The rows that the stop lines of a saved log should give, times with a decimal comma.
std::string rowsFor(const std::string& log, const std::string& start, int raceOfDay) {
    static const std::regex stopLine(R"(STOP\s+(\d+)\]\s+(\d+)\.(\d\d)(?:\s+\+(\d+)\.(\d\d))?)");
    std::string rows;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), stopLine);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& stop = *it;
        rows += "2003-03-14;" + start + ";" + std::to_string(raceOfDay) + ";" + stop.str(1) + ";" +
                stop.str(2) + "," + stop.str(3) + ";" +
                (stop[4].matched ? stop.str(4) + "," + stop.str(5) : "") + ";\r\n";
    }
    return rows;
}

TEST(ResultsFile, EveryWayOfSavingAddsTheRaceToTheResults) {
    using platform::fake::FakeInput;
    struct Row {
        const char* what;
        std::function<void(FakeTimer&)> end;
    } rows[] = {
        {"end button", [](FakeTimer& timer) { timer.key(3000, 'f'); }},
        {"system close",
         [](FakeTimer& timer) {
             timer.at(3000, FakeInput{FakeInput::Kind::KeyDown, 0, platform::vk::f4,
                                      platform::KeyParams{0, true, false, 0}});
         }},
        {"end request",
         [](FakeTimer& timer) {
             ASSERT_TRUE(timer.runUntil(3000));
#ifdef _WIN32
             // Windows ends a program by its console or session, not by SIGTERM.
             platform::requestEnd();
#else
             ASSERT_EQ(::raise(SIGTERM), 0);
#endif
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FakeTimer timer;
        timer.startUp();
        timer.key(100, 'v');
        timer.key(1500, 's');
        timer.key(2200, 's');
        row.end(timer);
        ASSERT_TRUE(timer.runToEnd(10'000));
        const std::string log = timer.archive();
        ASSERT_NE(log.find("STOP  2]"), std::string::npos) << log;
        EXPECT_EQ(timer.folder.read(resultsFileName),
                  std::string(utf8ByteOrderMark) + csvHeader({}) + rowsFor(log, "10:25:00", 1));
    }
}

TEST(ResultsFile, RacesWithoutFinishersUseNoNumberOfTheDay) {
    FakeTimer timer;
    timer.startUp();
    timer.key(100, 'v');
    timer.key(1100, 'a');  // reset
    timer.key(2100, 'v');
    timer.key(3100, 'x');  // false start
    timer.key(4100, 'v');
    timer.key(6300, 's');
    timer.key(7000, 's');
    timer.key(8000, 'v');
    timer.key(9000, 'a');
    timer.key(10'100, 'v');
    timer.key(12'000, 's');
    timer.key(14'000, 'f');
    ASSERT_TRUE(timer.runToEnd());
    const std::string log = timer.archive();
    std::vector<std::string> starts;
    static const std::regex startLine(R"(START>14-03-2003 (\d\d:\d\d:\d\d))");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), startLine);
         it != std::sregex_iterator(); ++it) {
        starts.push_back(it->str(1));
    }
    ASSERT_EQ(starts.size(), 5u) << log;
    const std::size_t secondRace = log.find("START>", log.find("STOP  2]"));
    EXPECT_EQ(timer.folder.read(resultsFileName),
              std::string(utf8ByteOrderMark) + csvHeader({}) +
                  rowsFor(log.substr(0, secondRace), starts[2], 1) +
                  rowsFor(log.substr(secondRace), starts[4], 2))
        << log;
}

TEST(ResultsFile, ARecoveredSessionsRacesAreAddedWhenItIsSaved) {
    TempFolder folder;
    folder.write("zanto.dat", "START>14-03-2003 09:00:00\r\nSTOP  1]    10.00\r\n\r\n");
    const std::string lost = "START>14-03-2003 10:00:00\r\nSTOP  1]    12.34 ROSSI\r\n";
    ASSERT_TRUE(Journal(RaceLog::journalPathFor(folder.path() / "zanto.dat")).write(lost).ok);

    FakeTimer timer(folder.path(), morning);
    timer.startUp();
    timer.key(1000, 'f');
    ASSERT_TRUE(timer.runToEnd());
    EXPECT_EQ(folder.read(resultsFileName), std::string(utf8ByteOrderMark) + csvHeader({}) +
                                                "2003-03-14;10:00:00;2;1;12,34;;ROSSI\r\n");
}

}  // namespace
}  // namespace zanto::testing
