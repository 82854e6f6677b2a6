#include "results/start_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace zanto {
namespace {

using testing::TempFolder;

// An entrant as one line: bib|surname|name|class|sex|year|category.
std::string entrantText(const Entrant& e) {
    return std::to_string(e.bib) + "|" + e.surname + "|" + e.name + "|" + e.className + "|" +
           e.sex + "|" + e.year + "|" + e.category;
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

TEST(StartList, ReadsWhatASpreadsheetSaves) {
    struct Row {
        const char* what;
        std::string bytes;
        std::vector<std::string> entrants;  // Windows-1252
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
        {"UTF-8 with its mark: accents come out in 1252",
         "\xEF\xBB\xBFPettorale;Cognome;Nome\r\n1;D'Amico;Nicol\xC3\xB2\r\n",
         {"1|D'Amico|Nicol\xF2||||"},
         {}},
        {"Windows-1252 as an Italian Excel saves it",
         "Pettorale;Cognome;Nome\r\n1;D'Amico;Nicol\xF2\r\n2;Perr\xE0;Jos\xE9\r\n",
         {"1|D'Amico|Nicol\xF2||||", "2|Perr\xE0|Jos\xE9||||"},
         {}},
        {"quoted fields hold separators, quotes and line ends",
         "Pettorale;Cognome;Nome\r\n\"5\";\"Rossi; detto \"\"il lampo\"\"\";\"Ma\r\nria\"\r\n"
         "6;Blu;Ugo\r\n",
         {"5|Rossi; detto \"il lampo\"|Ma\r\nria||||", "6|Blu|Ugo||||"},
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
            ASSERT_NE(list.find(e.bib), nullptr);
            EXPECT_EQ(list.find(e.bib)->surname, e.surname);
        }
    }
}

TEST(StartList, SaysWhichColumnsItHas) {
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
    std::string garbage = "Pettorale;Cognome\r\n";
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
