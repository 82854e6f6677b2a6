/*
 * Runs races to their end in different ways and checks the results file, the day's sheets and what
 * the operator is told. The saved log is the source: its stop lines become rows, and tests bring
 * in typing mistakes by replacing the text of control 400 before the save. Other tests put an
 * archive, a start list or a journal in the folder before startUp, to stand for earlier sessions.
 * Files are read after runToEnd, once the save has taken place. What the save left undone goes to
 * one box after F, and to standard error after an end request.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "fake_timer.h"
#include "file_lock.h"
#include "log/journal.h"
#include "platform/os/end_requests.h"
#include "platform/windows1252.h"
#include "results/results_csv.h"

namespace zanto::testing {
namespace {

// Fixes the day, on which the dates in the rows, the sheets' file names and the 09:00 and 10:00
// races of the prepared logs depend.
const platform::LocalTime morning{2003, 3, 14, 10, 25, 0, 0};

// The rows that the stop lines of a saved log should give, times with a decimal comma.
std::string rowsFor(const std::string& log, const std::string& start, int raceOfDay) {
    // Groups 1 to 3 are the stop's number, seconds and hundredths; 4 and 5 are the gap, optional
    // because the first stop has none.
    static const std::regex stopLine(R"(STOP\s+(\d+)\]\s+(\d+)\.(\d\d)(?:\s+\+(\d+)\.(\d\d))?)");
    std::string rows;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), stopLine);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& stop = *it;
        // "STOP  2]    13.10    +0.76" of race 1 becomes "2003-03-14;10:25:00;1;2;13,10;0,76" and
        // eight semicolons. These leave the columns from the note to the title empty, so the
        // helper suits only logs without notes, bibs or titles.
        rows += "2003-03-14;" + start + ";" + std::to_string(raceOfDay) + ";" + stop.str(1) + ";" +
                stop.str(2) + "," + stop.str(3) + ";" +
                (stop[4].matched ? stop.str(4) + "," + stop.str(5) : "") + ";;;;;;;;\r\n";
    }
    return rows;
}

bool requestEndAsTheSystemDoes() {
#ifdef _WIN32
    // Windows ends a program by its console or session, not by SIGTERM.
    platform::requestEnd();
    return true;
#else
    // raise returns after the handler has run, so the request is already made when this returns.
    // The timer must have been started first: without a handler SIGTERM would end the test program
    // itself.
    return ::raise(SIGTERM) == 0;
#endif
}

// The three ways must give the same files. Two stops are made so that one row has a gap and the
// other has none.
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
             // A signal acts at once and cannot be queued like a key, so the race must first be
             // played up to this moment. An ASSERT that fails in here leaves only the lambda, not
             // the test.
             ASSERT_TRUE(timer.runUntil(3000));
             ASSERT_TRUE(requestEndAsTheSystemDoes());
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
        // Compared whole, so a second header, a repeated row or a missing byte order mark would
        // fail.
        EXPECT_EQ(timer.folder.read(resultsFileName),
                  std::string(utf8ByteOrderMark) + csvHeader({}) + rowsFor(log, "10:25:00", 1));
        // No bibs were typed, so both finishes belong under this heading.
        EXPECT_NE(timer.folder.read("classifica-2003-03-14.html").find("Arrivi senza pettorale"),
                  std::string::npos)
            << "the day's sheet is written whatever way the save went";
    }
}

// Five starts, of which only the third and the fifth have finishers: they must be races 1 and 2 of
// the day, not 3 and 5.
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
    // The first START after race 1's second stop is the fourth one, which was reset. It falls in
    // the second half but has no stop lines, so it adds no rows there.
    const std::size_t secondRace = log.find("START>", log.find("STOP  2]"));
    EXPECT_EQ(timer.folder.read(resultsFileName),
              std::string(utf8ByteOrderMark) + csvHeader({}) +
                  rowsFor(log.substr(0, secondRace), starts[2], 1) +
                  rowsFor(log.substr(secondRace), starts[4], 2))
        << log;
}

// A name typed onto a time, a time mistyped while the log box had the keyboard, a spreadsheet
// holding the results: the operator learns of each once the race is saved, never during it.
TEST(ResultsFile, WhatTheSaveLeftUndoneIsToldAfterTheEndButton) {
    // Declared outside the block so that the folder outlives the first timer: the second session
    // has to find the rows the first one could not deliver.
    TempFolder place;
    std::string waiting;
    {
        FakeTimer timer(place.path(), morning);
        timer.startUp();
        timer.key(100, 'v');
        timer.key(1500, 's');
        timer.key(2200, 's');
        timer.key(2900, 's');
        ASSERT_TRUE(timer.runUntil(3500));
        std::string log = timer.logText();
        // «2.36ROSSI»: the first stop line has no blank after its time.
        log.insert(log.find("\r\n", log.find("STOP  1]")), "ROSSI");
        const std::size_t third = log.find("STOP  3]");
        // The first point after "STOP  3]" is the one in the time, not in the gap, so 2.80 becomes
        // 2.4.
        log.replace(log.find('.', third), 3, ".4");  // one decimal left: no time
        timer.app.mainWindow().setText(400, log);
        // Only the difference is checked, so boxes shown before this point do not matter.
        const std::size_t boxesBefore = timer.fake.boxes().shown().size();
        {
            // Holds the results file during the save and lets go at the end of the inner block,
            // before the next session needs the file.
            FileLock spreadsheet(place.path() / resultsFileName);
            timer.key(4000, 'f');
            ASSERT_TRUE(timer.runToEnd());
        }
        const auto& boxes = timer.fake.boxes().shown();
        // One box has to carry both messages, the file in use and the unreadable line.
        ASSERT_EQ(boxes.size(), boxesBefore + 1) << log;
        const std::string& said = boxes.back().text;
        EXPECT_NE(said.find("\"risultati.csv\""), std::string::npos) << said;
        EXPECT_NE(said.find(": \xE8 aperto in un altro programma?"), std::string::npos) << said;
        EXPECT_NE(said.find("riga 4: \xABSTOP  3]"), std::string::npos) << said;
        EXPECT_EQ(said.find("riga 2"), std::string::npos) << "the glued note is read: " << said;
        waiting = place.read("zanto.dat.risultati");
        // Race 1, stop 1, 1.40, no gap, then the note. The third stop has no readable time and so
        // gets no row.
        EXPECT_NE(waiting.find(";1;1;1,40;;ROSSI"), std::string::npos) << waiting;
        EXPECT_NE(waiting.find(";1;2;"), std::string::npos) << waiting;
        EXPECT_EQ(waiting.find(";1;3;"), std::string::npos) << waiting;
    }
    FakeTimer next(place.path(), morning);
    next.startUp();
    const std::size_t boxesBefore = next.fake.boxes().shown().size();
    // This session has no race of its own; the save alone must deliver the rows.
    next.key(1000, 'f');
    ASSERT_TRUE(next.runToEnd());
    // The byte order mark and the header are added here, so the waiting file holds bare rows.
    EXPECT_EQ(place.read(resultsFileName), std::string(utf8ByteOrderMark) + csvHeader({}) + waiting)
        << "the waiting rows go in at the next save";
    EXPECT_EQ(next.fake.boxes().shown().size(), boxesBefore) << "and nothing more is said";
}

TEST(ResultsFile, ASheetThatCannotBeWrittenIsToldAfterTheEndButton) {
    TempFolder place;
    // A directory of the sheet's name makes the file impossible to write on any system, whatever
    // rights the test runs with.
    std::filesystem::create_directory(place.path() / "classifica-2003-03-14.csv");
    FakeTimer timer(place.path(), morning);
    timer.startUp();
    timer.key(100, 'v');
    timer.key(1500, 's');
    const std::size_t boxesBefore = timer.fake.boxes().shown().size();
    timer.key(3000, 'f');
    ASSERT_TRUE(timer.runToEnd());
    EXPECT_NE(place.read("zanto.dat").find("STOP  1]"), std::string::npos) << "the log is saved";
    // One sheet that fails must not hold back the log or the results.
    EXPECT_NE(place.read(resultsFileName).find("2003-03-14;10:25:00;1;1;"), std::string::npos);
    const auto& boxes = timer.fake.boxes().shown();
    ASSERT_EQ(boxes.size(), boxesBefore + 1);
    EXPECT_NE(boxes.back().text.find("classifica-2003-03-14.csv"), std::string::npos)
        << boxes.back().text;
}

TEST(ResultsFile, AnEndRequestTellsWhatTheSaveLeftUndoneOnStandardError) {
    FakeTimer timer;
    timer.startUp();
    timer.key(100, 'v');
    timer.key(1500, 's');
    ASSERT_TRUE(timer.runUntil(2000));
    // One decimal is no time. The line is the third of the log, after START and the first stop,
    // which gives "riga 3" below.
    timer.app.mainWindow().setText(400, timer.logText() + "STOP  2]    1.5\r\n");
    const std::size_t boxesBefore = timer.fake.boxes().shown().size();
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(requestEndAsTheSystemDoes());
    ASSERT_TRUE(timer.runToEnd(10'000));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(timer.fake.boxes().shown().size(), boxesBefore) << "no box: no one may be there";
    // The quotation marks are two bytes each here, where the box has one: standard error gets
    // UTF-8, the box 1252.
    EXPECT_NE(said.find("riga 3: \xC2\xABSTOP  2]    1.5\xC2\xBB"), std::string::npos) << said;
    EXPECT_NE(said.find("Il log \xC3\xA8 salvato"), std::string::npos) << "in UTF-8: " << said;
}

TEST(ResultsFile, ARecoveredSessionsRacesAreAddedWhenItIsSaved) {
    TempFolder folder;
    // One race with a finisher is already saved for the day, so the recovered race becomes number
    // 2. Its own row is not added again: the results hold the recovered race only.
    folder.write("zanto.dat", "START>14-03-2003 09:00:00\r\nSTOP  1]    10.00\r\n\r\n");
    const std::string lost = "START>14-03-2003 10:00:00\r\nSTOP  1]    12.34 ROSSI\r\n";
    // The journal must be on disk before startUp, which picks it up as the lost session.
    ASSERT_TRUE(Journal(RaceLog::journalPathFor(folder.path() / "zanto.dat")).write(lost).ok);

    FakeTimer timer(folder.path(), morning);
    timer.startUp();
    timer.key(1000, 'f');
    ASSERT_TRUE(timer.runToEnd());
    EXPECT_EQ(folder.read(resultsFileName), std::string(utf8ByteOrderMark) + csvHeader({}) +
                                                "2003-03-14;10:00:00;2;1;12,34;;ROSSI;;;;;;;\r\n");
}

TEST(ResultsFile, ASaveNamesTheRunnersByBibAndWritesTheDaysSheet) {
    TempFolder folder;
    folder.write("zanto.dat", "START>14-03-2003 09:00:00\r\nSTOP  1]    10.00 7\r\n\r\n");
    // This list is in 1252, with F2 as a single byte, while the results and the sheet are expected
    // in UTF-8.
    folder.write("iscritti.csv",
                 "Pettorale;Cognome;Nome;Categoria\r\n7;Rossi;Maria;CADETTE\r\n"
                 "8;Nicol\xF2;Luca;CADETTI\r\n");
    const std::string lost =
        "START>14-03-2003 10:00:00\r\n60 M BATT. 2\r\n"
        "STOP  1]    12.34 8\r\nSTOP  2]    12.50    +0.16 7 CADUTA\r\n";
    ASSERT_TRUE(Journal(RaceLog::journalPathFor(folder.path() / "zanto.dat")).write(lost).ok);

    FakeTimer timer(folder.path(), morning);
    timer.startUp();
    timer.key(1000, 'f');
    ASSERT_TRUE(timer.runToEnd());
    // The note column keeps what was typed, "7 CADUTA", and the bib taken from it stands in its
    // own column with the runner's data after it. The log's title line fills the last column.
    EXPECT_EQ(folder.read(resultsFileName),
              std::string(utf8ByteOrderMark) + csvHeader({}) +
                  "2003-03-14;10:00:00;2;1;12,34;;8;8;Nicol\xC3\xB2;Luca;;;CADETTI;60 M BATT. 2\r\n"
                  "2003-03-14;10:00:00;2;2;12,50;0,16;7 CADUTA;7;Rossi;Maria;;;CADETTE;60 M BATT. "
                  "2\r\n");
    const std::string sheet = folder.read("classifica-2003-03-14.html");
    const auto cadette = sheet.find("Categoria CADETTE");
    const auto cadetti = sheet.find("Categoria CADETTI");
    ASSERT_NE(cadette, std::string::npos);
    ASSERT_NE(cadetti, std::string::npos);
    EXPECT_LT(cadette, cadetti) << "in the order of the start list";
    // Bib 7 ran 10.00 in the archive's race and 12.50 in the recovered one, so the ranking has to
    // read the whole day and not just the part being saved.
    EXPECT_NE(sheet.find("10.00", cadette), std::string::npos)
        << "the best of the day's two runs, from both sessions";
    EXPECT_NE(sheet.find("Luca Nicol\xC3\xB2"), std::string::npos) << "name, then surname";
    EXPECT_NE(folder.read("classifica-2003-03-14.csv").find("Rossi;Maria;;;CADETTE;10,00;2;12,50"),
              std::string::npos);
}

// Bib 3 is the only CADETTI runner, for the finish in another category's race; 77 and 99 are
// missing, for the unknown ones. EB is a 1252 letter that the sheet must give in UTF-8.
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
    // The last part takes the rest of the line up to \r, so a note lands after the gap and not
    // between time and gap. One digit for the number limits this to nine stops.
    static const std::regex stopLine(R"(STOP  (\d)\]\s+(\d+\.\d\d)[^\r]*)");
    std::string out;
    std::size_t at = 0;
    std::size_t note = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), stopLine);
         it != std::sregex_iterator(); ++it, ++note) {
        const std::size_t end = static_cast<std::size_t>(it->position() + it->length());
        // Copies everything since the last match, so START and the line ends pass through
        // unchanged. An empty note still adds a blank, and at() throws if there are more stops
        // than notes.
        out += log.substr(at, end - at) + " " + notes.at(note);
        times.push_back(it->str(2));
        at = end;
    }
    return out + log.substr(at);
}

// A heat of cadettes with the operator's mistakes in its bibs: the race is saved whole, and
// what the rankings leave out of it is said at once, in a box after F and on standard error
// after an end request, where no one may be there to answer a box.
TEST(ResultsFile, WhatTheRankingsLeaveOutOfTheSavedRaceIsTold) {
    struct Row {
        const char* what;
        bool box;
        std::function<void(FakeTimer&)> end;
    } rows[] = {
        {"end button", true, [](FakeTimer& timer) { timer.key(9000, 'f'); }},
        {"end request", false,
         [](FakeTimer& timer) {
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
            // Seven stops from 1400 to 5300; with the start at 100 their times run from 1.30 to
            // 5.20.
            timer.key(1400 + 650 * stop, 's');
        }
        ASSERT_TRUE(timer.runUntil(8000));
        std::vector<std::string> times;
        // Stops 1 and 4 are good, the fourth by name in capitals instead of bib. The others are an
        // unknown bib, no bib, a runner of another category, and bib 2 given twice.
        const std::string log = withNotes(
            timer.logText(), {"1", "99", "", "CONTI ZO\xCB", "3", "2", "2 CADUTA"}, times);
        ASSERT_EQ(times.size(), 7u) << timer.logText();
        timer.app.mainWindow().setText(400, log);
        const std::size_t boxesBefore = timer.fake.boxes().shown().size();
        ::testing::internal::CaptureStderr();
        row.end(timer);
        ASSERT_TRUE(timer.runToEnd(20'000));
        const std::string console = ::testing::internal::GetCapturedStderr();

        const std::string race = "gara 2 (partenza 10:25:00), ";
        // The second text joins its lines in order, so one find also checks that nothing stands
        // between them. Stops 1 and 4 must not come up there.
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
            // Bib 77 belongs to the race saved before and must not be told again.
            EXPECT_EQ(boxes.back().text.find("77"), std::string::npos) << boxes.back().text;
        } else {
            EXPECT_EQ(boxes.size(), boxesBefore) << "no box: no one may be there";
            for (std::string said : told) {
                // Standard error has plain \n and UTF-8, so the expected text is changed to match;
                // the loop takes a copy for this.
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
        // The slice ends where the list of races begins, so a name found there is really in the
        // ranking.
        const std::string ranked = sheet.substr(general, races - general);
        for (const char* name : {"Maria Rossi", "Zo\xC3\xAB Conti"}) {
            EXPECT_NE(ranked.find(name), std::string::npos) << name << "\n" << ranked;
        }
        // Bianchi has two finishes with one bib, and neither can be taken as hers; Verdi ran in
        // another category's race.
        for (const char* name : {"Bianchi", "Verdi", "non in elenco", ">99<", ">77<"}) {
            EXPECT_EQ(ranked.find(name), std::string::npos) << name << "\n" << ranked;
        }
        EXPECT_EQ(sheet.find("Categoria CADETTI"), std::string::npos)
            << "no run of his own category for a runner in another's race";
        const std::string heat = sheet.substr(sheet.find("Gara 2", races), mend - races);
        // Left out of the ranking does not mean left out of the race: its own table still shows
        // who was written on each stop.
        for (const char* shown : {">99<", "Luca Verdi", "Anna Bianchi", "Zo\xC3\xAB Conti"}) {
            EXPECT_NE(heat.find(shown), std::string::npos) << shown << "\n" << heat;
        }
        // Unlike the box, this section covers the whole day, so the earlier race's 77 stands
        // beside the 99 just saved.
        for (const char* listed :
             {"pettorale 77", "pettorale 99", "Pettorali ripetuti nella stessa gara",
              "categoria CADETTI in una gara di CADETTE"}) {
            EXPECT_NE(sheet.find(listed, mend), std::string::npos) << listed;
        }
    }
}

}  // namespace
}  // namespace zanto::testing
