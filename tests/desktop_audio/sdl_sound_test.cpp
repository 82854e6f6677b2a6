#include "platform/desktop/sdl_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "audio_test_support.h"
#include "platform/desktop/audio_device.h"
#include "temp_folder.h"

namespace zanto::platform::desktop {
namespace {

using std::chrono::milliseconds;
using testing::secondsSince;
using testing::tone;
using testing::writeWave;

// The sound service on SDL's dummy output, which plays in real time without a sound card,
// over a folder with a few cues of known length.
class SdlSoundTest : public ::testing::Test {
  protected:
    SdlSoundTest() {
        writeWave(folder.path() / "long.wav", tone(1000));
        writeWave(folder.path() / "short.wav", tone(300));
        writeWave(folder.path() / "default.wav", tone(150, 880));
        writeWave(folder.path() / "whop.wav", tone(80));
    }

    zanto::testing::TempFolder folder;
    AudioDevice device;
};

TEST_F(SdlSoundTest, NamesResolveToAliasThenFileThenTheDefaultSound) {
    {
        std::ofstream aliases(folder.path() / SdlSound::aliasesFileName);
        aliases << "# comment\r\n  Falsa =  short.wav \r\nbroken line\r\ngallo = missing.wav\r\n";
    }
    SdlSound sound(device, folder.path());
    struct Case {
        const char* name;
        const char* file;
    } cases[] = {
        {"whop", "whop.wav"},        // built-in alias
        {"FALSA", "short.wav"},      // alias from the file, any case
        {"long.wav", "long.wav"},    // a file of the folder
        {"gallo", "default.wav"},    // alias to a missing file
        {"nothing", "default.wav"},  // nowhere: the default sound, not silence
        {"", "default.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sound.resolve(c.name), folder.path() / c.file);
    }
    std::filesystem::remove(folder.path() / "default.wav");
    EXPECT_TRUE(sound.resolve("nothing").empty());
}

TEST_F(SdlSoundTest, SynchronousCueLastsAsLongAsItsSound) {
    ASSERT_TRUE(device.open());
    SdlSound sound(device, folder.path());
    const auto start = std::chrono::steady_clock::now();
    sound.play("short.wav", sound::sync);
    const double took = secondsSince(start);
    EXPECT_GE(took, 0.25);
    EXPECT_LT(took, 0.8);
    EXPECT_FALSE(sound.sounding());
}

TEST_F(SdlSoundTest, AsynchronousCueReturnsAtOnceAndIsCutOffByTheNext) {
    SdlSound sound(device, folder.path());
    const auto start = std::chrono::steady_clock::now();
    sound.play("long.wav", sound::async);
    EXPECT_LT(secondsSince(start), 0.2);
    EXPECT_TRUE(sound.sounding());
    std::this_thread::sleep_for(milliseconds(100));
    sound.play("whop", sound::async);
    std::this_thread::sleep_for(milliseconds(400));
    EXPECT_FALSE(sound.sounding()) << "the long cue should have been cut off by the short one";
}

TEST_F(SdlSoundTest, NoRestartLetsTheSameCuePlayOnButNotAnother) {
    SdlSound sound(device, folder.path());
    sound.play("short.wav", sound::async);
    std::this_thread::sleep_for(milliseconds(200));
    sound.play("short.wav", sound::async | sound::noRestart);
    std::this_thread::sleep_for(milliseconds(250));
    EXPECT_FALSE(sound.sounding()) << "a restart would still be sounding";

    sound.play("short.wav", sound::async);
    std::this_thread::sleep_for(milliseconds(100));
    sound.play("long.wav", sound::async | sound::noRestart);
    std::this_thread::sleep_for(milliseconds(400));
    EXPECT_TRUE(sound.sounding()) << "another cue starts all the same";
}

TEST_F(SdlSoundTest, ACueLargerOrLongerThanACueIsRefusedOnceAndTheDefaultPlays) {
    ASSERT_TRUE(device.open());
    struct Row {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* said;
    } rows[] = {
        {"a gigabyte",
         [](const auto& file) {
             writeWave(file, tone(100));
             std::filesystem::resize_file(file, std::uintmax_t{1} << 30);  // sparse
         },
         "more than a cue's"},
        {"70 seconds in 6 MB", [](const auto& file) { writeWave(file, tone(70'000)); },
         "longer than a cue's"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto huge = folder.path() / "huge.wav";
        row.make(huge);
        std::ofstream(folder.path() / SdlSound::aliasesFileName) << "falsa = huge.wav\n";
        ::testing::internal::CaptureStderr();
        SdlSound sound(device, folder.path());
        const std::string atStart = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(atStart.find(row.said), std::string::npos) << "read at start: " << atStart;
        EXPECT_EQ(std::count(atStart.begin(), atStart.end(), '\n'), 1) << atStart;

        ::testing::internal::CaptureStderr();
        sound.play("falsa", sound::async);
        EXPECT_EQ(sound.lastFile(), folder.path() / "default.wav");
        sound.play("huge.wav", sound::async);
        EXPECT_EQ(sound.lastFile(), folder.path() / "default.wav");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "said once, at start";
        sound.play("whop", sound::async);
        EXPECT_EQ(sound.lastFile(), folder.path() / "whop.wav");
    }
}

// No usable device: the dummy output stands in, says so once, and cues still last their time.
TEST(SdlSoundWithoutDevice, FallsBackToTheDummyOutputAndSaysSoOnce) {
    zanto::testing::TempFolder folder;
    writeWave(folder.path() / "short.wav", tone(300));
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ::testing::internal::CaptureStderr();
    {
        AudioDevice device;
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(device.driver(), "dummy");
        EXPECT_NE(said.find("running without sound"), std::string::npos) << said;
        EXPECT_EQ(said.find("running without sound"), said.rfind("running without sound"));
        SdlSound sound(device, folder.path());
        const auto start = std::chrono::steady_clock::now();
        sound.play("short.wav", sound::sync);
        EXPECT_GE(secondsSince(start), 0.25);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// SDL's disk output writes what is played to a file: the cue's samples must be there, on both
// channels, unchanged.
TEST(SdlSoundOutput, CueSamplesReachTheOutput) {
    zanto::testing::TempFolder folder;
    const auto output = folder.path() / "output.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    const std::vector<std::int16_t> cue = tone(200, 1000);
    writeWave(folder.path() / "cue.wav", cue);
    {
        AudioDevice device;
        ASSERT_EQ(device.driver(), "disk");
        SdlSound sound(device, folder.path());
        sound.play("cue.wav", sound::sync);
        std::this_thread::sleep_for(milliseconds(50));
    }
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::ifstream in(output, std::ios::binary);
    std::vector<std::int16_t> written;
    std::int16_t frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
        ASSERT_EQ(frame[0], frame[1]) << "mono cue on both channels";
        written.push_back(frame[0]);
    }
    std::size_t first = 0;
    while (first < written.size() && written[first] == 0) {
        ++first;
    }
    // The tone starts at zero: its first non-zero sample is the cue's second.
    ASSERT_GE(written.size(), first + cue.size() - 1);
    for (std::size_t i = 1; i < cue.size(); ++i) {
        ASSERT_EQ(written[first + i - 1], cue[i]) << "sample " << i;
    }
}

}  // namespace
}  // namespace zanto::platform::desktop
