/*
 * Runs the whole timer on a scripted clock while real HTTP requests go to its server over
 * loopback, and checks the judge's route: who may send an arrival order, how it lands in the log,
 * what the phone is shown and where the token must not appear. The fixture writes the start list
 * and the plan before start-up, and the fixtures derived from it only choose other options. An
 * answer of 202 does not mean the order is in the log yet, so the tests run the timer forward with
 * runUntil between sending an order and looking for its effect.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/race_day_window_layout.h"
#include "fake_timer.h"
#include "http_exchange.h"

namespace zanto {
namespace {

using testing::FakeTimer;
using testing::HttpReply;
using testing::sendAndRead;
using testing::sendAndReadFrom;

// Race 1 has bibs 11, 12 and 13 in lanes 3 to 5. Bib 21 is on the start list too but runs in race
// 2, so a test can send a bib that is known and still does not belong to the race under way.
const char* const planCsv =
    "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n"
    "1;Batteria;60 M CADETTI BATT. 1;Cadetti;3;11\r\n"
    "1;Batteria;60 M CADETTI BATT. 1;Cadetti;4;12\r\n"
    "1;Batteria;60 M CADETTI BATT. 1;Cadetti;5;13\r\n"
    "2;Batteria;60 M CADETTI BATT. 2;Cadetti;4;21\r\n";

const char* const listCsv =
    "Pettorale;Cognome;Nome;Classe\r\n"
    "11;Rossi;Anna;2A\r\n12;Bianchi;Luca;2B\r\n13;Verdi;Sara;2A\r\n21;Villa;Elia;3A\r\n";

// `headers` is empty or made of whole lines, each with its own CRLF, since it is pasted straight
// before Content-Length. «Connection: close» asks the server to end the connection, so the reader
// need not wait for its time limit.
std::string post(std::string_view path, std::string_view headers, std::string_view body) {
    return "POST " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + std::string(headers) +
           "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           std::string(body);
}

std::string bearer(const std::string& token) {
    return "Authorization: Bearer " + token + "\r\n";
}

const char* const plainText = "Content-Type: text/plain\r\n";

// The whole timer on the fake backend with a plan, its live results on loopback, and the
// judge's route when asked for. Every line of the server's log is kept.
class Judge : public ::testing::Test {
  protected:
    // settings() runs while `timer` is still being built, so it may use only its arguments and the
    // members declared ahead of `timer`. The two files are written here because SetUp starts the
    // timer, which must find them in its folder.
    explicit Judge(bool judge = true, bool plan = true, bool privateNames = false)
        : timer({2003, 3, 14, 10, 25, 0, 0}, settings(judge, privateNames)) {
        std::ofstream(timer.working / "iscritti.csv", std::ios::binary) << listCsv;
        if (plan) {
            std::ofstream(timer.working / "programma.csv", std::ios::binary) << planCsv;
        }
    }
    void SetUp() override { ASSERT_TRUE(timer.startUp()); }

    TimerSettings settings(bool judge, bool privateNames) {
        TimerSettings s = testing::withoutStartSplash();
        // Port 0 lets the system pick a free one, so that no fixed port has to be free on the
        // machine; port() asks the running server which one it got.
        s.web = web::WebOptions{0, privateNames, "127.0.0.1", judge};
        s.webLog = [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(line);
        };
        return s;
    }
    std::uint16_t port() { return timer.app.liveResults()->port(); }
    std::string token() { return timer.app.liveResults()->judge()->token(); }
    std::string pin() { return timer.app.liveResults()->judge()->pin(); }
    HttpReply send(const std::string& request) {
        HttpReply reply = sendAndRead(port(), request);
        replies.push_back(reply.raw);
        return reply;
    }
    // A heat with three stops, then a second for the journal and the pages.
    void raceWithThreeStops() {
        // The start at 1000 ms is the zero of the race: the stops at 13340, 14100 and 16000 become
        // 12.34, 13.10 and 15.00, with gaps of 0.76 and 1.90 in the log.
        timer.key(1000, 'v');
        timer.key(13340, 's');
        timer.key(14100, 's');
        timer.key(16000, 's');
        ASSERT_TRUE(timer.runUntil(17000));
    }
    // The server's log is written by a thread of its own: a line may take a moment.
    std::vector<std::string> loggedLines(std::size_t atLeast) {
        for (int i = 0; i < 200; ++i) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (lines.size() >= atLeast) {
                    return lines;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::lock_guard<std::mutex> lock(mutex);
        return lines;
    }

    // These stay ahead of `timer`: members are destroyed in reverse order, so the timer goes first
    // and its log callback can't reach a mutex or a vector that no longer exists.
    std::mutex mutex;
    std::vector<std::string> lines;
    std::vector<std::string> replies;
    FakeTimer timer;
};

class WithoutJudge : public Judge {
  protected:
    WithoutJudge() : Judge(false) {}
};

class JudgeWithoutPlan : public Judge {
  protected:
    JudgeWithoutPlan() : Judge(true, false) {}
};

// --riservato: the phone is on the network like the pages.
class ReservedJudge : public Judge, public ::testing::WithParamInterface<bool> {
  protected:
    // The parameter decides whether there is a plan; the judge's route and the private names are
    // on in both runs.
    ReservedJudge() : Judge(true, GetParam(), true) {}
};

TEST_F(JudgeWithoutPlan, TheOrderGoesToTheRaceUnderWayAndThePhoneSeesItsStops) {
    EXPECT_EQ(timer.app.raceDay(), nullptr);
    raceWithThreeStops();
    // Bib 99 is not on the start list and uses up no stop: 12 gets the first, 13 the second, and
    // the third stays without a bib. The phone still sees that third arrival, with bib 0 and an
    // empty name, and without a plan the lanes are 0.
    EXPECT_EQ(send(post("/giudice/ordine", bearer(token()) + plainText, "12 99 13")).status, 202);
    ASSERT_TRUE(timer.runUntil(17500));
    EXPECT_NE(timer.logText().find("STOP  1]    12.34 12\r\nSTOP  2]    13.10    +0.76 13\r\n"
                                   "STOP  3]    15.00    +1.90 \r\n"),
              std::string::npos)
        << timer.logText();
    const HttpReply state = send("GET /giudice/stato HTTP/1.1\r\nHost: x\r\n" + bearer(token()) +
                                 "Connection: close\r\n\r\n");
    EXPECT_NE(state.body.find("\"programma\":false"), std::string::npos) << state.body;
    EXPECT_NE(state.body.find("{\"corsia\":0,\"pettorale\":12,\"nome\":\"Luca Bianchi\","
                              "\"arrivo\":1}"),
              std::string::npos)
        << state.body;
    EXPECT_NE(state.body.find("{\"corsia\":0,\"pettorale\":0,\"nome\":\"\",\"arrivo\":3}"),
              std::string::npos);
    EXPECT_NE(state.body.find("Il pettorale 99 non \xC3\xA8 nella lista degli iscritti."),
              std::string::npos)
        << state.body;
    // A new race starts a new order.
    timer.key(18000, 'v');
    // One second after the new start, hence 1.00. The bib sent next goes to this stop, the first
    // of the new race, and not to the stop left blank in the race before.
    timer.key(19000, 's');
    ASSERT_TRUE(timer.runUntil(20500));
    EXPECT_EQ(send(post("/giudice/ordine", bearer(token()) + plainText, "11")).status, 202);
    ASSERT_TRUE(timer.runUntil(21000));
    EXPECT_TRUE(timer.logText().ends_with("STOP  1]     1.00 11\r\n")) << timer.logText();
}

TEST_F(WithoutJudge, NoRouteWritesAndThereIsNoJudgesPage) {
    EXPECT_EQ(timer.app.liveResults()->judge(), nullptr);
    // With the judge switched off the writing paths answer 405, as for a method that is not
    // served, and the page answers 404.
    EXPECT_EQ(send(post("/giudice/ordine", plainText, "11 12")).status, 405);
    EXPECT_EQ(send(post("/giudice/accesso", plainText, "123456")).status, 405);
    EXPECT_EQ(testing::request(port(), "GET", "/giudice").status, 404);
}

TEST_F(Judge, TheTokenAndThePinAreFreshAndLongEnough) {
    EXPECT_EQ(token().size(), 40u) << "160 bits in hex";
    EXPECT_EQ(pin().size(), 6u);
    EXPECT_EQ(token().find_first_not_of("0123456789abcdef"), std::string::npos);
    // A new one ends the old.
    const std::string old = token();
    // The click is scripted for 500 ms and takes effect only when the timer runs past that moment,
    // so the old token has to be read before it.
    timer.click(500, dayControl::newJudgeCode);
    ASSERT_TRUE(timer.runUntil(600));
    EXPECT_NE(token(), old);
}

TEST_F(Judge, EveryKindOfBadTokenAndBodyIsTurnedAway) {
    const std::string old = token();
    timer.click(500, dayControl::newJudgeCode);
    ASSERT_TRUE(timer.runUntil(600));
    const std::string good = token();
    // The first seven cases fail on the token, so their bodies are ones that would otherwise do.
    // The last three carry the good token and fail on the body or its type alone: 1025 bytes is
    // one more than 1 KB.
    struct Case {
        const char* what;
        std::string headers;
        std::string body;
        int status;
    } cases[] = {
        {"no token", plainText, "11 12", 403},
        {"an empty bearer", std::string("Authorization: Bearer \r\n") + plainText, "11", 403},
        {"another scheme", "Authorization: Basic " + good + "\r\n" + plainText, "11", 403},
        {"a wrong token", bearer(std::string(40, 'a')) + plainText, "11 12", 403},
        {"a token cut short", bearer(good.substr(0, 39)) + plainText, "11", 403},
        {"the old token", bearer(old) + plainText, "11 12", 403},
        {"the token in a cookie", "Cookie: t=" + good + "\r\n" + plainText, "11", 403},
        {"a body over 1 KB", bearer(good) + plainText, std::string(1025, '1'), 413},
        {"a body of markup", bearer(good) + plainText, "<script>alert(1)</script>", 400},
        {"a body of JSON", bearer(good) + "Content-Type: application/json\r\n", "[11]", 415},
    };
    int client = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // From an address of its own each, so that the rate limit stays out of it.
        const HttpReply reply = sendAndReadFrom("127.0.2." + std::to_string(++client), port(),
                                                post("/giudice/ordine", c.headers, c.body));
        replies.push_back(reply.raw);
        EXPECT_EQ(reply.status, c.status) << reply.raw;
        EXPECT_EQ(reply.headers.find("Access-Control-Allow"), std::string::npos);
        // Gives the timer time to write an order that was wrongly let through; without it the
        // check below that the log holds no 11 would pass too early to mean anything.
        ASSERT_TRUE(timer.runUntil(timer.nowMs() + 100));
    }
    EXPECT_EQ(timer.logText().find("11"), std::string::npos) << "nothing reached the log";
    // Waits for at least one line per request, ten here, so that the search for the tokens covers
    // the lines of the last cases too.
    const auto logged = loggedLines(std::size(cases));
    for (const std::string& line : logged) {
        EXPECT_EQ(line.find(good), std::string::npos) << line;
        EXPECT_EQ(line.find(old), std::string::npos) << line;
    }
    EXPECT_NE(std::find_if(logged.begin(), logged.end(),
                           [](const std::string& line) {
                               return line.find("403") != std::string::npos &&
                                      line.find("/giudice/ordine") != std::string::npos;
                           }),
              logged.end());
}

TEST_F(Judge, AnOrderFromThePhoneLandsAsTheWindowsEntryWrites) {
    raceWithThreeStops();
    const HttpReply reply = send(post("/giudice/ordine", bearer(token()) + plainText, "13 11 12"));
    EXPECT_EQ(reply.status, 202) << reply.raw;
    ASSERT_TRUE(timer.runUntil(17500));

    // The same race with the order typed in the window.
    FakeTimer typed({2003, 3, 14, 10, 25, 0, 0}, testing::withoutStartSplash());
    // Both timers start from the same clock time and get the same files and keys, since the start
    // line in the log holds the date and time and the two logs are compared whole.
    std::ofstream(typed.working / "iscritti.csv", std::ios::binary) << listCsv;
    std::ofstream(typed.working / "programma.csv", std::ios::binary) << planCsv;
    ASSERT_TRUE(typed.startUp());
    typed.key(1000, 'v');
    typed.key(13340, 's');
    typed.key(14100, 's');
    typed.key(16000, 's');
    // The click comes before the characters so that they go into the order entry. The nine
    // characters follow from 16600 ms on, 100 ms apart, which leaves `at` at 17500, and the timer
    // runs 100 ms beyond that.
    typed.click(16500, dayControl::orderEntry);
    std::int64_t at = 16600;
    for (char c : std::string("13 11 12 ")) {
        typed.key(at, c);
        at += 100;
    }
    ASSERT_TRUE(typed.runUntil(at + 100));
    EXPECT_EQ(timer.logText(), typed.logText());
    EXPECT_NE(timer.logText().find("STOP  1]    12.34 13\r\n"), std::string::npos)
        << timer.logText();
    // The operator sees it arrive in the window's entry.
    auto& window = *timer.fake.window(timer.app.raceDay()->window()->id());
    // The phone sent the order without a space at its end, but the entry shows one after the last
    // bib, just as in the typed order.
    EXPECT_EQ(window.text(dayControl::orderEntry), "13 11 12 ");
}

TEST_F(Judge, ThePhoneSeesTheRaceAndTheChecks) {
    raceWithThreeStops();
    // Three kinds of result in one order: 13 is in the plan, so its lane 5 is known; 21 is on the
    // start list but belongs to race 2, which brings the warning checked below; 11 is another bib
    // of this race.
    send(post("/giudice/ordine", bearer(token()) + plainText, "13 21 11"));
    ASSERT_TRUE(timer.runUntil(17500));
    const HttpReply state = send("GET /giudice/stato HTTP/1.1\r\nHost: x\r\n" + bearer(token()) +
                                 "Connection: close\r\n\r\n");
    ASSERT_EQ(state.status, 200);
    EXPECT_NE(state.body.find("\"titolo\":\"60 M CADETTI BATT. 1\""), std::string::npos);
    EXPECT_NE(state.body.find("{\"corsia\":5,\"pettorale\":13,\"nome\":\"Sara Verdi\","
                              "\"arrivo\":1}"),
              std::string::npos)
        << state.body;
    EXPECT_NE(state.body.find("Il pettorale 21 non corre in questa gara"), std::string::npos);
    // The state needs the token, while the page itself opens without it.
    EXPECT_EQ(send("GET /giudice/stato HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n").status,
              403);
    const HttpReply page = testing::request(port(), "GET", "/giudice");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("Giudice d'arrivo"), std::string::npos);
}

TEST_P(ReservedJudge, ThePhoneShowsNoSurnameOfTheList) {
    raceWithThreeStops();
    // With the plan, 21 is a bib of another race, so this order also brings a warning, and the
    // search below covers its text as well as the runners' names. All four surnames are looked
    // for, also those of runners who were not sent.
    send(post("/giudice/ordine", bearer(token()) + plainText, "13 21 12"));
    ASSERT_TRUE(timer.runUntil(17500));
    const HttpReply state = send("GET /giudice/stato HTTP/1.1\r\nHost: x\r\n" + bearer(token()) +
                                 "Connection: close\r\n\r\n");
    ASSERT_EQ(state.status, 200);
    EXPECT_NE(state.body.find("\"nome\":\"Sara V.\""), std::string::npos) << state.body;
    for (const char* surname : {"Rossi", "Bianchi", "Verdi", "Villa"}) {
        SCOPED_TRACE(surname);
        EXPECT_EQ(state.body.find(surname), std::string::npos) << state.body;
    }
}
INSTANTIATE_TEST_SUITE_P(WithAndWithoutPlan, ReservedJudge, ::testing::Bool());

class ReservedJudgeWithPlan : public Judge {
  protected:
    ReservedJudgeWithPlan() : Judge(true, true, true) {}
};

// A runner added to the list and the plan while the program runs: the new surname is kept off
// the phone as the others are, in the runner's name and in a title that holds it.
TEST_F(ReservedJudgeWithPlan, ASurnameNewToTheListStaysOffThePhone) {
    // Lets the timer start with the first files, so that the new surname can come only from files
    // read again while it runs.
    ASSERT_TRUE(timer.runUntil(500));
    std::ofstream(timer.working / "iscritti.csv", std::ios::binary)
        << listCsv << "14;Fontana;Ugo;2C\r\n";
    std::ofstream(timer.working / "programma.csv", std::ios::binary)
        << "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n"
           "1;Batteria;60 M TROFEO FONTANA;Cadetti;3;11\r\n1;;;;6;14\r\n";
    // Time for the timer to take in both changed files, which were written while its clock stood
    // at 500 ms.
    ASSERT_TRUE(timer.runUntil(2700));
    const HttpReply state = send("GET /giudice/stato HTTP/1.1\r\nHost: x\r\n" + bearer(token()) +
                                 "Connection: close\r\n\r\n");
    ASSERT_EQ(state.status, 200);
    EXPECT_NE(state.body.find("\"nome\":\"Ugo F.\""), std::string::npos) << state.body;
    EXPECT_NE(state.body.find("TROFEO F"), std::string::npos) << state.body;
    // Searched without its first letter, because the initial may be shown: this finds the surname
    // with a small or a capital F, and the next line finds it in capitals.
    EXPECT_EQ(state.body.find("ontana"), std::string::npos) << state.body;
    EXPECT_EQ(state.body.find("ONTANA"), std::string::npos) << state.body;
}

TEST_F(Judge, ThePinGivesTheTokenAndGuessesEndIt) {
    // Seven characters, so it can't match the PIN of six whatever that happens to be.
    const HttpReply wrong = send(post("/giudice/accesso", plainText, "000000x"));
    EXPECT_EQ(wrong.status, 403);
    const HttpReply right =
        sendAndReadFrom("127.0.0.3", port(), post("/giudice/accesso", plainText, pin()));
    EXPECT_EQ(right.status, 200);
    EXPECT_EQ(right.body, token());
    // Guesses from many addresses: the PIN stops working for everyone.
    for (int i = 0; i < web::JudgeDesk::wrongPinsAllowed; ++i) {
        sendAndReadFrom("127.0.1." + std::to_string(i + 1), port(),
                        post("/giudice/accesso", plainText, "99999" + std::to_string(i % 10)));
    }
    // The right PIN from an address not used before: the refusal comes from the guesses of others
    // and not from anything this address did.
    const HttpReply late =
        sendAndReadFrom("127.0.0.4", port(), post("/giudice/accesso", plainText, pin()));
    EXPECT_EQ(late.status, 403);
    EXPECT_EQ(late.body.find(token()), std::string::npos);
}

TEST_F(Judge, AFloodFromOneAddressIsHeldBackAndTheOthersStillWrite) {
    raceWithThreeStops();
    int accepted = 0;
    int limited = 0;
    // The requests run one after another in real time, so how many get through depends on the
    // machine's speed. The bounds below leave room for that instead of naming an exact number.
    for (int i = 0; i < 1000; ++i) {
        const HttpReply reply = sendAndReadFrom(
            "127.0.0.5", port(), post("/giudice/ordine", bearer(token()) + plainText, "11"));
        accepted += reply.status == 202;
        limited += reply.status == 429;
    }
    EXPECT_LT(accepted, 50) << "a few at once, then two a second";
    EXPECT_GT(limited, 900);
    // Another address with the same token is still accepted, so the limit counts by address and
    // not by token.
    const HttpReply other = sendAndReadFrom(
        "127.0.0.6", port(), post("/giudice/ordine", bearer(token()) + plainText, "13 12"));
    EXPECT_EQ(other.status, 202);
    ASSERT_TRUE(timer.runUntil(18000));
    // What got through is an order like any other: 11 first, then given again and again.
    EXPECT_NE(timer.logText().find("STOP  1]    12.34 11\r\nSTOP  2]    13.10    +0.76 13\r\n"
                                   "STOP  3]    15.00    +1.90 12"),
              std::string::npos)
        << timer.logText();
}

TEST_F(Judge, NoCrossOriginRequestGetsPermission) {
    const HttpReply preflight = send(
        "OPTIONS /giudice/ordine HTTP/1.1\r\nHost: x\r\nOrigin: http://evil.example\r\n"
        "Access-Control-Request-Method: POST\r\nAccess-Control-Request-Headers: authorization\r\n"
        "Connection: close\r\n\r\n");
    EXPECT_EQ(preflight.status, 405);
    // This one carries the good token, so the missing header is checked on a request that has the
    // right to write, not only on the refused preflight.
    const HttpReply crossed = send(post(
        "/giudice/ordine", "Origin: http://evil.example\r\n" + bearer(token()) + plainText, "11"));
    for (const HttpReply* reply : {&preflight, &crossed}) {
        EXPECT_EQ(reply->headers.find("Access-Control"), std::string::npos) << reply->headers;
    }
}

TEST_F(Judge, NoAnswerOfThePagesHoldsTheToken) {
    raceWithThreeStops();
    for (const char* path : {"/", "/gare", "/classifica", "/dati.json", "/giudice"}) {
        SCOPED_TRACE(path);
        const HttpReply reply = testing::request(port(), "GET", path);
        // An error page would hold no token either, so the status shows that the real page was
        // searched.
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.raw.find(token()), std::string::npos);
        EXPECT_EQ(reply.raw.find(pin()), std::string::npos);
    }
    for (const std::string& raw : replies) {
        EXPECT_EQ(raw.find(token()), std::string::npos);
    }
    // Nor the archive or the files made from it.
    const std::string code = token();
    timer.key(20000, 'f');
    ASSERT_TRUE(timer.runToEnd());
    EXPECT_EQ(timer.archive().find(code), std::string::npos);
    // Goes through whatever the run left in the working folder, so a file that a later change adds
    // there is covered without being named here.
    for (const auto& file : std::filesystem::directory_iterator(timer.working)) {
        std::ifstream in(file.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text.find(code), std::string::npos) << file.path();
    }
}

}  // namespace
}  // namespace zanto
