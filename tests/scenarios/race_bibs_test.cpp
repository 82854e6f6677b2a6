/*
 * Plays one heat on a fake timer, rewrites its log as if the bibs had been typed by hand, ends the
 * program in one of two ways and compares what is told with what the files hold. The rows of the
 * table differ only in how the end comes and where the message must then appear. The order
 * matters: the stops must be in the log before the notes are added, and the notes must be in the
 * window before the end, which saves them. The expected messages quote times taken from that same
 * log, so no rounding is assumed.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "fake_timer.h"
#include "platform/os/end_requests.h"
#include "platform/windows1252.h"

namespace zanto::testing {
namespace {

const platform::LocalTime morning{2003, 3, 14, 10, 25, 0, 0};

// The bytes are Windows-1252, where \xEB is the e with a diaeresis; the sheet is searched in
// UTF-8, where the same letter is \xC3\xAB. Bib 3 is the one runner of another category.
const std::string cadets =
    "Pettorale;Cognome;Nome;Categoria\r\n"
    "1;Rossi;Maria;CADETTE\r\n"
    "2;Bianchi;Anna;CADETTE\r\n"
    "3;Verdi;Luca;CADETTI\r\n"
    "5;Conti;Zo\xEB;CADETTE\r\n";

// The log with what the operator typed after each stop line's times, in order; and each
// stop's time as the log wrote it.
std::string withNotes(const std::string& log, const std::vector<std::string>& notes,
                      std::vector<std::string>& times) {
    // Group 2 is the first number after the bracket, the time from the start and not the gap that
    // may follow it. The tail runs up to the carriage return, so a note lands after the gap and
    // before the line's end. A single digit is enough for the seven stops here.
    static const std::regex stopLine(R"(STOP  (\d)\]\s+(\d+\.\d\d)[^\r]*)");
    std::string out;
    std::size_t at = 0;
    std::size_t note = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), stopLine);
         it != std::sregex_iterator(); ++it, ++note) {
        // Positions count from the start of the whole log for later matches too, so the text since
        // the previous match, START line included, is copied unchanged.
        const std::size_t end = static_cast<std::size_t>(it->position() + it->length());
        // at() throws if the log has more stops than notes; too few stops show in the caller's
        // check of times.size().
        out += log.substr(at, end - at) + " " + notes.at(note);
        times.push_back(it->str(2));
        at = end;
    }
    return out + log.substr(at);
}

// Outside Windows this is a real SIGTERM to the test's own process: without a handler in place it
// would end the test run itself.
bool requestEndAsTheSystemDoes() {
#ifdef _WIN32
    platform::requestEnd();
    return true;
#else
    return ::raise(SIGTERM) == 0;
#endif
}

// A heat of cadettes with the operator's mistakes in its bibs: the race is saved whole, and
// what the rankings leave out of it is said at once, in a box after F and on standard error
// after an end request, where no one may be there to answer a box.
TEST(RaceBibs, WhatTheRankingsLeaveOutOfTheSavedRaceIsTold) {
    struct Row {
        const char* what;
        bool box;
        // Either queues a key for later or runs the clock and raises the request itself; runToEnd
        // then carries the program to its end in both cases.
        std::function<void(FakeTimer&)> end;
    } rows[] = {
        {"end button", true, [](FakeTimer& timer) { timer.key(9000, 'f'); }},
        {"end request", false,
         [](FakeTimer& timer) {
             // A failed assertion in here leaves only the lambda, not the test. The clock is
             // brought to 9000 first, the moment at which the other row presses its key.
             ASSERT_TRUE(timer.runUntil(9000));
             ASSERT_TRUE(requestEndAsTheSystemDoes());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder place;
        // An earlier heat of the day, saved with a bib of its own to mend: not told again.
        place.write("zanto.dat", "START>14-03-2003 09:00:00\r\nSTOP  1]    10.00 77\r\n\r\n");
        place.write("iscritti.csv", cadets);
        FakeTimer timer(place.path(), morning);
        timer.startUp();
        timer.key(100, 'v');
        for (int stop = 0; stop < 7; ++stop) {
            // Seven stops, from 1400 to 5300 ms, all in the log by the time it is read at 8000.
            timer.key(1400 + 650 * stop, 's');
        }
        ASSERT_TRUE(timer.runUntil(8000));
        std::vector<std::string> times;
        // Stop 1 gets a good bib and stop 4 a name in capitals, which must find bib 5. Stop 7 has
        // a word after its bib: it still counts as bib 2 and so repeats stop 6.
        const std::string log = withNotes(
            timer.logText(), {"1", "99", "", "CONTI ZO\xCB", "3", "2", "2 CADUTA"}, times);
        ASSERT_EQ(times.size(), 7u) << timer.logText();
        timer.app.mainWindow().setText(400, log);
        // Boxes shown before the end are counted apart, so that only a box caused by the end is
        // judged.
        const std::size_t boxesBefore = timer.fake.boxes().shown().size();
        ::testing::internal::CaptureStderr();
        row.end(timer);
        ASSERT_TRUE(timer.runToEnd(20'000));
        const std::string console = ::testing::internal::GetCapturedStderr();

        const std::string race = "gara 2 (partenza 10:25:00), ";
        // Arrivals count from 1 and times from 0, so arrival 2 quotes times[1]. Arrivals 1 and 4
        // have no fault to tell.
        const std::vector<std::string> told = {
            "Il log \xE8 salvato in zanto.dat, ma:\r\n\r\nnelle gare appena salvate questi "
            "arrivi non sono in classifica.",
            race + "arrivo 2 (" + times[1] + "): il pettorale 99 non \xE8 in elenco\r\n" + race +
                "arrivo 3 (" + times[2] + "): senza pettorale\r\n" + race + "arrivo 5 (" +
                times[4] +
                "): il pettorale 3 \xE8 della categoria CADETTI, la gara di CADETTE\r\n" + race +
                "arrivi 6 (" + times[5] + ") e 7 (" + times[6] +
                "): il pettorale 2 \xE8 dato due volte",
        };
        const auto& boxes = timer.fake.boxes().shown();
        if (row.box) {
            ASSERT_EQ(boxes.size(), boxesBefore + 1);
            for (const std::string& said : told) {
                EXPECT_NE(boxes.back().text.find(said), std::string::npos) << boxes.back().text;
            }
            EXPECT_EQ(boxes.back().text.find("77"), std::string::npos) << boxes.back().text;
        } else {
            EXPECT_EQ(boxes.size(), boxesBefore) << "no box: no one may be there";
            for (std::string said : told) {
                // Standard error has bare newlines and UTF-8 where the box has CRLF and
                // Windows-1252, so each expected piece is converted before the search.
                said = std::regex_replace(said, std::regex("\r\n"), "\n");
                EXPECT_NE(console.find(platform::utf8From1252(said)), std::string::npos) << console;
            }
        }
        EXPECT_NE(place.read("zanto.dat").find("STOP  7]"), std::string::npos)
            << "the race is saved";

        // The day's sheet ranks the runners only, each by the finishes that are surely hers.
        const std::string sheet = place.read("classifica-2003-03-14.html");
        const std::size_t general = sheet.find("<h2>Classifica generale</h2>");
        const std::size_t races = sheet.find("<h2>Le gare</h2>");
        const std::size_t mend = sheet.find("<h2>Da sistemare</h2>");
        ASSERT_NE(general, std::string::npos) << sheet;
        ASSERT_NE(races, std::string::npos) << sheet;
        ASSERT_NE(mend, std::string::npos) << sheet;
        const std::string ranked = sheet.substr(general, races - general);
        for (const char* name : {"Rossi Maria", "Conti Zo\xC3\xAB"}) {
            EXPECT_NE(ranked.find(name), std::string::npos) << name << "\n" << ranked;
        }
        // Bianchi is out because her bib stands on two stops, Verdi because the heat is not of his
        // category; 99 and 77 belong to nobody in the list.
        for (const char* name : {"Bianchi", "Verdi", "non in elenco", ">99<", ">77<"}) {
            EXPECT_EQ(ranked.find(name), std::string::npos) << name << "\n" << ranked;
        }
        EXPECT_EQ(sheet.find("Categoria CADETTI"), std::string::npos)
            << "no run of his own category for a runner in another's race";
        // The heat itself still shows the finishers the ranking leaves out. The search starts at
        // the races heading, past any earlier mention of the race.
        const std::string heat = sheet.substr(sheet.find("Gara 2", races), mend - races);
        for (const char* shown : {">99<", "Verdi Luca", "Bianchi Anna", "Conti Zo\xC3\xAB"}) {
            EXPECT_NE(heat.find(shown), std::string::npos) << shown << "\n" << heat;
        }
        // The sheet covers the whole day, so the earlier heat's 77, kept out of the message at the
        // end, is listed here.
        for (const char* listed :
             {"pettorale 77", "pettorale 99", "Pettorali ripetuti nella stessa gara",
              "categoria CADETTI in una gara di CADETTE"}) {
            EXPECT_NE(sheet.find(listed, mend), std::string::npos) << listed;
        }
    }
}

}  // namespace
}  // namespace zanto::testing
