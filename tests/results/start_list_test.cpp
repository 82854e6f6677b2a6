#include "results/start_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "temp_folder.h"
#include "utf16_bytes.h"

namespace zanto {
namespace {

using testing::TempFolder;
using testing::utf16le;

// An entrant as one line: bib|surname|name|class|sex|year|category, and |heat when it has one.
std::string entrantText(const Entrant& e) {
    // An empty field still leaves its bar, so 7|Verdi|Anna||F|| has no class, year or category.
    // The lane is not in the text and needs its own checks.
    return std::to_string(e.bib) + "|" + e.surname + "|" + e.name + "|" + e.className + "|" +
           e.sex + "|" + e.year + "|" + e.category + (e.heat.empty() ? "" : "|" + e.heat);
}

std::vector<std::string> entrantsOf(const StartList& list) {
    std::vector<std::string> out;
    for (const Entrant& e : list.entrants()) {
        out.push_back(entrantText(e));
    }
    return out;
}

std::vector<std::size_t> problemLines(const StartList& list) {
    std::vector<std::size_t> out;
    for (const StartListProblem& problem : list.problems()) {
        out.push_back(problem.line);
    }
    return out;
}

// The rows with no mark expect UTF-8 where the bytes are valid UTF-8 and Windows-1252 otherwise:
// the lone F2 ending a name cannot be UTF-8 and becomes C3 B2. Byte 81 has no character in
// Windows-1252, so it is dropped and its line reported. Composition reaches past a mark: Z,
// cedilla, caron gives Z with caron followed by the cedilla, while q with an acute has no single
// character and stays as two.
TEST(StartList, ReadsWhatASpreadsheetSaves) {
    // Two byte strings are written with NULs in them and give std::string an explicit length, 14
    // and 71; without it the text would end at the first NUL, and a change to the bytes must
    // change the length too. Some literals are split after an escape because the next letter or
    // digit would be read as part of it.
    struct Row {
        const char* what;
        std::string bytes;
        std::vector<std::string> entrants;  // UTF-8
        std::vector<std::size_t> problems;  // line numbers
    } rows[] = {
        {"Italian header, semicolons, CR LF",
         "Pettorale;Cognome;Nome;Classe;Sesso;Anno;Categoria\r\n"
         "45;Rossi;Maria;2A;F;2011;CADETTE\r\n12;Bianchi;Luca;3B;M;2010;CADETTI\r\n",
         {"45|Rossi|Maria|2A|F|2011|CADETTE", "12|Bianchi|Luca|3B|M|2010|CADETTI"},
         {}},
        {"English header in another order, any case, commas, LF",
         "name,SURNAME,bib,Sex\nAnna,Verdi,7,f\n",
         {"7|Verdi|Anna||F||"},
         {}},
        {"accents and blanks in the header, tabs",
         " P\xC3\xA9ttorale \tCATEGOR\xC3\x8D"
         "A\tcognome\n3\tRAGAZZE\tNeri\n",
         {"3|Neri|||||RAGAZZE"},
         {}},
        {"UTF-8 with its mark: accents kept as written",
         "\xEF\xBB\xBFPettorale;Cognome;Nome\r\n1;D'Amico;Nicol\xC3\xB2\r\n",
         {"1|D'Amico|Nicol\xC3\xB2||||"},
         {}},
        {"Windows-1252 as an Italian Excel saves it",
         "Pettorale;Cognome;Nome\r\n1;D'Amico;Nicol\xF2\r\n2;Perr\xE0;Jos\xE9\r\n",
         {"1|D'Amico|Nicol\xC3\xB2||||", "2|Perr\xC3\xA0|Jos\xC3\xA9||||"},
         {}},
        {"names outside Windows-1252 keep their letters",
         "Pettorale;Cognome;Nome\r\n1;Popescu;Ionu\xC8\x9B\r\n2;\xC5\x81ukasz;W\xC5\x82odek\r\n"
         "3;\xE6\x9D\x8E;\xF0\x9F\x8F\x83\r\n",
         {"1|Popescu|Ionu\xC8\x9B||||", "2|\xC5\x81ukasz|W\xC5\x82odek||||",
          "3|\xE6\x9D\x8E|\xF0\x9F\x8F\x83||||"},
         {}},
        {"accents typed as combining marks are composed (NFC)",
         "Pettorale;Cognome;Nome\r\n1;JOSE\xCC\x81;Nguye\xCC\xA3\xCC\x82n\r\n"
         "2;Ionut\xCC\xA6;A\xCC\x8A\xCC\x81sa\r\n3;Z\xCC\xA7\xCC\x8C;q\xCC\x81\r\n",
         {"1|JOS\xC3\x89|Nguy\xE1\xBB\x87n||||", "2|Ionu\xC8\x9B|\xC7\xBAsa||||",
          "3|\xC5\xBD\xCC\xA7|q\xCC\x81||||"},
         {}},
        {"UTF-16 with its mark, tab separated, as Excel's Unicode text",
         utf16le(u"Pettorale\tCognome\tNome\tBatteria\r\n7\tPopescu\tIonu\u021B\t2\r\n"
                 u"8\tL\u00E9a\tZo\u00EB\t\r\n9\t\U0001F3C3\t\tB\r\n"),
         {"7|Popescu|Ionu\xC8\x9B|||||2",
          "8|L\xC3\xA9"
          "a|Zo\xC3\xAB||||",
          "9|\xF0\x9F\x8F\x83||||||B"},
         {}},
        {"UTF-16 big-endian with its mark",
         std::string("\xFE\xFF\0B\0i\0b\0\n\0"
                     "5\0\n",
                     14),
         {"5||||||"},
         {}},
        {"control characters are dropped and told by line; NUL cuts nothing",
         std::string("Pettorale;Cognome;Nome\r\n1;RO\x1B[31mSSI;Ma\0ria\r\n2;VERDI\x07;Ugo\r\n"
                     "3;NERI;Ada\r\n",
                     71),
         {"1|RO[31mSSI|Maria||||", "2|VERDI|Ugo||||", "3|NERI|Ada||||"},
         {2, 3}},
        {"a 1252 export's byte with no character is a control character: dropped",
         "Pettorale;Cognome;Nome\r\n1;Popescu;Ionu\x81\r\n",
         {"1|Popescu|Ionu||||"},
         {2}},
        {"quoted fields hold separators and quotes; line ends inside become blanks",
         "Pettorale;Cognome;Nome\r\n\"5\";\"Rossi; detto \"\"il lampo\"\"\";\"Ma\r\nria\"\r\n"
         "6;Blu;Ugo\r\n",
         {"5|Rossi; detto \"il lampo\"|Ma ria||||", "6|Blu|Ugo||||"},
         {}},
        {"blank lines anywhere are no problem",
         "\r\n\r\nBib;Surname\r\n\r\n8;Gialli\r\n;\r\n\r\n",
         {"8|Gialli|||||"},
         {}},
        {"missing, bad and repeated bibs are reported by line and left out",
         "Pettorale;Cognome\r\n;Senza\r\n1234567;Lungo\r\n4a;Lettera\r\n0;Zero\r\n9;Primo\r\n"
         "009;Doppio\r\n10;Buono\r\n",
         {"9|Primo|||||", "10|Buono|||||"},
         {2, 3, 4, 5, 7}},
        {"a bib of six digits, leading zeros",
         "Pettorale\r\n999999\r\n0042\r\n",
         {"999999||||||", "42||||||"},
         {}},
        {"a quote never closed spoils only its own record",
         "Pettorale;Cognome\r\n1;Uno\r\n2;\"Due\r\n",
         {"1|Uno|||||"},
         {3}},
        {"no bib column: nothing is used", "Cognome;Nome\r\nRossi;Maria\r\n", {}, {1}},
        {"an empty file", "", {}, {0}},
        {"a header alone", "Pettorale;Cognome\r\n", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const StartList list = StartList::read(row.bytes);
        EXPECT_EQ(entrantsOf(list), row.entrants);
        EXPECT_EQ(problemLines(list), row.problems);
        for (const Entrant& e : list.entrants()) {
            // A failed ASSERT leaves the whole test, which keeps the next line from following a
            // null pointer. The surname shows that find leads to the runner kept: after 9 and 009
            // it must be Primo, not Doppio.
            ASSERT_NE(list.find(e.bib), nullptr);
            EXPECT_EQ(list.find(e.bib)->surname, e.surname);
        }
    }
}

TEST(StartList, ReadsBibsAndLanesAsASpreadsheetShowsThem) {
    // A number format with decimals or leading zeros is how a spreadsheet writes them back.
    struct Row {
        const char* what;
        const char* bib;
        const char* lane;
        int readBib;  // 0: the row is left out
        // Not looked at when the row is left out; otherwise 0 means that the lane goes to the
        // draw.
        int readLane;
    } rows[] = {
        {"plain", "12", "4", 12, 4},
        {"one decimal, English", "12.0", "4.0", 12, 4},
        {"two decimals, Italian", "12,00", "4,00", 12, 4},
        {"leading zeros", "012", "04", 12, 4},
        {"leading zeros and a decimal", "007,0", "004", 7, 4},
        {"three zeros may be thousands: not read", "4.000", "4", 0, 0},
        {"a fraction is no bib", "12.5", "4", 0, 0},
        {"a lane with a fraction goes to the draw", "12", "4,5", 12, 0},
        {"a point alone", "12.", "4", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Semicolons separate the fields so that a decimal comma stays inside its value: 12,00
        // arrives as one bib and not as 12 and 00.
        const StartList list = StartList::read(std::string("Pettorale;Cognome;Corsia\r\n") +
                                               row.bib + ";Rossi;" + row.lane + "\r\n");
        if (row.readBib == 0) {
            EXPECT_TRUE(list.entrants().empty());
            EXPECT_EQ(problemLines(list), std::vector<std::size_t>{2});
            continue;
        }
        ASSERT_EQ(list.entrants().size(), 1u);
        EXPECT_EQ(list.entrants()[0].bib, row.readBib);
        EXPECT_EQ(list.entrants()[0].lane, row.readLane);
        // A 0 among the kept rows comes from an unreadable lane, here 4,5, so a report is due. A
        // blank lane also gives 0 but is no problem, so this rule would not fit a row with one.
        EXPECT_EQ(problemLines(list),
                  row.readLane == 0 ? std::vector<std::size_t>{2} : std::vector<std::size_t>{});
    }
}

TEST(StartList, SaysWhichColumnsItHas) {
    // The answer depends on values and not on the header alone: one filled cell, here in bib 1, is
    // enough although bib 2 has blanks, and the same header over empty cells gives false three
    // times.
    const StartList full = StartList::read("Bib;Category;Class;Sex\r\n1;A;2A;M\r\n2;;;\r\n");
    EXPECT_TRUE(full.hasCategories());
    EXPECT_TRUE(full.hasClasses());
    EXPECT_TRUE(full.hasSexes());
    const StartList bare = StartList::read("Bib;Category;Class;Sex\r\n1;;;\r\n");
    EXPECT_FALSE(bare.hasCategories());
    EXPECT_FALSE(bare.hasClasses());
    EXPECT_FALSE(bare.hasSexes());
    EXPECT_EQ(bare.find(2), nullptr);
}

TEST(StartList, ReadsTheHeatsAndLanesItGives) {
    struct Row {
        const char* what;
        std::string bytes;
        // Heat and lane in file order. A lane of 10 is accepted, 11 and 0 are refused with a
        // report, and a blank one gives 0 without any; the heat is kept in each case.
        std::vector<std::pair<std::string, int>> heatsAndLanes;
        std::vector<std::size_t> problems;
        bool hasHeats;
    } rows[] = {
        {"Italian names",
         "Pettorale;Batteria;Corsia\r\n1;2;5\r\n2;1;\r\n",
         {{"2", 5}, {"1", 0}},
         {},
         true},
        {"English names, a heat named by a letter",
         "Bib,Heat,Lane\n1,B,10\n",
         {{"B", 10}},
         {},
         true},
        {"lanes alone", "Bib;Lane\r\n1;4\r\n", {{"", 4}}, {}, false},
        {"a lane that cannot be read is left to the draw, the runner kept",
         "Pettorale;Batteria;Corsia\r\n1;x;11\r\n2;;0\r\n3;1;1\r\n",
         {{"x", 0}, {"", 0}, {"1", 1}},
         {2, 3},
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const StartList list = StartList::read(row.bytes);
        std::vector<std::pair<std::string, int>> found;
        for (const Entrant& e : list.entrants()) {
            found.emplace_back(e.heat, e.lane);
        }
        EXPECT_EQ(found, row.heatsAndLanes);
        EXPECT_EQ(problemLines(list), row.problems);
        EXPECT_EQ(list.hasHeats(), row.hasHeats);
    }
}

TEST(StartList, AMissingFileIsAnEmptyListWithoutProblems) {
    TempFolder folder;
    const StartList list = StartList::load(folder.path());
    EXPECT_FALSE(list.found());
    EXPECT_TRUE(list.entrants().empty());
    EXPECT_EQ(list.problemCount(), 0u);
}

TEST(StartList, AHugeFileOfGarbageCostsBoundedMemory) {
    TempFolder folder;
    // A valid header comes first so that the garbage is read as rows; without a bib column nothing
    // after it would be used.
    std::string garbage = "Pettorale;Cognome\r\n";
    // The fixed seed makes mt19937 give the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    garbage.reserve(50u << 20);
    while (garbage.size() < (50u << 20)) {
        garbage += static_cast<char>(random() % 256);
    }
    folder.write(StartList::fileName, garbage);
    const StartList list = StartList::load(folder.path());
    EXPECT_TRUE(list.found());
    EXPECT_LE(list.problems().size(), StartList::maxProblemsKept + 1);
    EXPECT_GT(list.problemCount(), 0u);
    ASSERT_FALSE(list.problems().empty());
    EXPECT_EQ(list.problems().front().line, 0u) << "the size is reported for the whole file";
    std::size_t kept = 0;
    for (const Entrant& e : list.entrants()) {
        kept += e.surname.size() + e.name.size() + e.category.size() + e.className.size();
    }
    EXPECT_LE(kept, StartList::maxBytes);
}

TEST(StartList, AGoodFileInTheFolderIsReadWhole) {
    TempFolder folder;
    std::string bytes = "Pettorale;Cognome\r\n";
    for (int bib = 1; bib <= 2000; ++bib) {
        bytes += std::to_string(bib) + ";Runner" + std::to_string(bib) + "\r\n";
    }
    folder.write(StartList::fileName, bytes);
    const StartList list = StartList::load(folder.path());
    EXPECT_EQ(list.entrants().size(), 2000u);
    EXPECT_EQ(list.problemCount(), 0u);
    ASSERT_NE(list.find(1999), nullptr);
    EXPECT_EQ(list.find(1999)->surname, "Runner1999");
}

}  // namespace
}  // namespace zanto
