/*
 * Runs the whole timer on a simulated clock with its web server on the loopback address, and
 * checks what the pages show before, during and after a race. The fixture writes the runners' list
 * and, if wanted, the race plan into the working folder, then starts the program. Each test
 * schedules keys or changes a file or the log box, lets the clock run, and only then asks for the
 * pages over HTTP. Times are milliseconds from the fixture's start at 10:25:00.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/race_day_window_layout.h"
#include "fake_timer.h"
#include "http_exchange.h"

namespace zanto {
namespace {

using testing::FakeTimer;
using testing::request;

// Heat 1 has three runners, in lanes 3, 4 and 5. The tests count on this: the third stop completes
// the heat, and lane 1 has nobody before the start.
const char* const planCsv =
    "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n"
    "1;Batteria;60 M CADETTI BATT. 1;Cadetti;3;11\r\n"
    "1;Batteria;60 M CADETTI BATT. 1;Cadetti;4;12\r\n"
    "1;Batteria;60 M CADETTI BATT. 1;Cadetti;5;13\r\n"
    "2;Batteria;60 M CADETTI BATT. 2;Cadetti;4;21\r\n";

const char* const listCsv =
    "Pettorale;Cognome;Nome;Classe\r\n"
    "11;Rossi;Anna;2A\r\n12;Bianchi;Luca;2B\r\n13;Verdi;Sara;2A\r\n21;Villa;Elia;3A\r\n";

TimerSettings webSettings() {
    TimerSettings s = testing::withoutStartSplash();
    s.web = web::WebOptions{0, false, "127.0.0.1"};
    s.webLog = [](const std::string&) {};
    return s;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The closing brace is left to the caller: with it the whole lane is compared, without it only the
// fields up to where the text ends.
std::string lane(int number, const std::string& rest) {
    return "{\"corsia\":" + std::to_string(number) + "," + rest;
}

// The files must be there before startUp, and each temporary stream closes at the end of its
// statement, so they are complete by then. The port is asked of the running server at each
// request.
class RaceDayPages : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ofstream(timer.working / "iscritti.csv", std::ios::binary) << listCsv;
        if (withPlan) {
            std::ofstream(timer.working / "programma.csv", std::ios::binary) << planCsv;
        }
        ASSERT_TRUE(timer.startUp());
    }
    std::string data() {
        return request(timer.app.liveResults()->port(), "GET", "/dati.json").body;
    }

    // SetUp reads this, so a derived fixture has to change it in its constructor; a change in the
    // test's body would come too late.
    bool withPlan = true;
    FakeTimer timer{{2003, 3, 14, 10, 25, 0, 0}, webSettings()};
};

TEST_F(RaceDayPages, BeforeVTheScoreboardShowsThePlannedRunnersByLane) {
    ASSERT_TRUE(timer.runUntil(500));
    const std::string before = data();
    EXPECT_TRUE(has(before, "\"titolo\":\"60 M CADETTI BATT. 1\"")) << before;
    EXPECT_TRUE(has(before, lane(3,
                                 "\"corre\":false,\"tempo\":\"\",\"nome\":\"Anna Rossi\","
                                 "\"vuota\":true}")))
        << before;
    EXPECT_TRUE(has(before, lane(5, "\"corre\":false,\"tempo\":\"\",\"nome\":\"Sara Verdi\"")));
    EXPECT_TRUE(
        has(before, lane(1, "\"corre\":false,\"tempo\":\"\",\"nome\":\"\",\"vuota\":true}")));
    EXPECT_TRUE(has(before, "\"corre\":false,\"tempo\"")) << "nothing counts";
}

TEST_F(RaceDayPages, TheScoreboardFollowsThePlanSavedAgain) {
    // The first plan is given time to load, so that what follows tests a change and not the first
    // reading.
    ASSERT_TRUE(timer.runUntil(500));
    // 13 moved to heat 2 and 21 into heat 1, its title mended: as a spreadsheet saves it.
    std::ofstream(timer.working / "programma.csv", std::ios::binary)
        << "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n"
           "1;Batteria;60 M CADETTI BATT. 1 BIS;Cadetti;3;11\r\n1;;;;4;12\r\n1;;;;6;21\r\n"
           "2;Batteria;60 M CADETTI BATT. 2;Cadetti;5;13\r\n";
    ASSERT_TRUE(timer.runUntil(3000));
    const std::string after = data();
    EXPECT_TRUE(has(after, "\"titolo\":\"60 M CADETTI BATT. 1 BIS\"")) << after;
    EXPECT_TRUE(has(after, lane(6, "\"corre\":false,\"tempo\":\"\",\"nome\":\"Elia Villa\"")))
        << after;
    // Runner 13 had lane 5 of heat 1 and is now in heat 2, so the lane must lose the old name and
    // not just gain the new ones elsewhere.
    EXPECT_TRUE(has(after, lane(5, "\"corre\":false,\"tempo\":\"\",\"nome\":\"\",\"vuota\":true}")))
        << after;
}

TEST_F(RaceDayPages, AfterTheLastPlannedRunnerThePlacesLeftAreEmpty) {
    timer.key(1000, 'v');
    timer.key(11000, 's');
    timer.key(12000, 's');
    ASSERT_TRUE(timer.runUntil(12500));
    const std::string running = data();
    EXPECT_TRUE(has(running, "\"titolo\":\"60 M CADETTI BATT. 1\"")) << "the title line";
    // Two stops have been given and the third place still runs. From the start on the numbers are
    // places in order of arrival, no longer the planned lanes.
    EXPECT_TRUE(has(running, lane(3, "\"corre\":true"))) << running;
    EXPECT_FALSE(has(running, "vuota"));

    timer.key(13000, 's');
    ASSERT_TRUE(timer.runUntil(13500));
    const std::string done = data();
    // The start was at 1000 and the third stop at 13000, hence 12.00 seconds.
    EXPECT_TRUE(has(done, lane(3, "\"corre\":false,\"tempo\":\"   12.00\""))) << done;
    // Places 4 and 5 are empty too, although the plan has runners in those lanes: three runners
    // have taken places 1 to 3.
    for (int number = 4; number <= 10; ++number) {
        SCOPED_TRACE(number);
        EXPECT_TRUE(has(done, lane(number,
                                   "\"corre\":false,\"tempo\":\"\",\"nome\":\"\","
                                   "\"vuota\":true}")))
            << done;
    }
    // The day's races carry the title, on /gare too.
    EXPECT_TRUE(has(done, "\"numero\":1,\"titolo\":\"60 M CADETTI BATT. 1\"")) << done;
    const std::string races = request(timer.app.liveResults()->port(), "GET", "/gare").body;
    EXPECT_TRUE(has(races, "60 M CADETTI BATT. 1 - Gara 1 del 14/03/2003")) << races;
}

class TitleWithoutPlan : public RaceDayPages {
  protected:
    TitleWithoutPlan() { withPlan = false; }
};

TEST_F(TitleWithoutPlan, ATitleTypedAfterTheStartIsTheHeading) {
    timer.key(1000, 'v');
    ASSERT_TRUE(timer.runUntil(1500));
    // With no plan and no title yet, the heading is the start time: 10:25:00 plus the 1000 ms at
    // which the key came.
    EXPECT_TRUE(has(data(), "\"titolo\":\"PARTENZA ORE 10:25:01\""));
    // The title goes in at the end of the log box, after the start line, and is shown in capitals.
    timer.app.mainWindow().setText(400, timer.logText() + "100 m ragazzi\r\n");
    ASSERT_TRUE(timer.runUntil(3000));
    EXPECT_TRUE(has(data(), "\"titolo\":\"100 M RAGAZZI\"")) << data();
}

}  // namespace
}  // namespace zanto
