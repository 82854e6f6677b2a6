/*
 * Tests how Audio speaks a text and plays a sound, with fakes in place of the speech engine, the
 * sounds and the clock. The tests read the engine's call log: say creates an object, registers,
 * speaks, asks at intervals whether the speech goes on, and releases the object at the end. The
 * pauses show on the fake clock, so the expected times are exact. For members that fail on demand,
 * BrokenBackend puts its own speech engines in place of the fake's and leaves the other services
 * to a FakeBackend.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio.h"
#include "platform/fake/fake_backend.h"

namespace zanto {
namespace {

using platform::fake::FakeBackend;

// Each test gets a fresh backend, so the call log starts empty and the clock at 0.
class SayTest : public ::testing::Test {
  protected:
    std::int64_t now() { return fake.fakeClock().monotonicMs(); }
    const std::vector<std::string>& calls() { return fake.speechEngine().calls(); }

    // Declared before audio, which is constructed from it: members are built in the order of their
    // declaration.
    FakeBackend fake;
    Audio audio{fake};
};

// The wait ends on a multiple of the 100 ms pause, so 250 ms of speech take 300. ISSPEAKING is
// looked up again before each read, hence the repeated pairs in the log.
TEST_F(SayTest, CreatesRegistersSpeaksAndAsksEveryHundredMillisecondsUntilDone) {
    fake.speechEngine().setSpeakingMs(250);
    audio.say("12.34");
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "create Speech.VoiceText.1",
                           "lookUp REGISTER",
                           "invoke REGISTER \"\" \"Test ZK App\"",
                           "lookUp SPEAK",
                           "invoke SPEAK \"12.34\" 4",
                           "lookUp ISSPEAKING",
                           "invoke ISSPEAKING",  // 100 ms: speaking
                           "lookUp ISSPEAKING",
                           "invoke ISSPEAKING",  // 200 ms: speaking
                           "lookUp ISSPEAKING",
                           "invoke ISSPEAKING",  // 300 ms: done
                           "release",
                       }));
    EXPECT_EQ(now(), 300) << "returns at the first read after the speech has ended";
    EXPECT_TRUE(fake.boxes().shown().empty());
}

// The pause comes before the first question, so even speech that lasts 0 ms costs 100 ms.
TEST_F(SayTest, EmptyTextIsStillSpokenAndWaitsOnePause) {
    fake.speechEngine().setSpeakingMs(0);
    audio.say("");
    EXPECT_EQ(fake.speechEngine().spoken(), std::vector<std::string>{""});
    EXPECT_EQ(now(), 100);
    EXPECT_EQ(calls().back(), "release");
}

// Without an object there is nothing to register, wait for or release: the log ends with the
// failed create and the clock does not move.
TEST_F(SayTest, WithoutEngineOnlyTheInstallationMessageIsShown) {
    fake.speechEngine().setInstalled(false);
    audio.say("zanto 4");
    EXPECT_EQ(calls(), std::vector<std::string>{"create Speech.VoiceText.1"});
    ASSERT_EQ(fake.boxes().shown().size(), 1u);
    EXPECT_EQ(fake.boxes().shown()[0].text, "Installare il programma lhttsiti.exe");
    EXPECT_EQ(fake.boxes().shown()[0].buttons, platform::MessageBoxButtons::Ok);
    EXPECT_EQ(now(), 0);
}

TEST_F(SayTest, FailingSpeakShowsThatCodesTextAndReleasesWithoutAsking) {
    const auto code = static_cast<platform::ResultCode>(0x80020009);
    fake.speechEngine().setSpeakResult(code);
    audio.say("pronti");
    ASSERT_EQ(fake.boxes().shown().size(), 1u);
    // Compared with the fake's own text for the code, so the check is that this very code was
    // passed on to describe.
    EXPECT_EQ(fake.boxes().shown()[0].text, fake.speechEngine().describe(code));
    EXPECT_EQ(fake.boxes().shown()[0].caption, "COM Error");
    EXPECT_EQ(calls().back(), "release");
    // Searches within each entry, so that a lookup of ISSPEAKING counts as well as a call of it.
    for (const auto& call : calls()) {
        EXPECT_EQ(call.find("ISSPEAKING"), std::string::npos) << call;
    }
    EXPECT_EQ(now(), 0);
}

// An engine whose members fail on request; everything else as a working engine.
class BrokenObject final : public platform::SpeechObject {
  public:
    // The log is kept by reference and belongs to the BrokenEngines that made this object, so the
    // object must not outlive it.
    BrokenObject(std::vector<std::string>& log, std::string failing, bool speaksForever)
        : log_(log), failing_(std::move(failing)), forever_(speaksForever) {}
    // Logged by the destructor, so the entry proves that the owner has let the object go.
    ~BrokenObject() override { log_.push_back("release"); }

    // An id is the name's position in names_ counted from 1, and each lookup adds a name, even a
    // failing or repeated one. With REGISTER failing, REGISTER still takes id 1 and SPEAK gets 2.
    platform::ResultCode lookUp(std::string_view name, int& id) override {
        names_.emplace_back(name);
        id = static_cast<int>(names_.size());
        return name == failing_ ? platform::resultUnknownName : platform::resultOk;
    }
    platform::ResultCode invoke(int id, platform::InvokeKind,
                                std::span<const platform::AutomationValue>,
                                platform::AutomationValue* result) override {
        // Needs an id that lookUp of this same object gave out. Calls are logged and lookups are
        // not, so a member whose lookup failed stays out of the log unless it is called all the
        // same.
        log_.push_back(names_[id - 1]);
        // A caller that wants no answer passes null. For ISSPEAKING, 1.0 means still speaking at
        // every question and 0.0 means done at the first.
        if (result) {
            *result = forever_ ? 1.0 : 0.0;
        }
        return platform::resultOk;
    }

  private:
    std::vector<std::string>& log_;
    std::vector<std::string> names_;
    std::string failing_;
    bool forever_;
};

class BrokenEngines final : public platform::SpeechEngines {
  public:
    BrokenEngines(std::string failing, bool speaksForever)
        : failing_(std::move(failing)), forever_(speaksForever) {}
    platform::ResultCode create(std::string_view,
                                std::unique_ptr<platform::SpeechObject>& object) override {
        object = std::make_unique<BrokenObject>(log, failing_, forever_);
        return platform::resultOk;
    }
    std::string describe(platform::ResultCode) override { return "described"; }

    // Lives here and not in the object, so that it can still be read after the object's release.
    std::vector<std::string> log;

  private:
    std::string failing_;
    bool forever_;
};

class BrokenBackend final : public platform::Backend {
  public:
    BrokenBackend(std::string failing, bool speaksForever)
        : engines(std::move(failing), speaksForever) {}
    platform::Clock& clock() override { return fake.clock(); }
    platform::NativeWindows& windows() override { return fake.windows(); }
    platform::MessageBoxes& messageBoxes() override { return fake.messageBoxes(); }
    platform::SoundService& sound() override { return fake.sound(); }
    // The one service that is replaced; boxes and clock are the inner fake's, where the tests read
    // them.
    platform::SpeechEngines& speech() override { return engines; }
    platform::JoystickService& joystick() override { return fake.joystick(); }

    FakeBackend fake;
    BrokenEngines engines;
};

TEST(SayFailures, RegisterFailingIsNotReportedAndSpeechGoesOn) {
    BrokenBackend backend("REGISTER", false);
    Audio(backend).say("zanto 4");
    // The failed lookup leaves no REGISTER entry, and the first question already finds the speech
    // done.
    EXPECT_EQ(backend.engines.log, (std::vector<std::string>{"SPEAK", "ISSPEAKING", "release"}));
    EXPECT_TRUE(backend.fake.boxes().shown().empty());
}

TEST(SayFailures, FailedReadOfIsSpeakingEndsTheWait) {
    // This engine would answer "speaking" for ever, so the wait can end only through the failed
    // lookup, which comes after the first pause of 100 ms.
    BrokenBackend backend("ISSPEAKING", true);
    Audio(backend).say("zanto 4");
    EXPECT_EQ(backend.engines.log, (std::vector<std::string>{"REGISTER", "SPEAK", "release"}));
    EXPECT_EQ(backend.fake.fakeClock().monotonicMs(), 100);
}

TEST_F(SayTest, TwoCallsEachUseTheirOwnObjectOneAfterTheOther) {
    fake.speechEngine().setSpeakingMs(150);
    audio.say("ai vostri posti");
    const std::int64_t firstDone = now();
    audio.say("pronti");
    std::vector<std::string> lifecycle;
    // Keeps the entries that show where an object's life begins and ends and what it says; lookups
    // and questions are left out.
    for (const auto& call : calls()) {
        if (call.starts_with("create") || call == "release" || call.starts_with("invoke SPEAK") ||
            call.starts_with("invoke REGISTER")) {
            lifecycle.push_back(call);
        }
    }
    EXPECT_EQ(lifecycle, (std::vector<std::string>{
                             "create Speech.VoiceText.1",
                             "invoke REGISTER \"\" \"Test ZK App\"",
                             "invoke SPEAK \"ai vostri posti\" 4",
                             "release",
                             "create Speech.VoiceText.1",
                             "invoke REGISTER \"\" \"Test ZK App\"",
                             "invoke SPEAK \"pronti\" 4",
                             "release",
                         }));
    // 150 ms of speech end at the second read, so the first call takes 200 ms and the second runs
    // from 200 to 400.
    EXPECT_EQ(firstDone, 200);
    EXPECT_EQ(now(), 400);
}

TEST(PlaySound, NamesAreCutTo255CharactersAndAtTheFirstZero) {
    FakeBackend fake;
    Audio audio(fake);
    const std::string longName(300, 'a');
    audio.playSound(longName, platform::sound::async);
    // The explicit length of 5 + 1 + 5 = 11 keeps the zero and what follows it in the string;
    // without it the string would end at "falsa" before Audio saw it.
    audio.playSound(std::string("falsa\0extra", 11), platform::sound::async);
    ASSERT_EQ(fake.sounds().played().size(), 2u);
    EXPECT_EQ(fake.sounds().played()[0].name, std::string(255, 'a'));
    EXPECT_EQ(fake.sounds().played()[1].name, "falsa");
    EXPECT_EQ(fake.sounds().played()[1].flags, platform::sound::async);
}

}  // namespace
}  // namespace zanto
