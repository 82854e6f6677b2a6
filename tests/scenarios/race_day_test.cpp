/*
 * Plays whole sessions of keys, clicks and joystick stops on the fake backend and compares the
 * race-day window, the log and the saved archive with expected text. The input calls place an
 * event at a millisecond of the fake clock, and runUntil carries the program to the moment whose
 * state the checks then read. The programme and the start list must lie in the working folder
 * before startUp, since without a programme there is no race-day window. Tests on the fixture
 * start from a fresh timer; table tests that need a new session for each row build their own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/control_ids.h"
#include "app/race_day_window_layout.h"
#include "fake_timer.h"
#include "text_search.h"

namespace zanto::testing {
namespace {

using platform::fake::FakeInput;

bool contains(const std::string& text, const std::string& part) {
    return countOf(text, part) > 0;
}

// Bibs 11 and 21 have two races, a heat and the final, so 21 typed during race 1 is answered with
// races 2 and 3. Lane 9 and bib 77 appear nowhere, and the tests use them as wrong entries.
const char* const planCsv =
    "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n"
    "1;Batteria;60 M CADETTI BATT. 1;Cadetti;3;11\r\n"
    "1;Batteria;60 M CADETTI BATT. 1;Cadetti;4;12\r\n"
    "1;Batteria;60 M CADETTI BATT. 1;Cadetti;5;13\r\n"
    "2;Batteria;60 M CADETTI BATT. 2;Cadetti;3;21\r\n"
    "2;Batteria;60 M CADETTI BATT. 2;Cadetti;4;22\r\n"
    "2;Batteria;60 M CADETTI BATT. 2;Cadetti;5;23\r\n"
    "3;Finale;60 M CADETTI FINALE;Cadetti;4;11\r\n"
    "3;Finale;60 M CADETTI FINALE;Cadetti;5;21\r\n";

// Holds the six bibs of the programme, in UTF-8: the bytes C3 B2 are one letter, which the window
// shows as the single byte F2.
const char* const listCsv =
    "Pettorale;Cognome;Nome;Classe;Categoria\r\n"
    "11;Rossi;Anna;2A;Cadetti\r\n12;Bianchi;Nicol\xC3\xB2;2B;Cadetti\r\n13;Verdi;Sara;2A;"
    "Cadetti\r\n"
    "21;Villa;Elia;3A;Cadetti\r\n22;Riva;Ada;3B;Cadetti\r\n23;Cattaneo;Pia;3C;Cadetti\r\n";

// Binary mode keeps the \r\n of the literals; text mode on Windows would write \r\r\n. The stream
// is a temporary that closes at the end of the statement, so the file is complete before startUp
// looks for it.
void writeFile(const std::filesystem::path& path, const char* text) {
    std::ofstream(path, std::ios::binary) << text;
}

// gtest builds a new object for each test, so no race or typed text passes from one to the next.
class RaceDay : public ::testing::Test {
  protected:
    void SetUp() override {
        writeFile(timer.working / "programma.csv", planCsv);
        writeFile(timer.working / "iscritti.csv", listCsv);
        ASSERT_TRUE(timer.startUp());
        // A fatal failure in SetUp keeps the test body from running, and the body goes straight to
        // this window.
        ASSERT_NE(timer.app.raceDay(), nullptr);
    }

    // Returns the time the typing has reached, which callers use as the base for their next input
    // so that events stay in order.
    std::int64_t type(std::int64_t ms, const std::string& text) { return timer.type(ms, text); }
    platform::fake::FakeWindow& dayWindow() { return timer.raceDayFakeWindow(); }
    std::string problemsShown() { return dayWindow().text(dayControl::problems); }

    FakeTimer timer;
};

TEST_F(RaceDay, TheWindowOpensBesideTheMainWindowWhichKeepsTheKeyboard) {
    ASSERT_TRUE(timer.runUntil(100));
    auto& day = dayWindow();
    EXPECT_TRUE(day.visible());
    // rfind from position 0 can match only at the start, so this is a starts-with check and the
    // rest of the caption is free.
    EXPECT_EQ(day.layout().caption.rfind("Giornata", 0), 0u);
    EXPECT_EQ(day.layout().placement, platform::WindowTemplate::Placement::pairRight);
    EXPECT_EQ(timer.mainFakeWindow().layout().placement,
              platform::WindowTemplate::Placement::pairLeft);
    EXPECT_EQ(timer.fake.keyboardWindow(), &timer.mainFakeWindow());
    EXPECT_EQ(day.text(dayControl::raceTitle), "Gara 1 - Batteria: 60 M CADETTI BATT. 1");
    ASSERT_EQ(day.itemCount(dayControl::runners), 3);
    // The first 38 characters are the lane and bib up to 12, the name in 20, a blank, and the
    // class in 5 from 33. The arrival follows at 38.
    EXPECT_EQ(day.item(dayControl::runners, 0).substr(0, 38),
              "   3    11  Rossi Anna           2A   ");
    EXPECT_EQ(day.text(dayControl::nextTitle), "Dopo: Gara 2 - Batteria: 60 M CADETTI BATT. 2");
    // The list's UTF-8 names in the window's own 1252.
    EXPECT_EQ(day.item(dayControl::runners, 1).substr(12, 15), "Bianchi Nicol\xF2 ");
}

TEST_F(RaceDay, ADayOfTwoHeatsAndAFinalTypedInTheWindow) {
    // Heat 1: V writes its title; three stops; the order by bib with a runner of another heat,
    // a bib not in the list and one given twice among it.
    timer.key(1000, 'v');
    // With the start at 1000, stops at 13340, 14100 and 16000 give 12.34, 13.10 and 15.00, and
    // gaps of 0.76 and 1.90.
    timer.key(13340, 's');
    timer.key(14100, ' ');
    timer.key(16000, ' ');
    timer.click(17000, dayControl::orderEntry);
    // A blank or a Return ends a bib. 13, 11 and 12 take stops 1, 2 and 3, while 21, 77 and the
    // second 13 each raise a problem and use up no stop.
    std::int64_t ms = type(17100, "13 21 77 11 13\r12 ");
    ASSERT_TRUE(timer.runUntil(ms));
    EXPECT_EQ(timer.fake.keyboardWindow(), &dayWindow());
    EXPECT_EQ(timer.logText(),
              "START>14-03-2003 10:25:01\r\n"
              "60 M CADETTI BATT. 1\r\n"
              "STOP  1]    12.34 13\r\n"
              "STOP  2]    13.10    +0.76 11\r\n"
              "STOP  3]    15.00    +1.90 12\r\n");
    EXPECT_TRUE(contains(problemsShown(),
                         "Il pettorale 21 non corre in questa gara: corre nella "
                         "gara 2 (60 M CADETTI BATT. 2) e nella gara 3 (60 M "
                         "CADETTI FINALE)."));
    EXPECT_TRUE(contains(problemsShown(), "Il pettorale 77 non \xE8 nella lista degli iscritti."));
    EXPECT_TRUE(contains(problemsShown(), "Il pettorale 13 \xE8 gi\xE0 stato dato."));
    // Row 2 is lane 5, bib 13, the first to arrive: the rows stay in lane order and only the place
    // is added.
    EXPECT_EQ(dayWindow().item(dayControl::runners, 2).substr(38, 4), "  1\xBA");

    // Esc gives the keys back to S; V starts heat 2 and writes its title.
    timer.key(ms, '\x1b');
    // Esc has to come before this, because in the entry a blank ends a bib instead of stopping a
    // lane. The start at ms + 500 makes the next two stops 8.00 and 8.50.
    timer.key(ms + 500, 'v');
    timer.key(ms + 500 + 8000, ' ');
    timer.key(ms + 500 + 8500, ' ');
    ASSERT_TRUE(timer.runUntil(ms + 9500));
    EXPECT_EQ(timer.fake.keyboardWindow(), &timer.mainFakeWindow());
    EXPECT_EQ(dayWindow().text(dayControl::raceTitle), "Gara 2 - Batteria: 60 M CADETTI BATT. 2");
    EXPECT_TRUE(contains(timer.logText(), "\r\n60 M CADETTI BATT. 2\r\nSTOP  1]     8.00\r\n"));

    // Heat 2 by lane, while the order is typed ahead of a stop: lane 3 waits for it.
    timer.click(ms + 10000, dayControl::byLaneToggle);
    // Lanes 5, 4 and 3 are bibs 23, 22 and 21 of heat 2. Lane 9 is empty and takes no stop, so 23
    // and 22 fill the two stops there are and 21 is left waiting.
    ms = type(ms + 10100, "5 4 9 3 ");
    ASSERT_TRUE(timer.runUntil(ms));
    EXPECT_TRUE(contains(problemsShown(), "In corsia 9 non corre nessuno in questa gara."));
    EXPECT_TRUE(contains(problemsShown(), "Pi\xF9 arrivati che stop: 21 aspetta uno stop."));
    timer.key(ms, '\x1b');
    timer.key(ms + 300, ' ');
    ASSERT_TRUE(timer.runUntil(ms + 500));
    EXPECT_TRUE(contains(timer.logText(),
                         "STOP  1]     8.00 23\r\n"
                         "STOP  2]     8.50    +0.50 22\r\n"));
    // The third time depends on how long the typing took, so only the line and its bib are
    // checked.
    EXPECT_TRUE(contains(timer.logText(), "+0.50 22\r\nSTOP  3]"));
    EXPECT_TRUE(timer.logText().ends_with(" 21\r\n")) << timer.logText();
    EXPECT_FALSE(contains(problemsShown(), "aspetta"));

    // The order retyped replaces what it wrote: Back over "3 " and then "4 5 3 ".
    timer.click(ms + 1000, dayControl::orderEntry);
    std::int64_t at = ms + 1100;
    // Eight Backs for the eight characters of "5 4 9 3 ", blanks included.
    for (int i = 0; i < 8; ++i) {
        timer.key(at, '\b');
        at += 100;
    }
    // Lane 4 now comes first, so 22 and 23 change places on stops 1 and 2 while the times stay
    // where they were.
    at = type(at, "4 5 3 ");
    ASSERT_TRUE(timer.runUntil(at));
    EXPECT_TRUE(contains(timer.logText(),
                         "STOP  1]     8.00 22\r\n"
                         "STOP  2]     8.50    +0.50 23\r\n"));

    // V for the final: one stop of heat 2 has no runner after Back over the last lane.
    timer.key(at, '\b');
    timer.key(at + 100, '\b');
    timer.key(at + 200, '\x1b');
    timer.key(at + 400, 'v');
    ASSERT_TRUE(timer.runUntil(at + 600));
    EXPECT_TRUE(contains(problemsShown(), "Gara 2: lo stop 3 \xE8 ancora senza corridore."));
    EXPECT_EQ(dayWindow().text(dayControl::raceTitle), "Gara 3 - Finale: 60 M CADETTI FINALE");
    EXPECT_TRUE(timer.logText().ends_with("\r\n60 M CADETTI FINALE\r\n"));

    // The day is saved as the log shows it: the archive is the one record.
    timer.key(at + 2000, 'f');
    ASSERT_TRUE(timer.runToEnd());
    EXPECT_TRUE(contains(timer.archive(), "STOP  1]    12.34 13\r\n"));
    // Bib 23 on the second stop is the retyped order, so the archive has the corrected lines and
    // not the first ones.
    EXPECT_TRUE(contains(timer.archive(), "STOP  2]     8.50    +0.50 23\r\n"));
}

// None of the typed bibs runs in race 1, so each is one problem: 77, 78, 79 and 80 are not in the
// list, and 21, 22 and 23 belong to heat 2.
TEST_F(RaceDay, ManyProblemsAtOnceShowTheFirstAndHowManyMore) {
    timer.key(1000, 'v');
    timer.key(2000, 's');
    timer.click(3000, dayControl::orderEntry);
    struct Row {
        const char* typed;
        std::size_t problems;
    } rows[] = {
        {"", 0},
        {"77 ", 1},
        {"77 21 78 ", 3},
        {"77 21 78 22 ", 4},
        {"77 21 78 22 79 ", 5},
        {"77 21 78 22 79 23 80 ", 7},
    };
    std::int64_t ms = 3100;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        // Emptied directly, so that the problems counted come from this row's bibs alone.
        dayWindow().setText(dayControl::orderEntry, "");
        ms = type(ms, row.typed) + 100;
        ASSERT_TRUE(timer.runUntil(ms));
        const std::vector<std::string>& problems = timer.app.raceDay()->problems();
        ASSERT_EQ(problems.size(), row.problems);
        std::string expected;
        // Up to four problems are shown whole; from five on, the first three and a count. Five
        // give 3 and "altri 2", seven give 3 and "altri 4", so the count is at least 2 and the
        // plural wording fits.
        const std::size_t shown = problems.size() > 4 ? 3 : problems.size();
        for (std::size_t i = 0; i < shown; ++i) {
            expected += (i == 0 ? "" : "\r\n") + problems[i];
        }
        if (shown < problems.size()) {
            expected += "\r\n\x85 e altri " + std::to_string(problems.size() - shown) +
                        " avvisi, dopo questi.";
        }
        EXPECT_EQ(problemsShown(), expected);
    }
}

TEST_F(RaceDay, TypingTheOrderWhileLanesRunMovesNoTime) {
    // Stops by the joystick's button at the very moments the entry takes keys and writes
    // bibs into the stop lines: each stop keeps the time of its own input.
    timer.key(1000, 'v');
    timer.click(1500, dayControl::orderEntry);
    const std::int64_t stops[] = {11000, 11250, 11500};
    std::int64_t typing = 10900;
    for (std::int64_t at : stops) {
        // The second input, 50 ms later, puts the buttons back to 0, so the next stop is a new
        // press. Against the start at 1000 the three presses give 10.00, 10.25 and 10.50.
        timer.at(at, FakeInput::joystickButtons(2, 2));
        timer.at(at + 50, FakeInput::joystickButtons(0, 2));
    }
    // Nine keys run from 10900 to 11900 around the stops. The blanks fall at 11150, 11525 and
    // 11900, so each bib is finished after its own stop has been made.
    for (char c : std::string("13 11 12 ")) {
        timer.key(typing, c);
        typing += 125;  // every other key at a stop's own millisecond
    }
    ASSERT_TRUE(timer.runUntil(13000));
    EXPECT_TRUE(contains(timer.logText(),
                         "STOP  1]    10.00 13\r\n"
                         "STOP  2]    10.25    +0.25 11\r\n"
                         "STOP  3]    10.50    +0.25 12\r\n"))
        << timer.logText();
    // The journal has the bibs within a second, as it has typing.
    ASSERT_TRUE(timer.runUntil(14100));
    // Read from disk while the session is still running, more than two seconds after the last key;
    // nothing has been saved with F.
    std::ifstream journal(timer.working / "zanto.dat.journal", std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(journal)), {});
    EXPECT_TRUE(contains(kept, "STOP  3]    10.50    +0.25 12\r\n")) << kept;
}

TEST_F(RaceDay, AltGivesTheMainWindowsCommandsFromTheWindowTimedAtTheKey) {
    timer.key(1000, 'v');
    timer.click(1500, dayControl::orderEntry);
    timer.key(2000, '1');
    // Timed from the start at 1000 this is 10.00. It falls between the two digits of 11, and the
    // entry must keep the half-typed bib: the next 1 and the blank complete it.
    timer.key(11000, 's', true);  // Alt+S
    timer.key(12000, '1');
    timer.key(12100, ' ');
    ASSERT_TRUE(timer.runUntil(13000));
    EXPECT_TRUE(contains(timer.logText(), "STOP  1]    10.00 11\r\n")) << timer.logText();
    EXPECT_EQ(timer.fake.keyboardWindow(), &dayWindow()) << "the keyboard stays in the entry";
    EXPECT_EQ(dayWindow().text(dayControl::orderEntry), "11 ");
}

// A bib without a blank after it is not yet written, since 1 may become 12. Leaving the entry or
// the race settles it; a stop given with Alt+S does not.
TEST(RaceDayLastWord, TheLastBibTypedCountsOnceTheOperatorLeavesTheEntry) {
    struct Row {
        const char* what;
        char key;      // after "13 11 12", with Alt unless Esc
        bool written;  // 12 on the third stop
    } rows[] = {
        {"nothing: it may still be being typed", 0, false},
        {"Esc back to S", '\x1b', true},
        {"the next race, and back", 'd', true},
        {"crea finale", 'n', true},
        {"Alt+S: a bib may be typed on after a stop", 's', false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FakeTimer timer;
        writeFile(timer.working / "programma.csv", planCsv);
        writeFile(timer.working / "iscritti.csv", listCsv);
        ASSERT_TRUE(timer.startUp());
        timer.key(1000, 'v');
        timer.key(2000, 's');
        timer.key(2200, ' ');
        timer.key(2400, ' ');
        timer.click(3000, dayControl::orderEntry);
        // No blank after the 12: the three stops are there, and only the third waits for its bib.
        std::int64_t ms = timer.type(3100, "13 11 12") + 100;
        if (row.key != 0) {
            timer.key(ms, row.key, row.key != '\x1b');
        }
        // Comes back to the first race after moving on, as the bib must have been written to that
        // race's stop.
        if (row.key == 'd') {
            timer.key(ms + 200, 'r', true);
        }
        ASSERT_TRUE(timer.runUntil(ms + 500));
        const std::string log = timer.logText();
        EXPECT_EQ(contains(log, "STOP  2]"), true) << log;
        // The search starts at the third stop, so bibs on the first two lines cannot satisfy it.
        // The leading blank and the line end keep " 12" from matching inside a time.
        const std::size_t third = log.find("STOP  3]");
        ASSERT_NE(third, std::string::npos) << log;
        EXPECT_EQ(log.substr(third).find(" 12\r\n") != std::string::npos, row.written) << log;
    }
}

TEST_F(RaceDay, AStartWithoutFinishersKeepsTheRace) {
    timer.key(1000, 'v');
    timer.key(2000, 'x');  // a false start
    timer.key(4000, 'v');
    ASSERT_TRUE(timer.runUntil(5000));
    EXPECT_EQ(dayWindow().text(dayControl::raceTitle), "Gara 1 - Batteria: 60 M CADETTI BATT. 1");
    const std::string log = timer.logText();
    // The first title must stand right after the first line end, that is on the line below START.
    EXPECT_EQ(log.find("60 M CADETTI BATT. 1"), log.find("\r\n") + 2);
    EXPECT_NE(log.rfind("60 M CADETTI BATT. 1"), log.find("60 M CADETTI BATT. 1"))
        << "the restart has its title too";
}

TEST_F(RaceDay, TheOperatorMovesToAnyRace) {
    // From race 1, two clicks reach race 3 and the third has nowhere to go. One step back then
    // gives race 2, which shows that the extra click was not counted.
    timer.click(500, dayControl::nextButton);
    timer.click(600, dayControl::nextButton);
    timer.click(700, dayControl::nextButton);  // past the last: stays
    ASSERT_TRUE(timer.runUntil(800));
    EXPECT_EQ(dayWindow().text(dayControl::raceTitle), "Gara 3 - Finale: 60 M CADETTI FINALE");
    EXPECT_EQ(dayWindow().text(dayControl::nextTitle), "Ultima gara del programma.");
    EXPECT_EQ(dayWindow().focus(), dayControl::orderEntry)
        << "a click leaves the keys to the entry";
    timer.click(900, dayControl::previousButton);
    ASSERT_TRUE(timer.runUntil(1000));
    EXPECT_EQ(dayWindow().text(dayControl::raceTitle), "Gara 2 - Batteria: 60 M CADETTI BATT. 2");
}

// A text that fits is padded with blanks; a longer one keeps one character less than the width and
// ends in the ellipsis byte 85. Sixteen letters, a blank and "Ugo" fill the 20 exactly; with
// seventeen, 19 characters and the ellipsis remain.
TEST(RaceDayRows, ANameOrClassLongerThanItsColumnEndsInAnEllipsisAndTheColumnsStay) {
    struct Row {
        const char* what;
        const char* surname;
        const char* className;
        std::string name;         // the row's name column, 20 characters
        std::string classColumn;  // and its class column, 5
    } rows[] = {
        {"a short name", "Neri", "2A", "Neri Ugo            ", "2A   "},
        {"a name of the column's width", "Bevilacquaaaaaaa", "2A", "Bevilacquaaaaaaa Ugo", "2A   "},
        {"a character more", "Bevilacquaaaaaaaa", "2A", "Bevilacquaaaaaaaa U\x85", "2A   "},
        {"a name of 30 and more, with accents", "Dell'Acqua Bevilacqua Nicol\xC3\xB2", "3A",
         "Dell'Acqua Bevilacq\x85", "3A   "},
        {"a long class", "Neri", "2A sport", "Neri Ugo            ", "2A s\x85"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        FakeTimer timer;
        writeFile(timer.working / "programma.csv",
                  "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n1;Batteria;60 M;;3;11\r\n");
        const std::string list = std::string("Pettorale;Cognome;Nome;Classe\r\n11;") + row.surname +
                                 ";Ugo;" + row.className + "\r\n";
        writeFile(timer.working / "iscritti.csv", list.c_str());
        ASSERT_TRUE(timer.startUp());
        ASSERT_TRUE(timer.runUntil(100));
        auto& day = timer.raceDayFakeWindow();
        ASSERT_EQ(day.itemCount(dayControl::runners), 1);
        const std::string shown = day.item(dayControl::runners, 0);
        EXPECT_EQ(shown.substr(12, 20), row.name);
        // Read at a fixed position, so a name that overran its 20 characters would push the class
        // away and fail here too.
        EXPECT_EQ(shown.substr(33, 5), row.classColumn);
    }
}

// The timer must still start; the null pointer is how the rest of the program sees that there is
// no race day.
TEST(RaceDayWithoutPlan, NoWindowOpens) {
    FakeTimer timer;
    ASSERT_TRUE(timer.startUp());
    EXPECT_EQ(timer.app.raceDay(), nullptr);
}

}  // namespace
}  // namespace zanto::testing
