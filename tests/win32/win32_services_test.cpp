// The Win32 backend's sound and speech services: the calls, their rules and their failures.
// Wine has no sound card here and its voice cannot speak, so what reaches the ear is not tested.
#include <gtest/gtest.h>

#include <fstream>
#include <span>

#include "platform/win32/win32_sound.h"
#include "platform/win32/win32_speech.h"
#include "platform/win32/win32_voice.h"
#include "temp_folder.h"

namespace zanto {
namespace {

using platform::win32::SapiVoice;
using platform::win32::Win32Sound;
using platform::win32::Win32Speech;

// A mono 16-bit wave of the given length at 8000 samples a second.
std::string wave(int milliseconds) {
    // 8000 samples a second of two bytes each make 16 bytes a millisecond, so wave(10) holds 160
    // bytes of samples and wave(1500) holds 24000.
    const std::uint32_t data = static_cast<std::uint32_t>(milliseconds) * 16;
    std::string out = "RIFF";
    // Appends the low bytes of v, lowest first, as RIFF stores its numbers: le(16000, 4) gives 80
    // 3E 00 00.
    const auto le = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<char>(v >> (8 * i)));
        }
    };
    // The RIFF size leaves out its own eight bytes: 4 for WAVE, 24 for the format chunk and 8 for
    // the data chunk's head make 36, and the samples come on top.
    le(36 + data, 4);
    out += "WAVEfmt ";
    // The format chunk has a body of 16 bytes: PCM, one channel, 8000 samples and 16000 bytes a
    // second, 2 bytes a sample frame, 16 bits a sample. The byte rate must agree with the factor
    // of 16 above, or the length read back would differ from the one asked for.
    le(16, 4);
    le(1, 2);
    le(1, 2);
    le(8000, 4);
    le(16000, 4);
    le(2, 2);
    le(16, 2);
    out += "data";
    le(data, 4);
    out.append(data, '\0');
    return out;
}

// A clock moved by hand. The sound object gets a lambda that holds it by reference, so a new value
// of now counts from the next question on, without any real waiting.
struct Clock {
    std::int64_t now = 0;
};

