/*
 * Rewrites or deletes the plan file under a running timer, lets the virtual clock pass the next
 * looks at the file, and checks that the window, the projector's runners and the problems text
 * agree on the outcome. EditedDay brings each day to the same point, a race under way with bib 13
 * written on its one stop, and the tests then save a changed plan through it or by hand. A change
 * is noticed only as the clock runs, so every write must be followed by a run before anything is
 * checked. Throughout, the log must keep what was typed, whatever the plan becomes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/race_day_window_layout.h"
#include "fake_timer.h"
#include "text_search.h"

namespace zanto::testing {
namespace {

// programma.csv mended in a spreadsheet while the program runs: the race-day window follows it.

const std::string header = "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n";
// Only the first row of a race carries its round, title and category; the rows after it leave them
// blank. A plan that drops a race's first row would lose its title too.
const std::string heat1 = "1;Batteria;60 M CADETTI BATT. 1;Cadetti;3;11\r\n1;;;;4;12\r\n";
// Kept apart from heat1 so that a test can leave bib 13 out of the heat or move it.
const std::string heat1Of13 = "1;;;;5;13\r\n";
const std::string heat2 = "2;Batteria;60 M CADETTI BATT. 2;Cadetti;3;21\r\n2;;;;4;22\r\n";
const std::string final3 = "3;Finale;60 M CADETTI FINALE;Cadetti;4;11\r\n3;;;;5;21\r\n";
const std::string plan = header + heat1 + heat1Of13 + heat2 + final3;

const char* const listCsv =
    "Pettorale;Cognome;Nome;Classe;Categoria\r\n"
    "11;Rossi;Anna;2A;Cadetti\r\n12;Bianchi;Ada;2B;Cadetti\r\n13;Verdi;Sara;2A;Cadetti\r\n"
    "21;Villa;Elia;3A;Cadetti\r\n22;Riva;Pia;3B;Cadetti\r\n";

// Binary mode keeps the CRLF and each byte as given on every platform. The stream is a temporary,
// closed at the end of the statement, so the file is complete before the clock runs on.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

bool contains(const std::string& text, const std::string& part) {
    return countOf(text, part) > 0;
}

// A day with its plan, heat 1 under way: one stop, and the order typed in the window wrote 13
// on it.
class EditedDay {
  public:
    // V at 1000 and the stop at 5000 give the 4.00 in the log. The assertions return only from
    // this method, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    void begin() {
        writeFile(timer.working / "programma.csv", plan);
        writeFile(timer.working / "iscritti.csv", listCsv);
        ASSERT_TRUE(timer.startUp());
        ASSERT_NE(timer.app.raceDay(), nullptr);
        timer.key(1000, 'v');
        timer.key(5000, 's');
        timer.click(5500, dayControl::orderEntry);
        ASSERT_TRUE(timer.runUntil(timer.type(5600, "13 ")));
        ASSERT_TRUE(contains(timer.logText(), "STOP  1]     4.00 13\r\n")) << timer.logText();
    }

    // The file saved (or, with nullptr, deleted) and the program run on for as long as two
    // looks at the file take.
    void save(const std::string* text) {
        const auto path = timer.working / "programma.csv";
        if (text != nullptr) {
            writeFile(path, *text);
        } else {
            std::filesystem::remove(path);
        }
        // The run is counted from the present virtual time, so saves can follow one another in one
        // test.
        ASSERT_TRUE(timer.runUntil(timer.nowMs() + 2100));
    }

    platform::fake::FakeWindow& window() { return timer.raceDayFakeWindow(); }
    std::string problems() { return window().text(dayControl::problems); }
    // The bibs the window lists for the race shown.
    std::vector<int> bibsShown() {
        std::vector<int> bibs;
        for (int i = 0; i < window().itemCount(dayControl::runners); ++i) {
            // The bib is read from a field of six characters after the first four of the item.
            // stoi skips leading blanks and stops at the first character that is no digit; it
            // throws if there is no number at all.
            bibs.push_back(std::stoi(window().item(dayControl::runners, i).substr(4, 6)));
        }
        return bibs;
    }
    // The bibs the projector is given for the race shown.
    std::vector<int> bibsProjected() {
        std::vector<int> bibs;
        // With no planned race the list stays empty, which fails the comparison with any row that
        // expects runners.
        if (const auto now = timer.app.raceDay()->plannedNow()) {
            for (const auto& runner : now->runners) {
                bibs.push_back(runner.bib);
            }
        }
        return bibs;
    }

    FakeTimer timer;
};

TEST(PlanEdit, TheWindowFollowsTheSavedPlan) {
    // heat1Of13 is left out and 13 comes back as a row of race 2, in lane 6.
    const std::string moved = header + heat1 + heat2 + "2;;;;6;13\r\n" + final3;
    const std::string added = plan + "4;Batteria;60 M CADETTE BATT. 1;Cadette;4;31\r\n";
    const std::string withoutHeat1 = header + heat2 + final3;
    const std::string unreadable = plan + "x;Batteria;;;5;22\r\n";
    const std::string noRaces = header;
    const std::string empty;
    // The numbers stay and the titles and runners change places, which tells following a race by
    // its number from following it by its title.
    const std::string swapped =
        header + "1;Batteria;60 M CADETTI BATT. 2;Cadetti;3;21\r\n1;;;;4;22\r\n" +
        "2;Batteria;60 M CADETTI BATT. 1;Cadetti;3;11\r\n2;;;;4;12\r\n2;;;;5;13\r\n" + final3;
    struct Row {
        const char* what;
        // A pointer, so that a deleted file (null) differs from an empty one (a pointer to an
        // empty string).
        const std::string* saved;  // null: the file deleted
        const char* title;         // the race shown after
        std::vector<int> bibs;     // its runners, in the window and to the projector
        // Parts to be found in the problems text, not the whole of it; an empty list demands that
        // the text be empty.
        std::vector<std::string> said;
        int races;  // in the window's plan
    } rows[] = {
        {"a runner moved to another heat",
         &moved,
         "Gara 1 - Batteria: 60 M CADETTI BATT. 1",
         {11, 12},
         {"Il pettorale 13 non corre in questa gara: corre nella gara 2 (60 M CADETTI BATT. 2).",
          "Lo stop 1 resta al pettorale 13 scritto prima del cambio del programma: correggere "
          "l'ordine."},
         3},
        {"two heats swap places: the race shown is the one of its number",
         &swapped,
         "Gara 1 - Batteria: 60 M CADETTI BATT. 2",
         {21, 22},
         {"Il pettorale 13 non corre in questa gara: corre nella gara 2 (60 M CADETTI BATT. 1).",
          "Lo stop 1 resta al pettorale 13"},
         3},
        {"a race added", &added, "Gara 1 - Batteria: 60 M CADETTI BATT. 1", {11, 12, 13}, {}, 4},
        {"the race shown removed",
         &withoutHeat1,
         "Gara 2 - Batteria: 60 M CADETTI BATT. 2",
         {21, 22},
         {"La gara 1 non \xE8 pi\xF9 nel programma: ora la gara 2."},
         2},
        {"a row it cannot read: the last good plan stays",
         &unreadable,
         "Gara 1 - Batteria: 60 M CADETTI BATT. 1",
         {11, 12, 13},
         {"programma.csv cambiato, ma 1 riga non si legge (riga 9: numero di gara non valido "
          "\xABx\xBB (da 1 a 9999): riga non letta): resta il programma letto prima. zanto "
          "--programma la elenca."},
         3},
        {"a plan without races: the last good plan stays",
         &noRaces,
         "Gara 1 - Batteria: 60 M CADETTI BATT. 1",
         {11, 12, 13},
         {"programma.csv cambiato, ma senza gare: resta il programma letto prima."},
         3},
        {"an empty file, as a save cut short leaves it",
         &empty,
         "Gara 1 - Batteria: 60 M CADETTI BATT. 1",
         {11, 12, 13},
         {"programma.csv cambiato, ma il file \xE8 vuoto: nessuna gara: resta il programma letto "
          "prima."},
         3},
        {"the file gone: the last plan stays",
         nullptr,
         "Gara 1 - Batteria: 60 M CADETTI BATT. 1",
         {11, 12, 13},
         {"programma.csv non c'\xE8 pi\xF9: resta il programma letto prima."},
         3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new day for each row: a plan taken or refused in one must not be the last good plan of
        // the next.
        auto day = std::make_unique<EditedDay>();
        ASSERT_NO_FATAL_FAILURE(day->begin());
        ASSERT_NO_FATAL_FAILURE(day->save(row.saved));
        EXPECT_EQ(day->window().text(dayControl::raceTitle), row.title);
        EXPECT_EQ(day->bibsShown(), row.bibs);
        EXPECT_EQ(day->bibsProjected(), row.bibs);
        // The count shows whether the new plan was taken even where the race on show looks the
        // same: 4 after a race is added, 2 after one is removed, 3 where the old plan stays.
        EXPECT_EQ(day->timer.app.raceDay()->plan().races().size(),
                  static_cast<std::size_t>(row.races));
        for (const std::string& said : row.said) {
            EXPECT_TRUE(contains(day->problems(), said)) << day->problems();
        }
        // A change that does not touch the race shown must pass without a word.
        if (row.said.empty()) {
            EXPECT_EQ(day->problems(), "");
        }
        // The log is the one record: what the order wrote stays.
        EXPECT_TRUE(contains(day->timer.logText(), "STOP  1]     4.00 13\r\n"))
            << day->timer.logText();
    }
}

// Goes through a refused save, a good one and the next start in a single day, so each step relies
// on the state the one before it left.
TEST(PlanEdit, AMendedPlanIsTakenOnceItReadsWholeAndTheNextStartFollowsIt) {
    EditedDay day;
    ASSERT_NO_FATAL_FAILURE(day.begin());
    // 21 typed for heat 1 is refused: the plan has it in heat 2.
    ASSERT_TRUE(day.timer.runUntil(day.timer.type(day.timer.nowMs() + 100, "21 ")));
    // Shows the rule under the first plan; the mended plan below puts 21 into this heat.
    ASSERT_TRUE(contains(day.problems(), "Il pettorale 21 non corre in questa gara"));

    // Saved with a row it cannot read, then mended: 21 moved into heat 1 and 13 out of it,
    // with a runner the list did not have.
    const std::string broken = header + heat1 + "1;;;;6;21\r\n" + heat2 + "1;;;;x;14\r\n";
    ASSERT_NO_FATAL_FAILURE(day.save(&broken));
    EXPECT_TRUE(contains(day.problems(), "riga 7: corsia non valida")) << day.problems();
    EXPECT_EQ(day.bibsShown(), (std::vector<int>{11, 12, 13}));
    // Written before the plan, so that the names are there when the plan's change is noticed: the
    // window must show 14 by name further down.
    writeFile(day.timer.working / "iscritti.csv",
              std::string(listCsv) + "14;Neri;Ugo;2C;Cadetti\r\n");
    // Only the first row of heat 2 is kept, as it carries the title. That leaves 21 in both heats,
    // drops 22 and makes heat 2 run as 21, 14, 13.
    const std::string mended = header + heat1 + "1;;;;6;21\r\n" +
                               heat2.substr(0, heat2.find('\n') + 1) +
                               "2;;;;5;14\r\n2;;;;6;13\r\n" + final3;
    ASSERT_NO_FATAL_FAILURE(day.save(&mended));
    // The complaint about the broken save must go once a good plan has been read.
    EXPECT_FALSE(contains(day.problems(), "programma.csv")) << day.problems();
    EXPECT_EQ(day.bibsShown(), (std::vector<int>{11, 12, 21}));
    // The order checked again: 13 stays on its stop until the order is mended, and says so.
    EXPECT_TRUE(contains(day.problems(), "Lo stop 1 resta al pettorale 13")) << day.problems();
    // Neither the refused 21 nor the two saves added anything to the log or changed its stop line.
    EXPECT_TRUE(day.timer.logText().ends_with("STOP  1]     4.00 13\r\n")) << day.timer.logText();
    EXPECT_TRUE(contains(day.window().item(dayControl::nextRunners, 1), "Neri Ugo"))
        << day.window().item(dayControl::nextRunners, 1);

    // The next V starts heat 2 as the file has it: its title, its runners to the projector.
    const std::int64_t v = day.timer.nowMs() + 500;
    // The keys are still in the order entry; Escape takes them out of it, so that the v starts a
    // race and is not typed as text.
    day.timer.key(v, '\x1b');
    day.timer.key(v + 300, 'v');
    ASSERT_TRUE(day.timer.runUntil(v + 800));
    EXPECT_EQ(day.window().text(dayControl::raceTitle), "Gara 2 - Batteria: 60 M CADETTI BATT. 2");
    // The title is the log's last line because no stop has been made since this start.
    EXPECT_TRUE(day.timer.logText().ends_with("\r\n60 M CADETTI BATT. 2\r\n"))
        << day.timer.logText();
    EXPECT_EQ(day.bibsProjected(), (std::vector<int>{21, 14, 13}));
}

// Size and time both stay the same, so only the content can show that the file changed.
TEST(PlanEdit, ASaveOfTheSameSizeAtTheSameTimeIsFollowedToo) {
    // As a file system that keeps times to the second shows two quick saves.
    EditedDay day;
    ASSERT_NO_FATAL_FAILURE(day.begin());
    const auto path = day.timer.working / "programma.csv";
    // Taken while the first plan is on disk, to be put back after the second is written and before
    // the clock runs again.
    const auto written = std::filesystem::last_write_time(path);
    const std::string moved = header + heat1 + heat2 + "2;;;;6;13\r\n" + final3;
    // Guards the premise: the row of 13 changes its race and lane digits and its place in the
    // file, but not its length.
    ASSERT_EQ(moved.size(), plan.size());
    writeFile(path, moved);
    std::filesystem::last_write_time(path, written);
    ASSERT_TRUE(day.timer.runUntil(day.timer.nowMs() + 2100));
    EXPECT_EQ(day.bibsShown(), (std::vector<int>{11, 12}));
    EXPECT_EQ(day.problems().find("programma.csv"), std::string::npos) << day.problems();
}

TEST(PlanEdit, RowsLeftOutAtTheStartAreSaidInTheWindow) {
    FakeTimer timer;
    writeFile(timer.working / "programma.csv", plan + "3;;;;6;9a\r\n");
    writeFile(timer.working / "iscritti.csv", listCsv);
    ASSERT_TRUE(timer.startUp());
    ASSERT_TRUE(timer.runUntil(100));
    EXPECT_TRUE(contains(timer.raceDayFakeWindow().text(dayControl::problems),
                         "programma.csv: 1 riga non si legge (riga 9: pettorale non valido \xAB"
                         "9a\xBB (da 1 a 6 cifre): riga non letta), le altre sono lette; zanto "
                         "--programma la elenca."))
        << timer.raceDayFakeWindow().text(dayControl::problems);
}

}  // namespace
}  // namespace zanto::testing
