#include "platform/cue_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "temp_folder.h"

namespace zanto::platform {
namespace {

// A folder with a few cues; only whether a file is there matters to the rules.
class CueNamesTest : public ::testing::Test {
  protected:
    CueNamesTest() {
        for (const char* file : {"long.wav", "short.wav", "default.wav", "whop.wav", "falsa.wav",
                                 "pistola3.wav", "other.wav"}) {
            folder.write(file, "RIFF");
        }
    }
    std::filesystem::path in(const char* file) const { return folder.path() / file; }

    zanto::testing::TempFolder folder;
};

TEST_F(CueNamesTest, AnAliasThenAFileOfTheFolderThenTheDefaultSound) {
    folder.write(
        CueNames::aliasesFileName,
        "# comment = not.wav\r\n  Falsa =  short.wav \r\nbroken line\r\n"
        "gallo = missing.wav\r\n = nameless.wav\r\nempty =\r\n\tPistola3.WAV = other.wav\n");
    const CueNames cues(folder.path());
    struct Row {
        const char* name;
        const char* file;
    } rows[] = {
        {"whop", "whop.wav"},             // built in
        {"WHOP", "whop.wav"},             // any case
        {"FALSA", "short.wav"},           // the file points it elsewhere
        {"pistola3.wav", "other.wav"},    // an alias wins over a file of that name
        {"long.wav", "long.wav"},         // a file of the folder
        {"gallo", "default.wav"},         // an alias to a missing file
        {"nothing", "default.wav"},       // nowhere: the default sound, not silence
        {"", "default.wav"},              // no name at all
        {"# comment", "default.wav"},     // comments name nothing
        {"empty", "default.wav"},         // an alias without a file is no alias
        {"nameless.wav", "default.wav"},  // a line without a name is skipped
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(cues.resolve(row.name), in(row.file));
    }
}

TEST_F(CueNamesTest, WithoutTheAliasesFileTheBuiltInAliasesHold) {
    const CueNames cues(folder.path());
    EXPECT_EQ(cues.resolve("Falsa"), in("falsa.wav"));
    EXPECT_EQ(cues.resolve("gallo"), in("default.wav")) << "gallo.wav is not in the folder";
}

TEST_F(CueNamesTest, TheDefaultCanBePointedElsewhereAndNothingPlaysWithoutIt) {
    folder.write(CueNames::aliasesFileName, "default = long.wav\r\n");
    EXPECT_EQ(CueNames(folder.path()).resolve("nothing"), in("long.wav"));

    std::filesystem::remove(in("long.wav"));
    std::filesystem::remove(in("default.wav"));
    EXPECT_TRUE(CueNames(folder.path()).resolve("nothing").empty());
}

TEST_F(CueNamesTest, FilesAreFoundAsTheFolderHoldsThemAtEachRequest) {
    const CueNames cues(folder.path());
    EXPECT_EQ(cues.resolve("late.wav"), in("default.wav"));
    folder.write("late.wav", "RIFF");
    EXPECT_EQ(cues.resolve("late.wav"), in("late.wav"));
    std::filesystem::create_directory(in("folder.wav"));
    EXPECT_EQ(cues.resolve("folder.wav"), in("default.wav")) << "a folder is not a sound";
}

}  // namespace
}  // namespace zanto::platform
