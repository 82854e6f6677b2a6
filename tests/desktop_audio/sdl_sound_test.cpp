#include "platform/desktop/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "audio_test_support.h"
#include "platform/desktop/audio_device.h"
#include "temp_folder.h"

namespace zanto::platform::desktop {
namespace {

using testing::OutputClock;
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

// The names go through the shared cue-name rules (their own tests are the platform's); here
// only that the service plays what they find.
TEST_F(SdlSoundTest, PlaysTheFileTheCueNamesFind) {
    std::ofstream(folder.path() / CueNames::aliasesFileName) << "falsa = short.wav\n";
    SdlSound sound(device, folder.path());
    EXPECT_EQ(sound.resolve("FALSA"), folder.path() / "short.wav");
    EXPECT_EQ(sound.resolve("nothing"), folder.path() / "default.wav");
}

// Every length below is counted in frames of the output, the audio device's own clock.

TEST_F(SdlSoundTest, SynchronousCueReturnsWhenItsSoundHasPlayedThrough) {
    ASSERT_TRUE(device.open());
    SdlSound sound(device, folder.path());
    const OutputClock output(AudioDevice::cueChannel);
    const std::int64_t start = output.frames();
    sound.play("short.wav", sound::sync);
    EXPECT_FALSE(sound.sounding()) << "returned while the cue was still playing";
    const std::int64_t heard = output.silentAfter(start) - start;
    EXPECT_GE(heard, output.framesIn(300) - output.bufferFrames()) << "the whole cue played";
}

TEST_F(SdlSoundTest, AsynchronousCueReturnsAtOnceAndIsCutOffByTheNext) {
    ASSERT_TRUE(device.open());
    SdlSound sound(device, folder.path());
    const OutputClock output(AudioDevice::cueChannel);
    sound.play("long.wav", sound::async);
    EXPECT_TRUE(sound.sounding()) << "returned before its second of sound was over";
    output.waitUntil(output.frames() + output.framesIn(100));
    const std::int64_t cut = output.frames();
    sound.play("whop", sound::async);
    const std::int64_t after = output.silentAfter(cut) - cut;
    // The short cue's 80 ms and the buffers around it; the long one had 900 ms to go.
    EXPECT_LT(after, output.framesIn(80) + 3 * output.bufferFrames())
        << "the long cue should have been cut off by the short one";
}

TEST_F(SdlSoundTest, NoRestartLetsTheSameCuePlayOnButNotAnother) {
    ASSERT_TRUE(device.open());
    SdlSound sound(device, folder.path());
    const OutputClock output(AudioDevice::cueChannel);
    std::int64_t start = output.frames();
    sound.play("short.wav", sound::async);
    output.waitUntil(start + output.framesIn(200));
    sound.play("short.wav", sound::async | sound::noRestart);
    EXPECT_LT(output.silentAfter(start) - start, output.framesIn(300) + 3 * output.bufferFrames())
        << "a restart would have sounded until 500 ms";

    start = output.frames();
    sound.play("short.wav", sound::async);
    output.waitUntil(start + output.framesIn(100));
    sound.play("long.wav", sound::async | sound::noRestart);
    EXPECT_GE(output.silentAfter(start) - start, output.framesIn(1100) - output.bufferFrames())
        << "another cue starts all the same";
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
         "\xC3\xA8 troppo grande"},
        {"70 seconds in 6 MB", [](const auto& file) { writeWave(file, tone(70'000)); },
         "\xC3\xA8 troppo lungo"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto huge = folder.path() / "huge.wav";
        row.make(huge);
        std::ofstream(folder.path() / CueNames::aliasesFileName) << "falsa = huge.wav\n";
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

// An open output mixes silence on its own thread all the time: it rests after a quiet spell, on
// the loop's clock, never while something sounds, and wakes as it was for the next cue.
TEST_F(SdlSoundTest, OutputRestsAfterAQuietSpellAndWakesAsItWasForTheNextCue) {
    ASSERT_TRUE(device.open());
    SdlSound sound(device, folder.path());
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    const std::string driver = device.driver();

    sound.play("short.wav", sound::async);
    device.restIfQuiet(0);
    device.restIfQuiet(10 * AudioDevice::restAfterQuietMs);
    EXPECT_TRUE(device.awake()) << "rested under a sounding cue";
    while (sound.sounding()) {
        SDL_Delay(1);
    }

    const std::int64_t quiet = 20 * AudioDevice::restAfterQuietMs;
    device.restIfQuiet(quiet);
    device.restIfQuiet(quiet + AudioDevice::restAfterQuietMs - 1);
    EXPECT_TRUE(device.awake()) << "rested before the quiet spell was over";
    device.restIfQuiet(quiet + AudioDevice::restAfterQuietMs);
    ASSERT_FALSE(device.awake());
    EXPECT_FALSE(sound.sounding());
    EXPECT_EQ(device.driver(), driver);

    sound.play("short.wav", sound::async);
    ASSERT_TRUE(device.awake());
    EXPECT_TRUE(sound.sounding());
    int wokenFrequency = 0;
    int wokenChannels = 0;
    Uint16 wokenFormat = 0;
    ASSERT_NE(Mix_QuerySpec(&wokenFrequency, &wokenFormat, &wokenChannels), 0);
    EXPECT_EQ(wokenFrequency, frequency);
    EXPECT_EQ(wokenFormat, format);
    EXPECT_EQ(wokenChannels, channels);
    EXPECT_EQ(device.driver(), driver);

    // Woken, the output plays a whole cue again.
    const OutputClock output(AudioDevice::cueChannel);
    const std::int64_t start = output.frames();
    sound.play("short.wav", sound::sync);
    EXPECT_GE(output.silentAfter(start) - start, output.framesIn(300) - output.bufferFrames());

    // A wake that follows a quiet spell starts the spell afresh.
    device.restIfQuiet(2 * quiet);
    sound.play("whop", sound::async);
    while (sound.sounding()) {
        SDL_Delay(1);
    }
    device.restIfQuiet(2 * quiet + AudioDevice::restAfterQuietMs);
    EXPECT_TRUE(device.awake());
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
        EXPECT_NE(said.find("senza suoni"), std::string::npos) << said;
        EXPECT_EQ(said.find("senza suoni"), said.rfind("senza suoni"));
        SdlSound sound(device, folder.path());
        const OutputClock output(AudioDevice::cueChannel);
        const std::int64_t start = output.frames();
        sound.play("short.wav", sound::sync);
        EXPECT_FALSE(sound.sounding());
        EXPECT_GE(output.silentAfter(start) - start, output.framesIn(300) - output.bufferFrames());
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Where ALSA finds no sound card it reports every step of its failed probe on stderr; none of
// that reaches the operator, only the program's own line (none at all where a card answers).
TEST(SdlSoundWithoutDevice, AlsaProbeLeavesOnlyTheProgramsLine) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    ::testing::internal::CaptureStderr();
    { AudioDevice device; }
    const std::string said = ::testing::internal::GetCapturedStderr();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::istringstream lines(said);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_TRUE(line.starts_with("zanto: ")) << line;
    }
    EXPECT_LE(count, 1) << said;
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
        const OutputClock clock(AudioDevice::cueChannel);
        sound.play("cue.wav", sound::sync);
        // The disk output writes a buffer once the next one is being mixed.
        clock.waitUntil(clock.frames() + 2 * clock.bufferFrames());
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
