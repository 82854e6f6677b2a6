/*
 * Runs the whole timer on a scripted clock with its live-results server on loopback and compares
 * what real HTTP requests get with what the keys, the typed names and the files in the working
 * folder should lead to. A test usually starts the timer, scripts keys at given milliseconds, runs
 * the clock past them, edits the log's text as the operator would and runs it on again before it
 * asks for a page. That second run matters, since the pages follow typed text and changed files
 * only as the timer runs. Other tests check that a busy port, a refused request or a lost standard
 * error leaves the timing as it was.
 */
#include "web/live_results.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "fake_timer.h"
#include "http_exchange.h"
#include "utf16_bytes.h"

namespace zanto {
namespace {

using testing::FakeTimer;
using testing::request;
using testing::sendAndRead;

// The number of the control in the main window that holds the log's text.
constexpr int logBox = 400;

// The whole timer on the fake backend with its live results on this machine only.
struct WebTimer {
    explicit WebTimer(bool privateNames = false)
        : timer({2003, 3, 14, 10, 25, 0, 0}, settings(privateNames)) {}

    TimerSettings settings(bool privateNames) {
        TimerSettings s = testing::withoutStartSplash();
        s.web = web::WebOptions{0, privateNames, "127.0.0.1"};
        // Runs on the server's log thread while the test reads `lines` in logged(), so both take
        // the mutex.
        s.webLog = [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(line);
        };
        return s;
    }
    std::uint16_t port() { return timer.app.liveResults()->port(); }
    // The server's log is written by a thread of its own: a line may take a moment.
    bool logged(const std::string& part) {
        for (int i = 0; i < 200; ++i) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                for (const std::string& line : lines) {
                    if (line.find(part) != std::string::npos) {
                        return true;
                    }
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // The operator types a name after the stop line's times.
    void typeAfterStop(int number, const std::string& name) {
        std::string text = timer.logText();
        // The number is right-aligned as in the log: «STOP  1]» but «STOP 10]».
        const std::string label =
            "STOP" + std::string(number < 10 ? "  " : " ") + std::to_string(number) + "]";
        const std::size_t line = text.find(label);
        ASSERT_NE(line, std::string::npos) << text;
        // The end of that same line, so the name lands after the time and any gap.
        text.insert(text.find("\r\n", line), " " + name);
        timer.app.mainWindow().setText(logBox, text);
    }
    // V at 0, stops at 12.34 s and 13.10 s, names typed, a second for them to reach the pages.
    void raceWithNames() {
        // An ASSERT that fails in here leaves only this helper: the test goes on and its own
        // checks then fail too.
        ASSERT_TRUE(timer.startUp());
        timer.key(0, 'V');
        timer.key(12'340, 'S');
        timer.key(13'100, 'S');
        ASSERT_TRUE(timer.runUntil(14'000));
        typeAfterStop(1, "MARCO ROSSI");
        typeAfterStop(2, "ANNA BIANCHI");
        ASSERT_TRUE(timer.runUntil(16'000));
    }

    // The mutex and the lines come before `timer`, so they outlive it: the timer is destroyed
    // first, and its server may log up to that moment.
    std::mutex mutex;
    std::vector<std::string> lines;
    FakeTimer timer;
};

TEST(LiveResults, WithoutTheOptionNoServerRuns) {
    FakeTimer timer;
    ASSERT_TRUE(timer.startUp());
    EXPECT_EQ(timer.app.liveResults(), nullptr);
}

TEST(LiveResults, APortInUseLeavesTheTimerWithoutThem) {
    WebTimer first;
    ASSERT_TRUE(first.timer.startUp());
    TimerSettings settings = testing::withoutStartSplash();
    // The first server is still running and holds this port, so the second timer can't get it. It
    // has to start all the same, only without live results.
    settings.web = web::WebOptions{first.port(), false, "127.0.0.1"};
    FakeTimer second({2003, 3, 14, 10, 25, 0, 0}, settings);
    ASSERT_TRUE(second.startUp());
    EXPECT_EQ(second.app.liveResults(), nullptr);
    // It times as ever; the first one's pages are untouched.
    second.key(0, 'V');
    second.key(1'000, 'S');
    ASSERT_TRUE(second.runUntil(2'000));
    EXPECT_NE(second.logText().find("STOP  1]     1.00"), std::string::npos);
    EXPECT_EQ(request(first.port(), "GET", "/dati.json").status, 200);
}

TEST(LiveResults, AScriptedRacesStopsAppearWithTheirNames) {
    WebTimer web;
    web.raceWithNames();
    const auto data = request(web.port(), "GET", "/dati.json");
    ASSERT_EQ(data.status, 200);
    // The board's time is padded to eight characters, as in the log, while the ranking further
    // down has it bare: «   13.10» and «13.10». The gap there is 13.10 - 12.34 = 0.76.
    EXPECT_NE(data.body.find("{\"corsia\":1,\"corre\":false,\"tempo\":\"   12.34\","
                             "\"nome\":\"MARCO ROSSI\"}"),
              std::string::npos)
        << data.body;
    EXPECT_NE(data.body.find("{\"corsia\":2,\"corre\":false,\"tempo\":\"   13.10\","
                             "\"nome\":\"ANNA BIANCHI\"}"),
              std::string::npos);
    EXPECT_NE(data.body.find("{\"corsia\":3,\"corre\":true"), std::string::npos);
    // The last digit of the seconds is left out, so the check does not depend on the exact second
    // at which the start is stamped.
    EXPECT_NE(data.body.find("\"titolo\":\"PARTENZA ORE 10:25:0"), std::string::npos);
    EXPECT_NE(data.body.find("{\"posizione\":2,\"tempo\":\"13.10\",\"distacco\":\"0.76\","
                             "\"nome\":\"ANNA BIANCHI\"}"),
              std::string::npos);
    EXPECT_NE(data.body.find("\"indirizzi\":[\"http://127.0.0.1:" + std::to_string(web.port())),
              std::string::npos);

    const auto board = request(web.port(), "GET", "/");
    ASSERT_EQ(board.status, 200);
    EXPECT_NE(board.body.find("<span class=\"tempo\">   12.34</span><span class=\"nome\">MARCO "
                              "ROSSI</span>"),
              std::string::npos);
    EXPECT_NE(board.body.find("<span class=\"nome\">ANNA BIANCHI</span>"), std::string::npos);

    // The next stop reaches the data as soon as the loop has turned.
    web.timer.key(20'000, 'S');
    // A tenth of a second is enough for a stop, where the tests give typed names about two
    // seconds.
    ASSERT_TRUE(web.timer.runUntil(20'100));
    EXPECT_NE(request(web.port(), "GET", "/dati.json").body.find("\"tempo\":\"   20.00\""),
              std::string::npos);
}

TEST(LiveResults, PrivateNamesShowNoSurnameAnywhere) {
    WebTimer web(true);
    web.raceWithNames();
    for (const char* method : {"GET", "HEAD"}) {
        // Takes in the board's other form and a path that does not exist, since an error answer
        // must not hold a name either.
        for (const char* path : {"/", "/?tabellone", "/dati.json", "/gare", "/classifica", "/x"}) {
            SCOPED_TRACE(std::string(method) + " " + path);
            const auto reply = request(web.port(), method, path);
            // A connection that brought nothing back would pass both searches below; a status of 0
            // rules that out.
            EXPECT_NE(reply.status, 0);
            EXPECT_EQ(reply.raw.find("ROSSI"), std::string::npos);
            EXPECT_EQ(reply.raw.find("BIANCHI"), std::string::npos);
        }
    }
    const auto data = request(web.port(), "GET", "/dati.json").body;
    // Typed names of no runner of the list: their initials only.
    EXPECT_NE(data.find("\"nome\":\"M. R.\""), std::string::npos);
    EXPECT_NE(data.find("\"nome\":\"A. B.\""), std::string::npos);
    EXPECT_NE(data.find("\"riservato\":true"), std::string::npos);
    // What is kept on disk is what was typed.
    web.timer.key(17'000, 'F');
    ASSERT_TRUE(web.timer.runToEnd());
    EXPECT_NE(web.timer.archive().find("12.34 MARCO ROSSI"), std::string::npos);
}

TEST(LiveResults, BibsNameTheRunnersOfTheStartListAndRankThem) {
    for (const bool privateNames : {false, true}) {
        SCOPED_TRACE(privateNames ? "--riservato" : "names in full");
        WebTimer web(privateNames);
        web.timer.folder.write("iscritti.csv",
                               "Pettorale;Cognome;Nome;Categoria\r\n7;Rossi;Maria;CADETTE\r\n"
                               "8;Bianchi;Luca;CADETTI\r\n");
        ASSERT_TRUE(web.timer.startUp());
        web.timer.key(0, 'V');
        web.timer.key(12'340, 'S');
        web.timer.key(13'100, 'S');
        ASSERT_TRUE(web.timer.runUntil(14'000));
        web.typeAfterStop(1, "8");
        // Bib 7 followed by a note: the name has to come from the bib alone. With private names
        // the words of the note must disappear as well, which is why ROVINOSA is among the hidden
        // words.
        web.typeAfterStop(2, "7 CADUTA ROVINOSA");
        ASSERT_TRUE(web.timer.runUntil(16'000));

        const std::string data = request(web.port(), "GET", "/dati.json").body;
        const std::string sheet = request(web.port(), "GET", "/classifica").body;
        EXPECT_NE(sheet.find("CADETTE"), std::string::npos) << sheet.substr(0, 2000);
        if (!privateNames) {
            EXPECT_NE(
                data.find("\"corsia\":1,\"corre\":false,\"tempo\":\"   12.34\",\"nome\":\"Luca "
                          "Bianchi\""),
                std::string::npos)
                << data;
            EXPECT_NE(data.find("\"nome\":\"Maria Rossi\""), std::string::npos);
            EXPECT_NE(sheet.find("Rossi"), std::string::npos);
            // What follows applies to private names only; the names in full have been checked by
            // now.
            continue;
        }
        EXPECT_NE(data.find("\"nome\":\"Luca B.\""), std::string::npos) << data;
        EXPECT_NE(data.find("\"nome\":\"Maria R.\""), std::string::npos);
        for (const char* method : {"GET", "HEAD"}) {
            for (const char* path : {"/", "/dati.json", "/gare", "/classifica"}) {
                SCOPED_TRACE(std::string(method) + " " + path);
                // The whole raw answer is searched, so a name in a header would be found too, and
                // HEAD is worth asking for as well.
                const auto reply = request(web.port(), method, path);
                EXPECT_EQ(reply.status, 200);
                for (const char* hidden : {"Rossi", "Bianchi", "ROVINOSA"}) {
                    EXPECT_EQ(reply.raw.find(hidden), std::string::npos) << hidden;
                }
            }
        }
    }
}

// A name of the start list reaches every output byte for byte as the teacher wrote it, composed:
// the pages and their data, the results file, the day's sheet and its CSV. It never passes
// through the log's code page.
TEST(LiveResults, StartListNamesReachEveryOutputAsWritten) {
    // `list` holds the bytes of the file as they come, each row in another encoding, and the other
    // two what has to come out. In the last row the escape character is dropped but the visible
    // «[1m» behind it stays. Some literals are split in two because a hex escape would otherwise
    // swallow the letters A or a that follow it.
    struct Row {
        const char* what;
        std::string list;
        std::string surname;  // UTF-8, as every output holds it
        std::string name;
    } rows[] = {
        {"UTF-8, a letter outside Windows-1252",
         "Pettorale;Cognome;Nome\r\n7;\xC5\x81ukasiewicz;Ionu\xC8\x9B\r\n", "\xC5\x81ukasiewicz",
         "Ionu\xC8\x9B"},
        {"UTF-8, accents as combining marks",
         "Pettorale;Cognome;Nome\r\n7;Nguye\xCC\xA3\xCC\x82n;JOSE\xCC\x81\r\n", "Nguy\xE1\xBB\x87n",
         "JOS\xC3\x89"},
        {"UTF-16 with its mark, tab separated",
         testing::utf16le(u"Pettorale\tCognome\tNome\r\n7\t\u017Dani\u0107\tZo\u00EB\r\n"),
         "\xC5\xBD"
         "ani\xC4\x87",
         "Zo\xC3\xAB"},
        {"Windows-1252 as Excel's CSV, with an escape sequence in it",
         "Pettorale;Cognome;Nome\r\n7;\x8E"
         "ANI\x1B[1m;Zo\xEB\r\n",
         "\xC5\xBD"
         "ANI[1m",
         "Zo\xC3\xAB"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WebTimer web;
        web.timer.folder.write("iscritti.csv", row.list);
        ASSERT_TRUE(web.timer.startUp());
        web.timer.key(0, 'V');
        web.timer.key(12'340, 'S');
        ASSERT_TRUE(web.timer.runUntil(13'000));
        // Only the bib is typed. The name therefore reaches the outputs from the start list and
        // never has to pass through the log's text.
        web.typeAfterStop(1, "7");
        ASSERT_TRUE(web.timer.runUntil(15'000));
        const std::string data = request(web.port(), "GET", "/dati.json").body;
        EXPECT_NE(data.find("\"nome\":\"" + row.name + " " + row.surname + "\""), std::string::npos)
            << data;
        for (const char* path : {"/", "/classifica"}) {
            SCOPED_TRACE(path);
            const std::string page = request(web.port(), "GET", path).body;
            EXPECT_NE(page.find(row.surname), std::string::npos) << page.substr(0, 3000);
        }
        // The results file and the day's sheets are read after the timer has ended, while the
        // pages above are asked for as long as the server runs.
        web.timer.key(16'000, 'F');
        ASSERT_TRUE(web.timer.runToEnd());
        const std::string results = web.timer.folder.read("risultati.csv");
        EXPECT_NE(results.find(";7;7;" + row.surname + ";" + row.name + ";"), std::string::npos)
            << results;
        EXPECT_NE(
            web.timer.folder.read("classifica-2003-03-14.html").find(row.name + " " + row.surname),
            std::string::npos);
        EXPECT_NE(web.timer.folder.read("classifica-2003-03-14.csv")
                      .find(";7;" + row.surname + ";" + row.name + ";"),
                  std::string::npos);
        // Matters for the last row, the one whose list has an escape character: no file may carry
        // it on.
        for (const char* file :
             {"risultati.csv", "classifica-2003-03-14.html", "classifica-2003-03-14.csv"}) {
            EXPECT_EQ(web.timer.folder.read(file).find('\x1B'), std::string::npos) << file;
        }
    }
}

// A title typed on the log's last line before V glues the start line to it: the pages still
// show the new race, with its own start time.
TEST(LiveResults, ATitleTypedBeforeVLeavesTheNewRaceOnThePages) {
    WebTimer web;
    ASSERT_TRUE(web.timer.startUp());
    web.timer.key(0, 'V');
    web.timer.key(1'000, 'S');
    ASSERT_TRUE(web.timer.runUntil(2'000));
    // Added without a line end, so the next start line is written straight behind the title, in
    // the same line of the log.
    web.timer.app.mainWindow().setText(logBox, web.timer.logText() + "60 M BATT. 2");
    web.timer.key(5'000, 'V');
    // 6230 - 5000 = 1230 ms, the 1.23 looked for below: measured from the first start it would
    // have been 6.23.
    web.timer.key(6'230, 'S');
    ASSERT_TRUE(web.timer.runUntil(8'000));
    // Makes sure that the two texts really are glued together; if they were not, the checks of the
    // pages would pass without testing this case.
    ASSERT_NE(web.timer.logText().find("60 M BATT. 2START>14-03-2003 10:25:0"), std::string::npos)
        << web.timer.logText();
    const std::string data = request(web.port(), "GET", "/dati.json").body;
    // The title glued before the start line is the new race's: its title heads the board.
    EXPECT_NE(data.find("\"titolo\":\"60 M BATT. 2\",\"corre\""), std::string::npos) << data;
    EXPECT_NE(data.find("\"tempo\":\"    1.23\""), std::string::npos) << data;
}

TEST(LiveResults, TheSheetRanksACategoryByItsFinalAsTheFilesDo) {
    WebTimer web;
    web.timer.folder.write(
        "iscritti.csv", "Pettorale;Cognome;Categoria\r\n1;Villa;CADETTI\r\n2;Cattaneo;CADETTI\r\n");
    web.timer.folder.write("programma.csv",
                           "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n"
                           "1;Batteria;B1;CADETTI;1;1\r\n1;;;;2;2\r\n"
                           "2;Finale;F;CADETTI;1;1\r\n2;;;;2;2\r\n");
    // Villa, bib 1, has the best time of the day with 7.95 in the heat, but Cattaneo, bib 2, wins
    // the final with 7.98 against 8.03. Ranking by best time would put Villa first, ranking by the
    // final puts Cattaneo first, so the order on the sheet tells the two rules apart.
    web.timer.folder.write("zanto.dat",
                           "START>14-03-2003 09:00:00\r\nB1\r\nSTOP  1]     7.95 1\r\n"
                           "STOP  2]     8.00 2\r\nSTART>14-03-2003 09:30:00\r\nF\r\n"
                           "STOP  1]     7.98 2\r\nSTOP  2]     8.03 1\r\n\r\n");
    ASSERT_TRUE(web.timer.startUp());
    ASSERT_TRUE(web.timer.runUntil(2'000));
    const std::string sheet = request(web.port(), "GET", "/classifica").body;
    // Both surnames are searched from this heading on, so that a mention earlier on the sheet
    // can't decide the order.
    const auto category = sheet.find("Categoria CADETTI");
    ASSERT_NE(category, std::string::npos) << sheet.substr(0, 2000);
    EXPECT_LT(sheet.find("Cattaneo", category), sheet.find("Villa", category));
}

TEST(LiveResults, AStartListMendedDuringTheDayNamesTheRunnersFromThen) {
    WebTimer web;
    web.timer.folder.write("iscritti.csv", "Pettorale;Cognome;Nome\r\n8;Bianchi;Luca\r\n");
    ASSERT_TRUE(web.timer.startUp());
    web.timer.key(0, 'V');
    web.timer.key(5'000, 'S');
    ASSERT_TRUE(web.timer.runUntil(6'000));
    web.typeAfterStop(1, "8");
    ASSERT_TRUE(web.timer.runUntil(8'000));
    EXPECT_NE(request(web.port(), "GET", "/dati.json").body.find("\"nome\":\"Luca Bianchi\""),
              std::string::npos);
    web.timer.folder.write("iscritti.csv", "Pettorale;Cognome;Nome\r\n8;Verdi;Anna\r\n");
    // The scripted clock runs through eight seconds in far less real time, so the two versions of
    // the file may get nearly the same time of change. Moving it five seconds ahead makes the
    // difference certain.
    std::filesystem::last_write_time(
        web.timer.folder.path() / "iscritti.csv",
        std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    ASSERT_TRUE(web.timer.runUntil(10'000));
    EXPECT_NE(request(web.port(), "GET", "/dati.json").body.find("\"nome\":\"Anna Verdi\""),
              std::string::npos);
}

TEST(LiveResults, ATypedNoteIsShownAsText) {
    WebTimer web;
    ASSERT_TRUE(web.timer.startUp());
    web.timer.key(0, 'V');
    web.timer.key(5'000, 'S');
    ASSERT_TRUE(web.timer.runUntil(6'000));
    // Holds angle brackets and both kinds of quote, so one note tests the escaping of the pages as
    // well as that of the JSON strings.
    web.typeAfterStop(1, "<script>alert(\"x\")</script> 'q'");
    ASSERT_TRUE(web.timer.runUntil(8'000));
    for (const char* path : {"/", "/dati.json", "/gare"}) {
        SCOPED_TRACE(path);
        const auto reply = request(web.port(), "GET", path);
        // The log box holds capitals.
        EXPECT_EQ(reply.body.find("<SCRIPT>ALERT"), std::string::npos);
        // In the JSON a bare quote would end the string early, so the quotes must not arrive as
        // they were typed.
        EXPECT_EQ(reply.body.find("ALERT(\"X\")"), std::string::npos);
    }
    const std::string races = request(web.port(), "GET", "/gare").body;
    // The positive half of the check: the note is still there in full, with each special character
    // written as an entity, and has not just been removed.
    EXPECT_NE(races.find("&lt;SCRIPT&gt;ALERT(&quot;X&quot;)&lt;/SCRIPT&gt; &#39;Q&#39;"),
              std::string::npos)
        << races.substr(races.find("<section>"));
}

TEST(LiveResults, RequestsTurnedAwayLeaveTheTimerAlone) {
    WebTimer web;
    ASSERT_TRUE(web.timer.startUp());
    web.timer.key(0, 'V');
    ASSERT_TRUE(web.timer.runUntil(3'000));
    struct Case {
        std::string bytes;
        int status;
    };
    // The POST has a V as its body, the key that starts a race, so a body taken for input would
    // disturb the race under way. The cookie of 50,000 bytes is there to go over the limit for
    // headers, and the last case is not an HTTP request at all.
    const Case cases[] = {
        {"DELETE / HTTP/1.1\r\nHost: x\r\n\r\n", 405},
        {"POST /dati.json HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\nV\n", 405},
        {"GET / HTTP/1.1\r\nCookie: " + std::string(50'000, 'c') + "\r\n\r\n", 431},
        {"\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 400},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sendAndRead(web.port(), c.bytes, std::chrono::seconds(3)).status, c.status);
    }
    EXPECT_TRUE(web.logged("405"));
    EXPECT_TRUE(web.logged("431"));
    EXPECT_TRUE(web.logged("400"));
    // The race goes on as if nothing had come: the stop has its time, the log its lines.
    web.timer.key(6'000, 'S');
    ASSERT_TRUE(web.timer.runUntil(7'000));
    const std::string log = web.timer.logText();
    EXPECT_NE(log.find("STOP  1]     6.00"), std::string::npos) << log;
    EXPECT_EQ(log.find("DELETE"), std::string::npos);
    // A single stop was pressed, so the lane at index 1 must still be running: none of the
    // requests counted as a stop.
    EXPECT_TRUE(web.timer.app.raceState().laneRunning[1] == 1);
    EXPECT_NE(request(web.port(), "GET", "/dati.json").body.find("\"tempo\":\"    6.00\""),
              std::string::npos);
}

// The pages read the whole archive, however large, and keep only the day's races of it.
TEST(LiveResults, ARaceOfTodayAtTheEndOfAHugeArchiveIsOnThePages) {
    WebTimer web;
    {
        // The inner block frees both large strings before the timer starts and reads the file.
        std::string older;
        for (int stop = 1; stop <= 10; ++stop) {
            older += "STOP " + std::string(stop < 10 ? " " : "") + std::to_string(stop) +
                     "]     9.99 12\r\n";
        }
        older = "START>13-03-2003 09:00:00\r\n" + older;
        std::string archive;
        // Reserves 70 MiB at once for the 66 MiB filled below, so the string is not moved again
        // and again. One old race takes 247 bytes, 27 for the start and 22 for each of ten stops,
        // which makes about 280,000 of them ahead of today's.
        archive.reserve(70u << 20);
        while (archive.size() < (66u << 20)) {
            archive += older;
        }
        archive += "\r\nSTART>14-03-2003 09:15:00\r\nSTOP  1]     8.88 OGGI\r\n\r\n";
        web.timer.folder.write("zanto.dat", archive);
    }
    ASSERT_TRUE(web.timer.startUp());
    ASSERT_TRUE(web.timer.runUntil(1'000));
    const std::string data = request(web.port(), "GET", "/dati.json").body;
    EXPECT_NE(data.find("\"partenza\":\"09:15:00\""), std::string::npos) << data.substr(0, 300);
    EXPECT_NE(data.find("\"nome\":\"OGGI\""), std::string::npos);
    // The older races are dated the day before the timer's clock, and not one of them may come
    // through with its date.
    EXPECT_EQ(data.find("2003-03-13"), std::string::npos);
    EXPECT_NE(request(web.port(), "GET", "/gare").body.find("8.88"), std::string::npos);
}

#ifndef _WIN32
// «zanto --rete 2>&1 | tee giornata.txt» with tee ended: the server's line for a POST goes to a
// pipe nobody reads any more, which must be an error of that write and not the timer's end.
TEST(LiveResults, AStandardErrorWithNoReaderEndsNothing) {
    TimerSettings settings = testing::withoutStartSplash();
    settings.web = web::WebOptions{0, false, "127.0.0.1"};  // its lines go to standard error
    FakeTimer timer({2003, 3, 14, 10, 25, 0, 0}, settings);
    ASSERT_TRUE(timer.startUp());
    timer.key(0, 'V');
    ASSERT_TRUE(timer.runUntil(2'000));
    const std::uint16_t port = timer.app.liveResults()->port();

    // With the reading end closed, a write to the other end fails with EPIPE and also raises
    // SIGPIPE, which by default ends the process.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    // Kept so that the real standard error can be put back. No ASSERT may stand between the swap
    // and that moment, since it would leave the test with the broken pipe still in place.
    const int standardError = ::dup(2);
    ::dup2(ends[1], 2);
    const auto posted =
        sendAndRead(port, "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\n\r\nV");
    // The log's writer has had its time to write the line.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::dup2(standardError, 2);
    ::close(standardError);
    ::close(ends[1]);

    // Checked only once standard error is back. The stop and the request after it show that the
    // timer and its server both survived the failed write.
    EXPECT_EQ(posted.status, 405);
    timer.key(5'000, 'S');
    ASSERT_TRUE(timer.runUntil(6'000));
    EXPECT_NE(timer.logText().find("STOP  1]     5.00"), std::string::npos) << timer.logText();
    EXPECT_EQ(request(port, "GET", "/dati.json").status, 200);
}
#endif

}  // namespace
}  // namespace zanto
