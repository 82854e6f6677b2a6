/*
 * Tests the table of speech members and the objects that VoiceSpeechEngines makes over a Voice. A
 * name leads to a member, its id goes to invoke, and a call of the right kind with the right
 * arguments reaches the voice or is answered by it. NotingVoice takes the place of a real voice,
 * and its list shows what got through. The engines and their objects keep using the voice they
 * were given, so the tests declare it first to let it outlive them.
 */
#include "platform/speech_members.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace zanto::platform {
namespace {

// A voice that notes what it is asked.
class NotingVoice final : public Voice {
  public:
    bool available() override { return installed; }
    ResultCode speakAsync(std::string_view text) override {
        // Noted before the answer is given, so a failed request shows in the list as well. Only a
        // successful one sets speaking, which then holds until stop() or the test clears it, since
        // no time passes here.
        noted.push_back("speak " + std::string(text));
        speaking = answer == resultOk;
        return answer;
    }
    bool isSpeaking() override { return speaking; }
    void stop() override {
        noted.push_back("stop");
        speaking = false;
    }

    // The tests set these fields directly, also after an object has been made, to change how the
    // voice behaves from then on.
    bool installed = true;
    bool speaking = false;
    ResultCode answer = resultOk;
    std::vector<std::string> noted;
};

// The whole name must match, apart from case: a trailing space, a missing letter or an extra one
// gives nothing. In the other direction only ids 1 to 3 have names.
TEST(SpeechMembers, NamesInAnyCaseAndIdsBothWays) {
    struct Row {
        const char* name;
        std::optional<SpeechMember> member;
    } rows[] = {
        {"REGISTER", SpeechMember::Register},
        {"Speak", SpeechMember::Speak},
        {"isspeaking", SpeechMember::IsSpeaking},
        {"SPEAK ", std::nullopt},
        {"SPEA", std::nullopt},
        {"", std::nullopt},
        {"ISSPEAKINGX", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(speechMemberNamed(row.name), row.member);
    }
    EXPECT_EQ(speechMemberName(1), "REGISTER");
    EXPECT_EQ(speechMemberName(2), "SPEAK");
    EXPECT_EQ(speechMemberName(3), "ISSPEAKING");
    // The ends of the int range are asked too, where a sum such as id - 1 would overflow. The
    // lowest is written as a difference because 2147483648 does not fit an int.
    for (int id : {0, 4, -1, -2147483647 - 1, 2147483647}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(speechMemberName(id), std::nullopt);
    }
}

TEST(SpeechMembers, EveryCodeHasAText) {
    EXPECT_EQ(speechResultText(resultTypeMismatch), "Tipo non corrispondente.");
    // A code without a text of its own is shown in hexadecimal inside a general sentence.
    EXPECT_EQ(speechResultText(static_cast<ResultCode>(0x80020009)),
              "Errore sconosciuto (0x80020009).");
    for (ResultCode code : {resultOk, resultClassNotRegistered, resultUnknownName,
                            resultMemberNotFound, resultBadParamCount, resultFailed}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(speechResultText(code).empty());
        // Finding no "0x" proves that the code has its own text and did not fall to the general
        // one.
        EXPECT_EQ(speechResultText(code).find("0x"), std::string::npos);
    }
}

// Both the exact engine id and an available voice are needed. Availability is asked at each
// create, so the same engines refuse while installed is false and succeed once it is true again. A
// refusal leaves the object null.
TEST(SpeechMembers, OnlyTheEngineIdWithAVoiceThatCanSpeakGivesAnObject) {
    NotingVoice voice;
    VoiceSpeechEngines engines(voice);
    std::unique_ptr<SpeechObject> object;
    EXPECT_EQ(engines.create("Speech.VoiceText.2", object), resultClassNotRegistered);
    EXPECT_EQ(object, nullptr);
    voice.installed = false;
    EXPECT_EQ(engines.create("Speech.VoiceText.1", object), resultClassNotRegistered);
    EXPECT_EQ(object, nullptr);
    voice.installed = true;
    EXPECT_EQ(engines.create("Speech.VoiceText.1", object), resultOk);
    EXPECT_NE(object, nullptr);
}

TEST(SpeechMembers, EachMemberAnswersItsOwnKindOfCallWithTheRightArguments) {
    NotingVoice voice;
    VoiceSpeechEngines engines(voice);
    std::unique_ptr<SpeechObject> object;
    ASSERT_EQ(engines.create("Speech.VoiceText.1", object), resultOk);
    const int registerId = static_cast<int>(SpeechMember::Register);
    const int speakId = static_cast<int>(SpeechMember::Speak);
    const int speakingId = static_cast<int>(SpeechMember::IsSpeaking);
    // The rows below hold spans, which do not own their values, so the arguments are named arrays
    // that live as long as the table.
    const std::array<AutomationValue, 2> registration{std::string(), std::string("Test ZK App")};
    const std::array<AutomationValue, 2> request{std::string("pronti"), 4.0};
    const std::array<AutomationValue, 1> textOnly{std::string("via")};
    const std::array<AutomationValue, 2> notText{4.0, 4.0};
    const std::array<AutomationValue, 3> tooMany{std::string("a"), 4.0, 4.0};
    // Register and Speak answer Method, IsSpeaking answers PropertyGet, and the other kind gives
    // resultMemberNotFound. Kind is judged before the count: reading Speak without arguments is a
    // missing member, while calling it so is a bad count. Speak takes the text with or without a
    // second value.
    struct Row {
        const char* what;
        int id;
        InvokeKind kind;
        std::span<const AutomationValue> arguments;
        ResultCode code;
    } rows[] = {
        {"register", registerId, InvokeKind::Method, registration, resultOk},
        {"register read", registerId, InvokeKind::PropertyGet, {}, resultMemberNotFound},
        {"speak read", speakId, InvokeKind::PropertyGet, {}, resultMemberNotFound},
        {"speak nothing", speakId, InvokeKind::Method, {}, resultBadParamCount},
        {"speak three", speakId, InvokeKind::Method, tooMany, resultBadParamCount},
        {"speak a number", speakId, InvokeKind::Method, notText, resultTypeMismatch},
        {"is speaking called", speakingId, InvokeKind::Method, {}, resultMemberNotFound},
        {"speak without flags", speakId, InvokeKind::Method, textOnly, resultOk},
        {"speak", speakId, InvokeKind::Method, request, resultOk},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A null result is allowed for a caller that wants only the code.
        EXPECT_EQ(object->invoke(row.id, row.kind, row.arguments, nullptr), row.code);
    }
    // Of the nine calls only the two good Speak calls reach the voice. Register succeeds without
    // asking anything of it.
    EXPECT_EQ(voice.noted, (std::vector<std::string>{"speak via", "speak pronti"}));

    AutomationValue speaking;
    ASSERT_EQ(object->invoke(speakingId, InvokeKind::PropertyGet, {}, &speaking), resultOk);
    // The last Speak was answered with resultOk, so the voice counts as speaking. The state comes
    // back as a number, 1.0 or 0.0, not as a boolean.
    EXPECT_EQ(speaking, AutomationValue(1.0));
    voice.speaking = false;
    ASSERT_EQ(object->invoke(speakingId, InvokeKind::PropertyGet, {}, &speaking), resultOk);
    EXPECT_EQ(speaking, AutomationValue(0.0));
}

TEST(SpeechMembers, AFailingVoiceGivesItsCodeAndAReleasedSpeakerSilencesIt) {
    NotingVoice voice;
    VoiceSpeechEngines engines(voice);
    const std::array<AutomationValue, 2> request{std::string("pronti"), 4.0};
    const int speakId = static_cast<int>(SpeechMember::Speak);
    {
        // The object ends with this block, and its release must not send a stop, which could cut
        // off speech begun by another.
        std::unique_ptr<SpeechObject> listener;
        ASSERT_EQ(engines.create("Speech.VoiceText.1", listener), resultOk);
    }
    EXPECT_TRUE(voice.noted.empty()) << "an object that never spoke leaves the voice alone";
    {
        std::unique_ptr<SpeechObject> speaker;
        ASSERT_EQ(engines.create("Speech.VoiceText.1", speaker), resultOk);
        // Set after create, so the object is made normally and only its Speak fails.
        voice.answer = resultFailed;
        EXPECT_EQ(speaker->invoke(speakId, InvokeKind::Method, request, nullptr), resultFailed);
    }
    // Release sends stop because this object had asked to speak, although the request failed and
    // the voice was not speaking.
    EXPECT_EQ(voice.noted, (std::vector<std::string>{"speak pronti", "stop"}));
}

}  // namespace
}  // namespace zanto::platform
