/*
 * Speaks through one SAPI voice, made when available is first asked and released with the object.
 * speakAsync makes the voice if need be, whereas isSpeaking and stop never do: without a voice
 * there is nothing to ask or to stop.
 */
#include "platform/win32/win32_voice.h"

// windows.h first: the others build on it.
#include <windows.h>

#include <sapi.h>

#include "platform/win32/win32_text.h"

namespace zanto::platform::win32 {

namespace {

// Releases a COM interface when it goes.
template <typename Interface>
struct ComPointer {
    Interface* pointer = nullptr;
    ComPointer() = default;
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;
    ~ComPointer() {
        if (pointer != nullptr) {
            pointer->Release();
        }
    }
    Interface* operator->() const { return pointer; }
    // For calls that fill a void**. It must be used on an empty pointer, as an interface already
    // held would be overwritten without being released.
    void** out() { return reinterpret_cast<void**>(&pointer); }
};

// An Italian voice (language 410) where one is installed; otherwise the voice stays the default.
void chooseItalian(ISpVoice& voice) {
    ComPointer<ISpObjectTokenCategory> category;
    if (FAILED(CoCreateInstance(CLSID_SpObjectTokenCategory, nullptr, CLSCTX_ALL,
                                IID_ISpObjectTokenCategory, category.out())) ||
        FAILED(category->SetId(SPCAT_VOICES, FALSE))) {
        return;
    }
    ComPointer<IEnumSpObjectTokens> tokens;
    if (FAILED(category->EnumTokens(L"Language=410", nullptr, &tokens.pointer)) ||
        tokens.pointer == nullptr) {
        return;
    }
    ComPointer<ISpObjectToken> token;
    // S_OK means that one token was really delivered; with no matching voice Next returns S_FALSE.
    // Only the first match is taken.
    if (tokens->Next(1, &token.pointer, nullptr) == S_OK && token.pointer != nullptr) {
        voice.SetVoice(token.pointer);
    }
}

}  // namespace

SapiVoice::~SapiVoice() {
    if (voice_ != nullptr) {
        // Running speech is purged while the reference is still held.
        stop();
        voice_->Release();
    }
}

bool SapiVoice::available() {
    // A failed creation leaves the pointer null, so the next question tries again.
    if (voice_ == nullptr &&
        SUCCEEDED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                   reinterpret_cast<void**>(&voice_))) &&
        voice_ != nullptr) {
        chooseItalian(*voice_);
    }
    return voice_ != nullptr;
}

ResultCode SapiVoice::speakAsync(std::string_view text) {
    if (!available()) {
        return resultFailed;
    }
    const std::wstring wide = toWide(text);
    // The call returns at once. Purging drops what is still being spoken, so a new text replaces
    // the old one instead of queueing behind it.
    return static_cast<ResultCode>(
        voice_->Speak(wide.c_str(), SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML, nullptr));
}

bool SapiVoice::isSpeaking() {
    // S_FALSE: the wait ran out while it still speaks.
    return voice_ != nullptr && voice_->WaitUntilDone(0) == S_FALSE;
}

void SapiVoice::stop() {
    if (voice_ != nullptr) {
        // With no text, the purge flag alone ends the speech.
        voice_->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
    }
}

}  // namespace zanto::platform::win32
