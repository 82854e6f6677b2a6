/*
 * Plays race sessions on a fake timer, changes or unblocks files in the folder between sessions,
 * then starts a timer again and checks which files it makes anew and what it tells the user.
 * raceDay leaves an archive with one more race in the folder, and a later FakeTimer on the same
 * folder finds what was left there. The edits come after raceDay has returned and its timer is
 * gone. The outcome is measured against the files as they stood before the edit, a full export or
 * the expected text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "app/console_actions.h"
#include "fake_timer.h"
#include "log/saved_record.h"
#include "results/results_csv.h"

namespace zanto::testing {
namespace {

const platform::LocalTime morning{2003, 3, 14, 10, 25, 0, 0};
const platform::LocalTime dayBefore{2003, 3, 13, 9, 0, 0, 0};

// What zanto --esporta makes of the archive: the results file made again whole.
std::string exported(const std::filesystem::path& archive) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    exportResults(archive, {}, out, err);
    std::string bytes;
    // The export leaves the stream at its end, so reading has to go back to the start. c stays an
    // int because a byte FF held in a char could look like EOF.
    std::rewind(out);
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) {
        bytes += static_cast<char>(c);
    }
    std::fclose(out);
    std::fclose(err);
    return bytes;
}

// A session of one race, with the bibs typed after the stops.
void raceDay(const std::filesystem::path& folder, platform::LocalTime when = morning) {
    FakeTimer timer(folder, when);
    timer.startUp();
    timer.key(100, 'v');
    // 1500 less the start at 100 is 1400 ms, the 1,40 looked for in the results file.
    timer.key(1500, 's');
    timer.key(2200, 's');
    // The stops have to be in the log before its text is taken. A failed ASSERT here leaves only
    // raceDay, and the calling test goes on.
    ASSERT_TRUE(timer.runUntil(2500));
    std::string log = timer.logText();
    // Puts the bib just before the end of the stop's own line, which then ends in a blank, the bib
    // and CR LF, the form that the edits in the tests search for.
    log.insert(log.find("\r\n", log.find("STOP  1]")), " 12");
    log.insert(log.find("\r\n", log.find("STOP  2]")), " 7");
    timer.app.mainWindow().setText(400, log);
    timer.key(3000, 'f');
    ASSERT_TRUE(timer.runToEnd());
}

TEST(ArchiveMend, AnArchiveMendedInAnEditorRemakesEveryFileAtTheNextStart) {
    struct Row {
        const char* what;
        std::function<std::string(std::string)> edit;
        const char* mendedDay;  // nullptr: nothing to mend
        const char* dayShown;
    } rows[] = {
        {"a bib mended on the day of the race, same size",
         [](std::string archive) {
             // Searching from START>14 skips the race of the 13th, which has the same stops and
             // bibs. 12 becomes 21, so the file size does not change and cannot give the edit
             // away.
             const std::size_t stop = archive.find("STOP  1]", archive.find("START>14"));
             archive.replace(archive.find(" 12\r\n", stop), 3, " 21");
             return archive;
         },
         "2003-03-14", "14/03/2003"},
        {"a bib mended on an earlier day",
         [](std::string archive) {
             // The race of the 13th comes first in the archive, so the first match is its stop.
             // The file gets one byte shorter.
             archive.replace(archive.find(" 12\r\n"), 3, " 7");
             return archive;
         },
         "2003-03-13", "13/03/2003"},
        {"a race's title added",
         [](std::string archive) {
             // The 2 steps over CR LF, so the title becomes a line of its own right after the
             // START line.
             archive.insert(archive.find("\r\n", archive.find("START>14")) + 2, "60 M CADETTI\r\n");
             return archive;
         },
         "2003-03-14", "14/03/2003"},
        {"nothing changed", [](std::string archive) { return archive; }, nullptr, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder place;
        place.write("iscritti.csv",
                    "Pettorale;Cognome;Nome\r\n7;Popescu;Ionu\xC8\x9B\r\n12;Rossi;Ada\r\n"
                    "21;Verdi;Ugo\r\n");
        // The earlier day has to be played first, because the edits rely on the 13th standing
        // before the 14th in the archive.
        raceDay(place.path(), dayBefore);
        raceDay(place.path());
        ASSERT_TRUE(std::filesystem::exists(SavedRecord::pathFor(place.path() / "zanto.dat")));
        const std::string before[] = {place.read(resultsFileName),
                                      place.read("classifica-2003-03-13.html"),
                                      place.read("classifica-2003-03-14.html")};
        ASSERT_FALSE(before[1].empty()) << "the first start made the earlier day's files";

        place.write("zanto.dat", row.edit(place.read("zanto.dat")));
        FakeTimer next(place.path(), morning);
        next.startUp();
        const auto& boxes = next.fake.boxes().shown();
        const std::string results = place.read(resultsFileName);
        if (!row.mendedDay) {
            EXPECT_TRUE(boxes.empty() || boxes.back().text.find("cambiato") == std::string::npos);
            EXPECT_EQ(results, before[0]);
            continue;
        }
        ASSERT_FALSE(boxes.empty());
        const std::string& said = boxes.back().text;
        EXPECT_NE(said.find("zanto.dat \xE8 cambiato dall'ultimo salvataggio"), std::string::npos)
            << said;
        EXPECT_NE(said.find("rifatto per intero risultati.csv e le classifiche del " +
                            std::string(row.dayShown) + "."),
                  std::string::npos)
            << said;
        EXPECT_EQ(results, exported(place.path() / "zanto.dat"))
            << "the results file made again whole from the mended archive";
        const bool earlier = std::string(row.mendedDay) == "2003-03-13";
        // For an edit on the 13th earlier is true: its sheet must differ from before and that of
        // the 14th must be the same. For an edit on the 14th it is the reverse.
        EXPECT_EQ(place.read("classifica-2003-03-13.html") == before[1], !earlier);
        EXPECT_EQ(place.read("classifica-2003-03-14.html") == before[2], earlier);
        EXPECT_FALSE(std::filesystem::exists(place.path() / "zanto.dat.risultati"));

        // Once made again, the next start has nothing to mend.
        next.key(500, 'f');
        ASSERT_TRUE(next.runToEnd());
        FakeTimer third(place.path(), morning);
        third.startUp();
        for (const auto& box : third.fake.boxes().shown()) {
            EXPECT_EQ(box.text.find("cambiato"), std::string::npos) << box.text;
        }
    }
}

TEST(ArchiveMend, TheMendedBibNamesItsRunnerInEveryFile) {
    TempFolder place;
    place.write("iscritti.csv",
                "Pettorale;Cognome;Nome\r\n7;Popescu;Ionu\xC8\x9B\r\n12;Rossi;Ada\r\n");
    raceDay(place.path(), dayBefore);
    raceDay(place.path());
    std::string archive = place.read("zanto.dat");
    // The runner the second stop had moves to the first: a bib given twice in one race would
    // rank neither stop.
    archive.replace(archive.find(" 7\r\n"), 2, " 9");
    // This has to come after 7 became 9; the other way round, the search for 7 would hit this new
    // 7, as the first stop stands earlier.
    archive.replace(archive.find(" 12\r\n"), 3, " 7");
    place.write("zanto.dat", archive);
    FakeTimer next(place.path(), morning);
    next.startUp();
    const std::string results = place.read(resultsFileName);
    EXPECT_NE(results.find("2003-03-13;09:00:00;1;1;1,40;;7;7;Popescu;Ionu\xC8\x9B;"),
              std::string::npos)
        << results;
    EXPECT_EQ(results.find("2003-03-13;09:00:00;1;1;1,40;;12"), std::string::npos) << results;
    const std::string sheet = place.read("classifica-2003-03-13.html");
    EXPECT_NE(sheet.find("Ionu\xC8\x9B Popescu"), std::string::npos) << "name, then surname";
    EXPECT_EQ(sheet.find("Ada Rossi"), std::string::npos);
    EXPECT_NE(place.read("classifica-2003-03-13.csv").find("Popescu;Ionu\xC8\x9B"),
              std::string::npos);
}

// A day's sheet that a save could not write (a folder of its name, a file held open) is made at
// the next start, though zanto.dat is as the save left it.
TEST(ArchiveMend, ADaysFilesThatASaveCouldNotWriteAreMadeAtTheNextStart) {
    TempFolder place;
    const std::filesystem::path blocked = place.path() / "classifica-2003-03-14.csv";
    std::filesystem::create_directory(blocked);
    raceDay(place.path());
    ASSERT_TRUE(std::filesystem::is_directory(blocked));
    // remove takes a folder only when it is empty, so it would throw if the save had put something
    // inside.
    std::filesystem::remove(blocked);
    FakeTimer next(place.path(), morning);
    next.startUp();
    ASSERT_FALSE(next.fake.boxes().shown().empty());
    const std::string& said = next.fake.boxes().shown().back().text;
    EXPECT_NE(said.find("L'ultimo salvataggio non ha potuto scrivere tutti i file"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("le classifiche del 14/03/2003"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::is_regular_file(blocked));
    EXPECT_NE(place.read("classifica-2003-03-14.csv").find("Classifica"), std::string::npos);
}

}  // namespace
}  // namespace zanto::testing
