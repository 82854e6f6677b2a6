/*
 * Checks how problems in a teacher's file are collected: RowProblems counts each one but keeps a
 * capped list, and a file that exists but cannot be read yields a problem while an absent one
 * yields none.
 */
#include "results/row_problems.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "results/start_list.h"
#include "temp_folder.h"

namespace zanto {
namespace {

using testing::TempFolder;

TEST(RowProblems, EveryProblemIsCountedAndTheFileAsAWholeComesFirstPastTheCap) {
    RowProblems problems;
    // Lines run from 2 to maxKept + 51, which makes maxKept + 50 problems, so the cap is passed
    // before addFirst adds one more.
    for (std::size_t line = 2; line < RowProblems::maxKept + 52; ++line) {
        problems.add(line, "riga");
    }
    problems.addFirst(0, "il file");
    EXPECT_EQ(problems.count(), RowProblems::maxKept + 51);
    ASSERT_EQ(problems.kept().size(), RowProblems::maxKept);
    EXPECT_EQ(problems.kept().front().line, 0u);
    EXPECT_EQ(problems.kept().back().line, RowProblems::maxKept);
}

// A file that is there but cannot be read (here a folder of that name) is found, reads
// nothing and says why.
TEST(RowProblems, AFileThatCannotBeReadIsFoundAndSaysWhatItLoses) {
    const TempFolder folder;
    std::filesystem::create_directory(folder.path() / StartList::fileName);
    const StartList list = StartList::load(folder.path());
    EXPECT_TRUE(list.found());
    EXPECT_TRUE(list.entrants().empty());
    ASSERT_EQ(list.problems().size(), 1u);
    EXPECT_EQ(list.problems()[0].text.rfind("il file non si legge (", 0), 0u);
    EXPECT_NE(list.problems()[0].text.find("): nessun iscritto"), std::string::npos);
}

TEST(RowProblems, AMissingFileIsNoProblem) {
    const TempFolder folder;
    const TeacherFile file = readTeacherFile(folder.path() / StartList::fileName, 100);
    EXPECT_FALSE(file.found);
    RowProblems problems;
    addFileProblems(file, 100, "nessun iscritto", problems);
    EXPECT_EQ(problems.count(), 0u);
}

}  // namespace
}  // namespace zanto