TEST(Win32Sound, NamesAreFoundAsAliasesThenFilesThenTheDefault) {
    testing::TempFolder folder;
    folder.write("whop.wav", wave(10));
    folder.write("default.wav", wave(10));
    folder.write("beep.wav", wave(10));
    folder.write("Stopwatch.wav", wave(10));
    // The alias leads to a file of another name, so finding beep.wav for "gallo" can only come
    // from this list. All files are in place before the sound object is made, whenever it may read
    // them.
    folder.write("suoni.txt", "# cues\r\ngallo = beep.wav\r\n");
    Clock clock;
    Win32Sound sound(folder.path(), [&] { return clock.now; });
    // "WHOP" must give the file's own spelling, since paths are compared here with their case.
    // "falsa" and "nothing.wav" have neither alias nor file and fall back to default.wav, with or
    // without an extension.
    const struct {
        const char* name;
        const char* file;
    } rows[] = {{"whop", "whop.wav"},          {"WHOP", "whop.wav"},
                {"gallo", "beep.wav"},         {"Stopwatch.wav", "Stopwatch.wav"},
                {"falsa", "default.wav"},      {"", "default.wav"},
                {"nothing.wav", "default.wav"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(sound.resolve(row.name).filename(), row.file);
    }
}

TEST(Win32Sound, ACueSoundsForTheLengthItsHeaderGivesAndIsNotRestartedMeanwhile) {
    testing::TempFolder folder;
    folder.write("whop.wav", wave(1500));
    folder.write("gallo.wav", wave(300));
    // 24000 bytes of samples at 16000 bytes a second are 1500 ms.
    EXPECT_EQ(Win32Sound::waveLengthMs(folder.path() / "whop.wav"), 1500);
    Clock clock;
    Win32Sound sound(folder.path(), [&] { return clock.now; });
    // Returns at once, whatever the sound card: the race goes on while it sounds.
    sound.play("whop", platform::sound::async | platform::sound::noRestart);
    EXPECT_TRUE(sound.sounding());
    // The end is exclusive: a cue begun at 0 with 1500 ms still sounds at 1499 and no longer at
    // 1500.
    clock.now = 1499;
    EXPECT_TRUE(sound.sounding());
    clock.now = 1500;
    EXPECT_FALSE(sound.sounding());
    // The clock stands at 1500, so this cue of 300 ms ends at 1800.
    sound.play("gallo", platform::sound::async);
    clock.now = 1700;
    EXPECT_TRUE(sound.sounding());
    // At 1700 the cue still sounds, so this request must leave its end at 1800. A restart would
    // move the end to 2000, and the last check would find it still sounding.
    sound.play("gallo", platform::sound::async | platform::sound::noRestart);
    clock.now = 1800;
    EXPECT_FALSE(sound.sounding()) << "a request while it sounds does not start it again";
}

// A length of 0 stands for every failure: the first file has the RIFF and WAVE marks but no format
// or data chunk, the second ends inside the first mark, and the third does not exist.
TEST(Win32Sound, NotAWaveHasNoLength) {
    testing::TempFolder folder;
    folder.write("broken.wav", "RIFF....WAVEjunk");
    folder.write("short.wav", "RI");
    EXPECT_EQ(Win32Sound::waveLengthMs(folder.path() / "broken.wav"), 0);
    EXPECT_EQ(Win32Sound::waveLengthMs(folder.path() / "short.wav"), 0);
    EXPECT_EQ(Win32Sound::waveLengthMs(folder.path() / "missing.wav"), 0);
}

TEST(Win32Speech, TheSystemVoiceSpeaksOrSaysWhyNotThroughTheVoiceInterface) {
    SapiVoice voice;
    ASSERT_TRUE(voice.available()) << "no SAPI voice object at all";
    EXPECT_FALSE(voice.isSpeaking());
    // Whether the voice can speak depends on the system, so both outcomes are accepted. After a
    // success nothing is asked until stop(), because the voice may or may not have begun by then.
    const platform::ResultCode code = voice.speakAsync("zanto 4");
    if (code != platform::resultOk) {
        // Wine's voice answers every text with E_NOTIMPL: nothing was started.
        EXPECT_FALSE(voice.isSpeaking());
    }
    voice.stop();
    EXPECT_FALSE(voice.isSpeaking()) << "stopped, it is silent";
    // Stopping a voice that is already silent must do no harm.
    voice.stop();
}

TEST(Win32Speech, TheSpeechObjectFollowsTheSharedMembersOverTheSystemVoice) {
    Win32Speech speech;
    std::unique_ptr<platform::SpeechObject> object;
    // Only the known name makes an object; for another one the caller's pointer stays null.
    EXPECT_EQ(speech.create("Other.Engine.1", object), platform::resultClassNotRegistered);
    EXPECT_EQ(object, nullptr);
    ASSERT_EQ(speech.create(Win32Speech::progId, object), platform::resultOk)
        << "no SAPI voice object at all";
    ASSERT_NE(object, nullptr);
    int id = 0;
    EXPECT_EQ(object->lookUp("speak", id), platform::resultOk) << "names in any case";
    EXPECT_EQ(id, static_cast<int>(platform::SpeechMember::Speak));
    EXPECT_EQ(object->lookUp("SPELL", id), platform::resultUnknownName);

    // Speak wants a text first: a lone number has the right count but the wrong type, while three
    // arguments fail on their count although the first is a text.
    const platform::AutomationValue number[] = {4.0};
    const platform::AutomationValue tooMany[] = {std::string("a"), 4.0, 4.0};
    // Speak can only be called and IsSpeaking only be read. "read speak" passes no arguments
    // either, yet it expects the code for a missing member and not the one for a bad count, so a
    // wrong kind of access outweighs a wrong count.
    const struct {
        const char* what;
        platform::SpeechMember member;
        platform::InvokeKind kind;
        std::span<const platform::AutomationValue> arguments;
        platform::ResultCode code;
    } rows[] = {
        {"speak without a text",
         platform::SpeechMember::Speak,
         platform::InvokeKind::Method,
         {},
         platform::resultBadParamCount},
        {"speak a number", platform::SpeechMember::Speak, platform::InvokeKind::Method, number,
         platform::resultTypeMismatch},
        {"speak three things", platform::SpeechMember::Speak, platform::InvokeKind::Method, tooMany,
         platform::resultBadParamCount},
        {"read speak",
         platform::SpeechMember::Speak,
         platform::InvokeKind::PropertyGet,
         {},
         platform::resultMemberNotFound},
        {"call isspeaking",
         platform::SpeechMember::IsSpeaking,
         platform::InvokeKind::Method,
         {},
         platform::resultMemberNotFound},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(object->invoke(static_cast<int>(row.member), row.kind, row.arguments, nullptr),
                  row.code);
    }

    // A text goes to the system's voice, whose own code comes back: wine's failure, or success.
    SapiVoice voice;
    // The expected code is not fixed, as it differs between systems. A second voice is given the
    // same text first to learn it, and is stopped before the object under test speaks.
    ASSERT_TRUE(voice.available());
    const platform::ResultCode voiceCode = voice.speakAsync("zanto 4");
    voice.stop();
    const platform::AutomationValue text[] = {std::string("zanto 4"), 4.0};
    EXPECT_EQ(object->invoke(static_cast<int>(platform::SpeechMember::Speak),
                             platform::InvokeKind::Method, text, nullptr),
              voiceCode);
    platform::AutomationValue speaking;
    EXPECT_EQ(object->invoke(static_cast<int>(platform::SpeechMember::IsSpeaking),
                             platform::InvokeKind::PropertyGet, {}, &speaking),
              platform::resultOk);
    // The answer is a number, not a truth value; std::get below would throw on another type. It
    // must be 0 after a failed request, but after a success either value is possible, so it is
    // left unchecked.
    ASSERT_TRUE(std::holds_alternative<double>(speaking));
    if (voiceCode != platform::resultOk) {
        EXPECT_EQ(std::get<double>(speaking), 0.0);
    }
}

TEST(Win32Speech, AFailureIsDescribedInTheSystemsWordsElseInTheTimersOwn) {
    Win32Speech speech;
    // 0x80004001 is E_NOTIMPL, for which Windows has a message of its own; the answer must
    // therefore differ from the timer's text for the same code.
    const std::string notImplemented =
        speech.describe(static_cast<platform::ResultCode>(0x80004001));
    EXPECT_FALSE(notImplemented.empty());
    EXPECT_NE(notImplemented,
              platform::speechResultText(static_cast<platform::ResultCode>(0x80004001)))
        << "the system has words for this one";
    // A code for which the system is expected to have no message, so that describe() has to fall
    // back on speechResultText.
    const auto unknown = static_cast<platform::ResultCode>(0x8123ABCD);
    EXPECT_EQ(speech.describe(unknown), platform::speechResultText(unknown));
}

}  // namespace
}  // namespace zanto
