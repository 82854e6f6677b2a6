/*
 * Tests the program's start: the parsing of its options, the console actions they lead to, and the
 * choice of the folder it works in. The tables of arguments go through parseCommandLine and check
 * the fields or the words of the mistake. The console tests go one step further, through
 * runConsole, which runs the action and gives back its status and both outputs. Archives and start
 * lists are written byte by byte into a TempFolder, because line ends and encodings are part of
 * what is tested. Tests that enter a working folder change the current folder of the whole process
 * and must put it back.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/console_actions.h"
#include "app/working_folder.h"
#include "console_output.h"
#include "platform/data_folders.h"
#include "temp_folder.h"
#include "utf16_bytes.h"

namespace zanto {
namespace {

using Action = CommandLine::Action;
using testing::TempFolder;

// The arguments as typed, for the trace of a row.
std::string commandText(const std::vector<std::string_view>& arguments) {
    std::string line;
    for (const auto argument : arguments) {
        line += std::string(argument) + " ";
    }
    return line;
}

// Each row pairs arguments with the fields they must give, and an empty format stands for the
// default separators. There is no column for the date, the seed, the places or the runners per
// heat, so rows with those options check that they are accepted together with their action, not
// the value read. The two 29 February rows are both real days: 2024 divides by 4, and 2000 by 400.
TEST(CommandLine, OptionsInItalianAndEnglish) {
    struct Row {
        std::vector<std::string_view> arguments;
        Action action;
        std::string folder;
        bool documents;
        std::string archive;
        CsvFormat format;
    } rows[] = {
        {{}, Action::run, "", false, "", {}},
        {{"--help"}, Action::help, "", false, "", {}},
        {{"-h"}, Action::help, "", false, "", {}},
        {{"--aiuto", "--nonsense"}, Action::help, "", false, "", {}},
        {{"--version"}, Action::version, "", false, "", {}},
        {{"--versione"}, Action::version, "", false, "", {}},
        {{"--cartella", "gare"}, Action::run, "gare", false, "", {}},
        {{"--folder=gare 2026"}, Action::run, "gare 2026", false, "", {}},
        {{"--documenti"}, Action::run, "", true, "", {}},
        {{"--documents"}, Action::run, "", true, "", {}},
        {{"--esporta"}, Action::exportResults, "", false, "", {}},
        {{"--export", "vecchio.dat"}, Action::exportResults, "", false, "vecchio.dat", {}},
        {{"--esporta", "--cartella", "gare"}, Action::exportResults, "gare", false, "", {}},
        {{"--esporta", "a.dat", "--separatore", ",", "--decimale", "."},
         Action::exportResults,
         "",
         false,
         "a.dat",
         {',', '.'}},
        {{"--export=a.dat", "--separator=,", "--decimal=."},
         Action::exportResults,
         "",
         false,
         "a.dat",
         {',', '.'}},
        {{"--classifica"}, Action::rankings, "", false, "", {}},
        {{"--ranking", "gara.dat", "--date", "2003-03-14"},
         Action::rankings,
         "",
         false,
         "gara.dat",
         {}},
        {{"--classifica", "--data=2003-03-14", "--cartella", "g"},
         Action::rankings,
         "g",
         false,
         "",
         {}},
        {{"--classifica", "--data", "2024-02-29"}, Action::rankings, "", false, "", {}},
        {{"--classifica", "--data", "2000-02-29"}, Action::rankings, "", false, "", {}},
        {{"--classifica", "--data", "2026-12-31"}, Action::rankings, "", false, "", {}},
        {{"--classifica", "--data", "2026-04-30"}, Action::rankings, "", false, "", {}},
        {{"--iscritti"}, Action::entrants, "", false, "", {}},
        {{"--entrants", "--documenti"}, Action::entrants, "", true, "", {}},
        {{"--programma"}, Action::plan, "", false, "", {}},
        {{"--plan", "--documenti"}, Action::plan, "", true, "", {}},
        {{"--batterie"}, Action::drawHeats, "", false, "", {}},
        {{"--heats", "--per-heat", "6", "--seed=12", "--overwrite"},
         Action::drawHeats,
         "",
         false,
         "",
         {}},
        {{"--finale", "CADETTI", "--cartella", "g"}, Action::drawFinal, "g", false, "", {}},
        {{"--final=ALLIEVE", "--places", "6", "--first", "0", "--date", "2003-03-14"},
         Action::drawFinal,
         "",
         false,
         "",
         {}},
    };
    for (const Row& row : rows) {
        // Names the row in every failure below; without it a failed check would not say which
        // arguments it was about.
        SCOPED_TRACE(commandText(row.arguments));
        const CommandLine command = parseCommandLine(row.arguments);
        // A row wrongly refused prints the parser's own message beside the unexpected action.
        EXPECT_EQ(command.action, row.action) << command.mistake;
        // An unset folder and an empty one look the same through value_or, so this column cannot
        // tell them apart.
        EXPECT_EQ(command.folder.value_or("").string(), row.folder);
        EXPECT_EQ(command.documentsFolder, row.documents);
        EXPECT_EQ(command.archive.string(), row.archive);
        EXPECT_EQ(command.format.separator, row.format.separator);
        EXPECT_EQ(command.format.decimal, row.format.decimal);
    }
}

// `said` is a piece of the message, so the wording around it may change freely. The date rows keep
// two mistakes apart: 14-03-2003 and 2026-5-14 have the wrong shape and get the expected form,
// while 2026-02-31 has the right shape and is named as a day that does not exist. 2100 divides by
// 100 but not by 400, so it has no 29 February. The message repeats the option as it was typed,
// --data or --date. After --finale, another option is not taken for the category.
TEST(CommandLine, MistakesAreNamed) {
    struct Row {
        std::vector<std::string_view> arguments;
        const char* said;
    } rows[] = {
        {{"--colore"}, "opzione sconosciuta: --colore"},
        {{"-x"}, "opzione sconosciuta: -x"},
        {{"gare"}, "argomento inatteso: gare"},
        {{"--cartella"}, "manca la cartella"},
        {{"--cartella", "a", "--documenti"}, "una sola cartella"},
        {{"--esporta", "a.dat", "b.dat"}, "argomento inatteso: b.dat"},
        {{"--esporta", "--separatore", "|"}, "--separatore vuole"},
        {{"--esporta", "--decimale"}, "--decimale vuole"},
        {{"--separatore", ","}, "valgono solo con --esporta"},
        {{"--esporta", "--separatore", ",", "--decimale", ","}, "devono essere diversi"},
        {{"--documenti=si"}, "non vuole un valore"},
        {{"--classifica", "--data", "14-03-2003"}, "--data vuole una data AAAA-MM-GG"},
        {{"--classifica", "--data", "2003-13-01"}, "--data: il giorno 2003-13-01 non esiste"},
        {{"--classifica", "--data", "2026-00-10"}, "--data: il giorno 2026-00-10 non esiste"},
        {{"--classifica", "--data", "2026-02-31"}, "--data: il giorno 2026-02-31 non esiste"},
        {{"--classifica", "--date=2026-04-31"}, "--date: il giorno 2026-04-31 non esiste"},
        {{"--classifica", "--data", "2026-05-00"}, "--data: il giorno 2026-05-00 non esiste"},
        {{"--classifica", "--data", "2025-02-29"}, "--data: il giorno 2025-02-29 non esiste"},
        {{"--classifica", "--data", "2100-02-29"}, "--data: il giorno 2100-02-29 non esiste"},
        {{"--classifica", "--data", "2026-5-14"}, "--data vuole una data AAAA-MM-GG"},
        {{"--classifica", "--data"}, "--data vuole una data AAAA-MM-GG"},
        {{"--data", "2003-03-14"}, "--data vale solo con --classifica"},
        {{"--esporta", "--classifica"}, "una sola azione"},
        {{"--classifica", "--iscritti"}, "una sola azione"},
        {{"--classifica", "--classifica"}, "--classifica due volte"},
        {{"--iscritti=x"}, "non vuole un valore"},
        {{"--batterie", "--per-batteria", "11"}, "--per-batteria vuole un numero da 1 a 10"},
        {{"--batterie", "--per-batteria", "0"}, "--per-batteria vuole un numero da 1 a 10"},
        {{"--batterie", "--seme", "12a"}, "--seme vuole il numero"},
        {{"--batterie", "--seme", "0"}, "--seme vuole il numero"},
        {{"--per-batteria", "6"}, "valgono solo con --batterie"},
        {{"--seme", "6"}, "valgono solo con --batterie"},
        {{"--finale"}, "--finale vuole la categoria"},
        {{"--finale", "--posti", "6"}, "--finale vuole la categoria"},
        {{"--finale", "A", "--posti", "12"}, "--posti vuole un numero da 1 a 10"},
        {{"--finale", "A", "--primi", "x"}, "--primi vuole un numero da 0 a 10"},
        {{"--batterie", "--posti", "6"}, "valgono solo con --finale"},
        {{"--primi", "2"}, "valgono solo con --finale"},
        {{"--finale", "A", "--sovrascrivi"}, "--sovrascrivi vale solo con --batterie"},
        {{"--batterie", "--finale", "A"}, "una sola azione"},
        {{"--batterie", "--data", "2003-03-14"}, "--data vale solo con --classifica o --finale"},
        {{"--batterie", "--rete"}, "--rete vale solo aprendo il cronometro"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.said);
        const CommandLine command = parseCommandLine(row.arguments);
        // The action is checked as well as the text, as it is the action that keeps a wrong line
        // from opening the window or writing files.
        EXPECT_EQ(command.action, Action::mistake);
        EXPECT_NE(command.mistake.find(row.said), std::string::npos) << command.mistake;
    }
}

// The port may be left out, so a word after --rete that is itself an option, such as --cartella,
// must not be taken for it; the default 8765 holds then. The order of --rete and --riservato does
// not matter. In the row without --rete the port is a filler that is not compared.
TEST(CommandLine, LiveResultsOnTheNetwork) {
    struct Row {
        std::vector<std::string_view> arguments;
        bool web;
        int port;
        bool privateNames;
        std::string folder;
    } rows[] = {
        {{}, false, 0, false, ""},
        {{"--rete"}, true, 8765, false, ""},
        {{"--web", "9000"}, true, 9000, false, ""},
        {{"--rete=80"}, true, 80, false, ""},
        {{"--rete", "--riservato"}, true, 8765, true, ""},
        {{"--private", "--web", "65535", "--cartella", "gare"}, true, 65535, true, "gare"},
        {{"--rete", "--cartella", "gare"}, true, 8765, false, "gare"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(commandText(row.arguments));
        const CommandLine command = parseCommandLine(row.arguments);
        ASSERT_EQ(command.action, Action::run) << command.mistake;
        // Must be an ASSERT: the checks below read through the optional, which may not be done
        // when it is empty. A failure here ends the test, so the rows after it are not run.
        ASSERT_EQ(command.web.has_value(), row.web);
        EXPECT_EQ(command.folder.value_or("").string(), row.folder);
        if (row.web) {
            EXPECT_EQ(command.web->port, row.port);
            EXPECT_EQ(command.web->privateNames, row.privateNames);
            EXPECT_EQ(command.web->bindAddress, "0.0.0.0");
        }
    }
    // Port 0 is refused here although WebOptions takes it as any free port: on the command line
    // the range starts at 1. 65536 is one past the largest port. "80a" and "+80" show that the
    // whole word must be digits, with no sign and nothing left over. --riservato without --rete is
    // a mistake and is not silently ignored.
    const struct {
        std::vector<std::string_view> arguments;
        const char* said;
    } mistakes[] = {
        {{"--riservato"}, "--riservato vale solo con --rete"},
        {{"--rete", "0"}, "una porta da 1 a 65535"},
        {{"--rete", "65536"}, "una porta da 1 a 65535"},
        {{"--rete", "80a"}, "una porta da 1 a 65535, non \"80a\""},
        {{"--rete=+80"}, "una porta"},
        {{"--rete", "--web"}, "due volte"},
        {{"--rete", "--esporta"}, "--rete vale solo aprendo il cronometro"},
        {{"--classifica", "--rete"}, "--rete vale solo aprendo il cronometro"},
        {{"--riservato=si", "--rete"}, "non vuole un valore"},
    };
    for (const auto& row : mistakes) {
        SCOPED_TRACE(row.said);
        const CommandLine command = parseCommandLine(row.arguments);
        EXPECT_EQ(command.action, Action::mistake);
        EXPECT_NE(command.mistake.find(row.said), std::string::npos) << command.mistake;
    }
}

using Console = testing::ConsoleOutput;

// Runs a console action with its output in files; the exit status, or -1 for "open the window".
Console runConsole(const std::vector<std::string_view>& arguments) {
    // The arguments are views. A temporary such as (folder.path() / "x").string() written in the
    // call lives until the end of the full expression, and so through the parsing and the action;
    // a vector of such views kept for later would not do.
    return testing::captureConsole([&](std::FILE* out, std::FILE* err) {
        return runConsoleAction(parseCommandLine(arguments), out, err).value_or(-1);
    });
}

// Help and version end with status 0 and write to the standard output. A mistake ends with another
// status, writes to the error output alone, and names the option it did not know.
TEST(CommandLine, HelpVersionAndMistakesEndWithoutAWindow) {
    const Console help = runConsole({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--esporta"), std::string::npos);
    EXPECT_NE(help.out.find("--cartella"), std::string::npos);
    // One spelling: the Start menu is the "menu Start", so the applications' menu is a menu too.
    EXPECT_EQ(help.out.find("men\xC3\xB9"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("o dal menu Start"), std::string::npos) << help.out;
    const Console version = runConsole({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("zanto 4.")) << version.out;
    const Console wrong = runConsole({"--colore"});
    EXPECT_NE(wrong.status, 0);
    EXPECT_TRUE(wrong.out.empty());
    EXPECT_NE(wrong.err.find("--colore"), std::string::npos);
    // A correct line that opens the window gives no status of its own, which runConsole turns into
    // -1.
    EXPECT_EQ(runConsole({"--cartella", "x"}).status, -1);
}

// The archive holds two days. Its name ends with D2, "Ò" in Windows-1252, which must come out as
// the UTF-8 bytes C3 92. The APPUNTO line after the finisher is the one skipped line; the empty
// line between the races is not counted.
TEST(CommandLine, ExportWritesEveryRaceOfTheArchive) {
    TempFolder folder;
    folder.write(
        "zanto.dat",
        "START>14-03-2003 09:00:00\r\nSTOP  1]    10.00 NICOL\xD2\r\nAPPUNTO\r\n\r\n"
        "START>15-03-2003 09:30:00\r\nSTOP  1]    11.00\r\nSTOP  2]    11.50    +0.50 \r\n");
    const std::string dat = (folder.path() / "zanto.dat").string();
    const Console csv = runConsole({"--esporta", dat});
    EXPECT_EQ(csv.status, 0) << csv.err;
    // The whole output is compared, byte order mark and header included. With the default format
    // 10.00 becomes 10,00 and the fields are parted by semicolons; the gap "+0.50" loses its sign
    // and becomes 0,50.
    EXPECT_EQ(csv.out, std::string(utf8ByteOrderMark) + csvHeader({}) +
                           "2003-03-14;09:00:00;1;1;10,00;;NICOL\xC3\x92;;;;;;;\r\n"
                           "2003-03-15;09:30:00;1;1;11,00;;;;;;;;;\r\n"
                           "2003-03-15;09:30:00;1;2;11,50;0,50;;;;;;;;\r\n");
    // The counts go to the error output, so that the standard output holds nothing but the CSV and
    // can be sent to a file.
    EXPECT_NE(csv.err.find("3 arrivati"), std::string::npos) << csv.err;
    EXPECT_NE(csv.err.find("1 riga saltata"), std::string::npos) << csv.err;

    const std::string inFolder = folder.path().string();
    EXPECT_EQ(runConsole({"--esporta", "--cartella", inFolder}).out, csv.out)
        << "without an archive, zanto.dat of the working folder";

    // For an archive that is not there the standard output must stay empty, without even the
    // header, so a failed export is not taken for one with no races.
    const Console missing = runConsole({"--esporta", (folder.path() / "nessuno.dat").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.out.empty());
    EXPECT_NE(missing.err.find("non si pu\xC3\xB2 leggere: il file o la sua cartella non esiste"),
              std::string::npos)
        << missing.err;
}

// The text after the time opens with bib 7, and that number joins the finisher to the start list
// lying in the archive's own folder. The text itself, "7 CADUTA", stays in its column as typed.
// TITOLO stands between START and the first STOP and lands in the last column, unlike the note
// after a finisher in the test before, which was skipped. F2 in the list is "ò" in Windows-1252
// and comes out as C3 B2.
TEST(CommandLine, ExportNamesTheRunnersOfTheStartListBesideTheArchive) {
    TempFolder folder;
    folder.write("zanto.dat",
                 "START>14-03-2003 09:00:00\r\nTITOLO\r\nSTOP  1]    10.00 7 CADUTA\r\n");
    folder.write("iscritti.csv",
                 "Pettorale;Cognome;Nome;Classe;Sesso;Categoria\r\n"
                 "7;D'Amico;Nicol\xF2;2A;F;CADETTE\r\n");
    const Console csv = runConsole({"--esporta", (folder.path() / "zanto.dat").string()});
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out, std::string(utf8ByteOrderMark) + csvHeader({}) +
                           "2003-03-14;09:00:00;1;1;10,00;;7 CADUTA;7;D'Amico;Nicol\xC3\xB2;2A;F;"
                           "CADETTE;TITOLO\r\n");
}

// The steps build on one another in the same folder: what one run leaves there decides which days
// the next one makes again, so their order cannot be changed. Bib 1 is twice in the start list,
// which leaves one line out, and bib 9 of the second day is in no line.
TEST(CommandLine, RankingsOfTheLatestDayOrOfTheDayAsked) {
    TempFolder folder;
    folder.write("zanto.dat",
                 "START>14-03-2003 09:00:00\r\nSTOP  1]    10.00 1\r\n\r\n"
                 "START>15-03-2003 09:00:00\r\nSTOP  1]    11.00 1\r\nSTOP  2]    11.50 9\r\n");
    folder.write("iscritti.csv", "Pettorale;Cognome\r\n1;Rossi\r\n1;Doppio\r\n");
    const std::string dat = (folder.path() / "zanto.dat").string();
    // The action prints one path to a line, so joining the names in the same way lets the
    // comparison check which files were written, their order, and that there were no others.
    const auto pathsOf = [&](std::initializer_list<const char*> names) {
        std::string paths;
        for (const char* name : names) {
            paths += (folder.path() / name).string() + "\n";
        }
        return paths;
    };
    const Console latest = runConsole({"--classifica", dat});
    EXPECT_EQ(latest.status, 0) << latest.err;
    EXPECT_EQ(latest.out,
              pathsOf({"risultati.csv", "classifica-2003-03-14.html", "classifica-2003-03-14.csv",
                       "premiazioni-2003-03-14.html", "classifica-2003-03-15.html",
                       "classifica-2003-03-15.csv", "premiazioni-2003-03-15.html"}))
        << "without a record of the last save, every day is made again";
    EXPECT_NE(latest.err.find("1 riga di iscritti.csv lasciata fuori; \"zanto --iscritti\" la "
                              "elenca."),
              std::string::npos)
        << latest.err;
    const std::string sheet = folder.read("classifica-2003-03-15.html");
    // Bib 1 is shown with its surname from the first of its two lines, and bib 9, which has none,
    // goes under the heading of bibs not in the list.
    EXPECT_NE(sheet.find("Rossi"), std::string::npos);
    EXPECT_NE(sheet.find("Pettorali non in elenco"), std::string::npos);

    // Asking for an earlier day must work through the English option names too; its files are
    // looked for on disk, not just in the output.
    const Console asked = runConsole({"--ranking", dat, "--date", "2003-03-14"});
    EXPECT_EQ(asked.status, 0) << asked.err;
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "classifica-2003-03-14.csv"));
    const std::string latestDay =
        pathsOf({"risultati.csv", "classifica-2003-03-15.html", "classifica-2003-03-15.csv",
                 "premiazioni-2003-03-15.html"});
    // The runs before have left a record for both days, so without a change the answer shrinks
    // from seven paths to four: the results file and the three of the latest day.
    EXPECT_EQ(runConsole({"--classifica", "--cartella", folder.path().string()}).out, latestDay)
        << "zanto.dat of the working folder; nothing changed since: the latest day only";
    // Two ways lead to the same table, and they must agree byte for byte.
    EXPECT_EQ(folder.read("risultati.csv"), runConsole({"--esporta", dat}).out)
        << "the results file made whole, as --esporta makes it";

    // A bib mended in an editor: the mended day is made again with the day asked for.
    std::string archive = folder.read("zanto.dat");
    // The text replaced is 7 characters long, "10.00 1", and so is the new one. find stops at the
    // first match, which is in the race of 14 March; the race of the 15th stays as it was, yet its
    // files are made too because it is the latest day.
    archive.replace(archive.find("10.00 1"), 7, "10.00 9");
    folder.write("zanto.dat", archive);
    EXPECT_EQ(runConsole({"--classifica", dat}).out,
              pathsOf({"risultati.csv", "classifica-2003-03-14.html", "classifica-2003-03-14.csv",
                       "premiazioni-2003-03-14.html", "classifica-2003-03-15.html",
                       "classifica-2003-03-15.csv", "premiazioni-2003-03-15.html"}));
    // The mended bib must reach the results file as well, not just the sheets of its day.
    EXPECT_NE(folder.read("risultati.csv").find("2003-03-14;09:00:00;1;1;10,00;;9;"),
              std::string::npos);

    const Console missing = runConsole({"--classifica", (folder.path() / "nessuno.dat").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("non si pu\xC3\xB2 leggere"), std::string::npos) << missing.err;
    // A start without a single finisher is a readable archive with nothing to rank: status 1, but
    // with a message different from that of the missing file.
    folder.write("vuoto.dat", "START>14-03-2003 09:00:00\r\n");
    const Console empty = runConsole({"--classifica", (folder.path() / "vuoto.dat").string()});
    EXPECT_EQ(empty.status, 1);
    EXPECT_NE(empty.err.find("nessuna gara con arrivati"), std::string::npos) << empty.err;

    // With LF alone the lines of the archive do not end where they seem to, so no finisher can be
    // found. The message must give that as the cause; "no race with finishers" would send the
    // reader looking in the wrong place.
    folder.write("lf.dat", "START>14-03-2003 09:00:00\nSTOP  1]    10.00 1\n\n");
    const Console lineFeeds = runConsole({"--classifica", (folder.path() / "lf.dat").string()});
    EXPECT_EQ(lineFeeds.status, 1);
    EXPECT_EQ(lineFeeds.err.find("nessuna gara con arrivati"), std::string::npos) << lineFeeds.err;
    EXPECT_NE(lineFeeds.err.find("finiscono con LF e non con CR LF"), std::string::npos)
        << lineFeeds.err;
    // The message quotes the text up to the first LF, between the guillemets C2 AB and C2 BB, and
    // not the whole run of joined lines.
    EXPECT_NE(lineFeeds.err.find("riga 1: \xC2\xABSTART>14-03-2003 09:00:00\xC2\xBB"),
              std::string::npos)
        << "the line named: " << lineFeeds.err;
}

// One line, one finisher: the words agree with the count.
TEST(CommandLine, CountsAgreeWithTheirWords) {
    // The words are checked in whole phrases because in Italian the count changes several of them
    // at once: riga and righe, lasciata and lasciate, la elenca and le elenca.
    struct Row {
        const char* archive;
        const char* startList;
        const char* exported;  // said by --esporta
        const char* ranked;    // said by --classifica
    };
    // Each NOTA follows a finisher and is skipped. In the start lists the second line with bib 1
    // is left out, and in the second row also the bib "x", which is no number: one line, then two.
    const Row rows[] = {
        {"START>14-03-2003 09:00:00\r\nSTOP  1]    10.00 1\r\nNOTA\r\n",
         "Pettorale;Cognome\r\n1;Rossi\r\n1;Doppio\r\n", "1 arrivato da",
         "1 riga di iscritti.csv lasciata fuori; \"zanto --iscritti\" la elenca."},
        {"START>14-03-2003 09:00:00\r\nSTOP  1]    10.00 1\r\nNOTA\r\nSTOP  2]    "
         "11.00\r\nNOTA\r\n",
         "Pettorale;Cognome\r\n1;Rossi\r\n1;Doppio\r\nx;Senza\r\n", "2 arrivati da",
         "2 righe di iscritti.csv lasciate fuori; \"zanto --iscritti\" le elenca."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.exported);
        TempFolder folder;
        folder.write("zanto.dat", row.archive);
        folder.write("iscritti.csv", row.startList);
        const std::string dat = (folder.path() / "zanto.dat").string();
        const Console csv = runConsole({"--esporta", dat});
        EXPECT_NE(csv.err.find(row.exported), std::string::npos) << csv.err;
        // The number of skipped lines is taken from the number of finishers, so each row must have
        // as many of one as of the other. A row with 1 finisher and 2 notes would need a column of
        // its own.
        const bool oneSkipped = std::string(row.exported).starts_with("1 ");
        EXPECT_NE(csv.err.find(oneSkipped ? "1 riga saltata" : "2 righe saltate"),
                  std::string::npos)
            << csv.err;
        const Console ranked = runConsole({"--classifica", dat});
        EXPECT_NE(ranked.err.find(row.ranked), std::string::npos) << ranked.err;
    }
}

// Goes through a missing list, a good one and one with problems, in the same folder. Unlike the
// export, this action answers on the standard output even when it ends with status 1, since the
// report is its result.
TEST(CommandLine, EntrantsSaysWhatTheStartListHolds) {
    TempFolder folder;
    const std::string inFolder = folder.path().string();
    const Console none = runConsole({"--iscritti", "--cartella", inFolder});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.out.find("nessun iscritto"), std::string::npos) << none.out;
    // The full path tells the operator which folder was searched; the hint after it covers a list
    // kept in the Documents folder while the command runs in another.
    EXPECT_NE(none.out.find("Cercato " + (folder.path() / "iscritti.csv").string()),
              std::string::npos)
        << "where it looked: " << none.out;
    EXPECT_NE(none.out.find("Il cronometro aperto dal menu lavora in Documenti/Zanto: l\xC3\xAC "
                            "guarda \"zanto --documenti --iscritti\"."),
              std::string::npos)
        << none.out;

    folder.write("iscritti.csv",
                 "Pettorale;Cognome;Classe;Sesso;Categoria\r\n"
                 "1;Rossi;2A;F;CADETTE\r\n2;Verdi;2A;M;CADETTI\r\n"
                 "3;Neri;2B;F;CADETTE\r\n");
    const Console good = runConsole({"--entrants", "--cartella", inFolder});
    EXPECT_EQ(good.status, 0);
    // Three runners give CADETTE 2 and CADETTI 1, F 2, and class 2A 2 and 2B 1. The pieces hold
    // the spaces between name and count, so a change in the width of the columns fails here.
    for (const char* said :
         {"3 iscritti",
          "Per categoria:\n  CADETTE                  2\n"
          "  CADETTI                  1\n",
          "Per sesso:\n  F                        2\n",
          "Per classe:\n  2A                       2\n  2B                       1\n",
          "Nessun problema."}) {
        SCOPED_TRACE(said);
        EXPECT_NE(good.out.find(said), std::string::npos) << good.out;
    }

    folder.write("iscritti.csv", "Pettorale;Cognome\r\n1;Rossi\r\nX;Verdi\r\n1;Neri\r\n");
    const Console bad = runConsole({"--iscritti", "--cartella", inFolder});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("1 iscritti"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("Problemi: 2\n  riga 3: pettorale non valido \xC2\xABX\xC2\xBB"),
              std::string::npos)
        << bad.out;
    EXPECT_NE(bad.out.find("riga 4: il pettorale 1 \xC3\xA8 gi\xC3\xA0 alla riga 2"),
              std::string::npos)
        << bad.out;
}

// What the program understood of the list, runner by runner, as written: the teacher's check
// before the race day. Nothing a terminal would take for a command reaches it.
TEST(CommandLine, EntrantsListsEveryRunnerAsRead) {
    // The control character row gives its length, 35, because the text holds a NUL at which a
    // plain literal would end: 19 bytes of header, 14 up to and including the NUL, 2 of line end.
    // Some expected lines are split into two literals because the letter "a" after an escape is a
    // hex digit and would be read into it.
    struct Row {
        const char* what;
        std::string list;
        std::vector<std::string> lines;  // each a line of the answer, UTF-8
        int status;
    } rows[] = {
        {"a UTF-8 list with names outside Windows-1252, composed",
         "Pettorale;Cognome;Nome;Classe;Categoria\r\n7;Popescu;Ionu\xC8\x9B;2A;CADETTE\r\n"
         "12;JOSE\xCC\x81;Luis;3B;CADETTI\r\n",
         {"Iscritti come letti:", "  Pett.  Nome                            Classe  Categoria",
          "  7      Popescu Ionu\xC8\x9B                   2A      CADETTE",
          "  12     JOS\xC3\x89 Luis                       3B      CADETTI", "Nessun problema."},
         0},
        {"a UTF-16 list with heats, tab separated",
         testing::utf16le(u"Pettorale\tCognome\tNome\tBatteria\r\n5\tL\u00E9a\tZo\u00EB\t2\r\n"),
         {"  Pett.  Nome                            Classe  Categoria       Batteria",
          "  5      L\xC3\xA9"
          "a Zo\xC3\xAB" +
              std::string(49, ' ') + "2"},
         0},
        {"control characters dropped and told by line",
         std::string("Pettorale;Cognome\r\n1;RO\x1B[31m\x07SSI\0\r\n", 35),
         {"  1      RO[31mSSI", "Problemi: 1",
          "  riga 2: caratteri di controllo tolti (pettorale 1): riga letta senza di essi"},
         1},
    };
    // In the first list E and the combining accent CC 81 must come out as the single "É", C3 89.
    // In the second the name takes 32 columns, the class 8 and the category 16, 56 in all; "Léa
    // Zoë" is 7 characters, hence the 49 spaces before heat 2. The width therefore counts
    // characters and not bytes. In the third the escape byte goes but "[31m" stays, as harmless
    // text.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder folder;
        folder.write("iscritti.csv", row.list);
        const Console said = runConsole({"--iscritti", "--cartella", folder.path().string()});
        EXPECT_EQ(said.status, row.status);
        for (const std::string& line : row.lines) {
            // The line ends on both sides make this a match of a whole line, so text added before
            // or after it is noticed.
            EXPECT_NE(said.out.find("\n" + line + "\n"), std::string::npos) << said.out;
        }
        for (const char c : said.out) {
            // char may be signed, and the bytes of accented letters would then be negative and
            // fail the check; as unsigned they are 0x80 or more and pass.
            const auto byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(byte >= 0x20 || c == '\n') << "control character " << int(byte);
        }
    }
}

// `nullopt` means that there is no Documents folder of its own. "$HOME" and "$HOME/" give it
// because they name the home folder itself, "$HOMEWORK/x" because the variable must end right
// after HOME, and "relative" because it is neither quoted nor a full path. A CR before the line
// end is accepted, comments and other folders are passed over, and of two assignments the last one
// counts.
TEST(WorkingFolder, DocumentsFolderAsXdgUserDirsRecordsIt) {
    const std::filesystem::path home = "/home/maestra";
    struct Row {
        const char* userDirs;
        std::optional<std::filesystem::path> documents;
    } rows[] = {
        {"", std::nullopt},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Scrivania\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documenti\"\n",
         home / "Documenti"},
        {"XDG_DOCUMENTS_DIR=\"/srv/documenti\"\r\n", std::filesystem::path("/srv/documenti")},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=relative\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/B\"\n", home / "B"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.userDirs);
        EXPECT_EQ(documentsFolderIn(row.userDirs, home), row.documents);
    }
}

// The three members of the environment are the current folder, the home and, where known, the
// Documents folder. Since chooseWorkingFolder gets them as arguments, made-up paths will do and
// nothing is read from the real machine.
TEST(WorkingFolder, TerminalMenuAndChosenFolder) {
    FolderEnvironment environment{"/tmp/here", "/home/maestra", std::nullopt};
    EXPECT_EQ(chooseWorkingFolder(parseCommandLine({}), environment), "/tmp/here");
    // Without a Documents folder, Zanto goes right under the home; once one is set below, it goes
    // under that.
    EXPECT_EQ(chooseWorkingFolder(parseCommandLine({"--documenti"}), environment),
              "/home/maestra/Zanto");
    environment.documents = "/home/maestra/Documenti";
    EXPECT_EQ(chooseWorkingFolder(parseCommandLine({"--documenti"}), environment),
              "/home/maestra/Documenti/Zanto");
    // A relative folder is taken from the current one, and an absolute one, in the next check,
    // stays as it is.
    EXPECT_EQ(chooseWorkingFolder(parseCommandLine({"--cartella", "gare"}), environment),
              "/tmp/here/gare");
    EXPECT_EQ(chooseWorkingFolder(parseCommandLine({"--cartella", "/srv/gare"}), environment),
              "/srv/gare");
}

// Neither "home" nor "home/Zanto" is there at the start, so entering has to make both levels.
TEST(WorkingFolder, MadeOnFirstStartAndEntered) {
    TempFolder folder;
    const auto before = std::filesystem::current_path();
    FolderEnvironment environment{folder.path(), folder.path() / "home", std::nullopt};
    std::string problem;
    const auto places = enterWorkingFolder(parseCommandLine({"--documenti"}), environment,
                                           folder.path() / "bin" / "zanto", problem);
    const auto entered = std::filesystem::current_path();
    // The old folder is put back before the first ASSERT. A failure would leave the function at
    // that point, and the tests after it would run inside a temporary folder.
    std::filesystem::current_path(before);
    ASSERT_TRUE(places.has_value()) << problem;
    EXPECT_EQ(places->folder, folder.path() / "home" / "Zanto");
    EXPECT_TRUE(std::filesystem::is_directory(places->folder));
    EXPECT_EQ(entered, places->folder);
    EXPECT_TRUE(places->installedData.empty()) << "no share/zanto beside bin/";

    // "blocked" is a file, so "blocked/gare" cannot be made. The message must name the path and
    // say that a file is in the way, and the process must still be in the folder it started from.
    folder.write("blocked", "a file, not a folder");
    EXPECT_FALSE(enterWorkingFolder(parseCommandLine({"--cartella", "blocked/gare"}), environment,
                                    "", problem));
    EXPECT_NE(problem.find("blocked"), std::string::npos);
    EXPECT_NE(problem.find("Zanto non pu\xC3\xB2 lavorare nella cartella"), std::string::npos)
        << problem;
    EXPECT_NE(problem.find("c'\xC3\xA8 un file al posto di una cartella"), std::string::npos)
        << problem;
    EXPECT_EQ(std::filesystem::current_path(), before);
}

// The example is copied at one moment, when the program itself makes the Documents folder's Zanto.
// The steps cover the other cases: the folder is there but the list was deleted, the folder and
// its list were there before, and the folder was chosen with --cartella.
TEST(WorkingFolder, TheDocumentsFolderMadeNowGetsTheExampleStartList) {
    TempFolder folder;
    const auto before = std::filesystem::current_path();
    // An installation in small: the program in bin and its data in share/zanto beside it, which is
    // how the example list is found from the program's path.
    std::filesystem::create_directories(folder.path() / "usr" / "bin");
    std::filesystem::create_directories(folder.path() / "usr" / "share" / "zanto");
    folder.write("usr/share/zanto/iscritti.csv", "Pettorale\r\n1\r\n");
    const auto program = folder.path() / "usr" / "bin" / "zanto";
    FolderEnvironment environment{folder.path(), folder.path() / "home", std::nullopt};
    // Goes back to the first folder after each start, so every call begins from the same place,
    // whatever the one before entered.
    const auto enter = [&](std::vector<std::string_view> arguments) {
        std::string problem;
        const auto places =
            enterWorkingFolder(parseCommandLine(arguments), environment, program, problem);
        std::filesystem::current_path(before);
        EXPECT_TRUE(places.has_value()) << problem;
    };
    enter({"--documenti"});
    const auto list = folder.path() / "home" / "Zanto" / "iscritti.csv";
    EXPECT_EQ(folder.read("home/Zanto/iscritti.csv"), "Pettorale\r\n1\r\n");
    // A teacher who deletes the example should not find it again at the next start; the second run
    // must see that the folder already exists and copy nothing.
    std::filesystem::remove(list);
    enter({"--documenti"});
    EXPECT_FALSE(std::filesystem::exists(list)) << "only into the folder made now";

    // Another Documents folder, with a Zanto and a list already in it: the contents must be the
    // same after the start.
    environment.documents = folder.path() / "home" / "Altro";
    std::filesystem::create_directories(folder.path() / "home" / "Altro" / "Zanto");
    folder.write("home/Altro/Zanto/iscritti.csv", "the teacher's own");
    enter({"--documenti"});
    EXPECT_EQ(folder.read("home/Altro/Zanto/iscritti.csv"), "the teacher's own");
    enter({"--cartella", (folder.path() / "gare").string()});
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "gare" / "iscritti.csv"))
        << "a folder chosen by hand is the teacher's";
}

// The installation is under "moved/usr" to show that its data is found from where the program lies
// and not from a fixed path. The information text is in both folders and the picture in the
// installed one alone, so the two finds check the order of the search and its second step.
TEST(DataFiles, TheWorkingFolderFirstThenTheInstallationFoundBesideTheProgram) {
    TempFolder folder;
    const auto prefix = folder.path() / "moved" / "usr";
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(prefix / "share" / "zanto");
    std::filesystem::create_directories(folder.path() / "work");
    folder.write("moved/usr/share/zanto/zantoinfo.txt", "shipped");
    folder.write("moved/usr/share/zanto/fondus.bmp", "shipped");
    folder.write("work/zantoinfo.txt", "the teacher's own");

    const auto installed = installedDataFolder(prefix / "bin" / "zanto");
    // An ASSERT, because the next line reads through the optional.
    ASSERT_EQ(installed, prefix / "share" / "zanto");
    const platform::DataFolders files({folder.path() / "work", *installed});
    EXPECT_EQ(files.find("zantoinfo.txt"), folder.path() / "work" / "zantoinfo.txt");
    EXPECT_EQ(files.find("fondus.bmp"), prefix / "share" / "zanto" / "fondus.bmp");
    EXPECT_EQ(files.find("nowhere.wav"), folder.path() / "work" / "nowhere.wav")
        << "a missing file is named where the operator would put it";
    // A full path comes back unchanged and is not looked for in either folder, even though no such
    // file exists.
    const auto absolute = folder.path() / "elsewhere" / "file.bmp";
    EXPECT_EQ(files.find(absolute), absolute);
}

TEST(CommandLine, ExportNamesTheStopLinesThatGiveNoFinisher) {
    TempFolder folder;
    std::string archive = "START>14-03-2003 09:00:00\r\nSTOP  1]    10.00\r\nSTOP  2]    10.5\r\n";
    for (int i = 0; i < 25; ++i) {
        archive += "STOP  3]\r\n";
    }
    folder.write("zanto.dat", archive);
    const Console csv = runConsole({"--esporta", (folder.path() / "zanto.dat").string()});
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_NE(csv.err.find("zanto: riga 3: \xC2\xABSTOP  2]    10.5\xC2\xBB (il tempo"),
              std::string::npos)
        << csv.err;
    EXPECT_NE(csv.err.find("riga 22: "), std::string::npos) << csv.err;
    EXPECT_EQ(csv.err.find("riga 23: "), std::string::npos) << "the first twenty: " << csv.err;
    EXPECT_NE(csv.err.find("e altre 6 righe"), std::string::npos) << csv.err;
}

}  // namespace
}  // namespace zanto
