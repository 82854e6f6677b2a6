#include "platform/win32/win32_speech.h"

// windows.h first: the others build on it.
#include <windows.h>

#include <oleauto.h>
#include <sapi.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "platform/win32/win32_text.h"

namespace zanto::platform::win32 {

namespace {

constexpr ResultCode resultMemberNotFound = static_cast<ResultCode>(0x80020003);
constexpr ResultCode resultTypeMismatch = static_cast<ResultCode>(0x80020005);
constexpr ResultCode resultBadParamCount = static_cast<ResultCode>(0x8002000E);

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
    void** out() { return reinterpret_cast<void**>(&pointer); }
};

// An automation object registered under the name: every member call goes to it unchanged.
class AutomationObject final : public SpeechObject {
  public:
    explicit AutomationObject(IDispatch* object) : object_(object) {}
    ~AutomationObject() override { object_->Release(); }

    ResultCode lookUp(std::string_view memberName, int& memberId) override {
        std::wstring name = toWide(memberName);
        LPOLESTR names[] = {name.data()};
        DISPID id = 0;
        const HRESULT result = object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
        memberId = static_cast<int>(id);
        return static_cast<ResultCode>(result);
    }

    ResultCode invoke(int memberId, InvokeKind kind, std::span<const AutomationValue> arguments,
                      AutomationValue* result) override {
        // Automation takes the arguments last first.
        std::vector<VARIANT> values(arguments.size());
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            VARIANT& value = values[arguments.size() - 1 - i];
            VariantInit(&value);
            if (const auto* text = std::get_if<std::string>(&arguments[i])) {
                value.vt = VT_BSTR;
                value.bstrVal = SysAllocString(toWide(*text).c_str());
            } else if (const auto* number = std::get_if<double>(&arguments[i])) {
                value.vt = VT_R8;
                value.dblVal = *number;
            }
        }
        DISPPARAMS parameters{values.data(), nullptr, static_cast<UINT>(values.size()), 0};
        VARIANT answer;
        VariantInit(&answer);
        const HRESULT code =
            object_->Invoke(static_cast<DISPID>(memberId), IID_NULL, LOCALE_USER_DEFAULT,
                            kind == InvokeKind::Method ? DISPATCH_METHOD : DISPATCH_PROPERTYGET,
                            &parameters, &answer, nullptr, nullptr);
        for (VARIANT& value : values) {
            VariantClear(&value);
        }
        if (result != nullptr && SUCCEEDED(code)) {
            if (answer.vt == VT_BSTR && answer.bstrVal != nullptr) {
                *result = fromWide(answer.bstrVal);
            } else if (VariantChangeType(&answer, &answer, 0, VT_R8) == S_OK) {
                *result = answer.dblVal;
            }
        }
        VariantClear(&answer);
        return static_cast<ResultCode>(code);
    }

  private:
    IDispatch* object_;
};

bool sameLetters(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::toupper(x) == std::toupper(y); });
}

// The system's voice answering to the members "REGISTER", "SPEAK" and "ISSPEAKING".
class SapiObject final : public SpeechObject {
  public:
    explicit SapiObject(ISpVoice* voice) : voice_(voice) {}
    ~SapiObject() override {
        voice_->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
        voice_->Release();
    }

    ResultCode lookUp(std::string_view memberName, int& memberId) override {
        static constexpr std::array<std::string_view, 3> names = {"REGISTER", "SPEAK",
                                                                  "ISSPEAKING"};
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (sameLetters(memberName, names[i])) {
                memberId = static_cast<int>(i) + 1;
                return resultOk;
            }
        }
        return resultUnknownName;
    }

    ResultCode invoke(int memberId, InvokeKind kind, std::span<const AutomationValue> arguments,
                      AutomationValue* result) override {
        switch (memberId) {
            case 1:
                return kind == InvokeKind::Method ? resultOk : resultMemberNotFound;
            case 2:
                return kind == InvokeKind::Method ? speak(arguments) : resultMemberNotFound;
            case 3:
                if (kind != InvokeKind::PropertyGet) {
                    return resultMemberNotFound;
                }
                if (result != nullptr) {
                    // S_FALSE: the wait ran out while it still speaks.
                    *result = voice_->WaitUntilDone(0) == S_FALSE ? 1.0 : 0.0;
                }
                return resultOk;
            default:
                return resultMemberNotFound;
        }
    }

  private:
    ResultCode speak(std::span<const AutomationValue> arguments) {
        if (arguments.empty() || arguments.size() > 2) {
            return resultBadParamCount;
        }
        const auto* text = std::get_if<std::string>(&arguments[0]);
        if (text == nullptr) {
            return resultTypeMismatch;
        }
        // Plain text: what the timer says is never read as voice markup.
        const std::wstring wide = toWide(*text);
        return static_cast<ResultCode>(voice_->Speak(
            wide.c_str(), SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML, nullptr));
    }

    ISpVoice* voice_;
};

// An Italian voice where one is installed; otherwise the voice stays the default one.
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
    if (tokens->Next(1, &token.pointer, nullptr) == S_OK && token.pointer != nullptr) {
        voice.SetVoice(token.pointer);
    }
}

}  // namespace

ResultCode Win32Speech::create(std::string_view id, std::unique_ptr<SpeechObject>& object) {
    object.reset();
    if (id != progId) {
        return resultClassNotRegistered;
    }
    CLSID registered;
    if (SUCCEEDED(CLSIDFromProgID(toWide(id).c_str(), &registered))) {
        IDispatch* automation = nullptr;
        const HRESULT made = CoCreateInstance(registered, nullptr, CLSCTX_ALL, IID_IDispatch,
                                              reinterpret_cast<void**>(&automation));
        if (SUCCEEDED(made) && automation != nullptr) {
            object = std::make_unique<AutomationObject>(automation);
            return resultOk;
        }
    }
    ISpVoice* voice = nullptr;
    const HRESULT made = CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                          reinterpret_cast<void**>(&voice));
    if (FAILED(made) || voice == nullptr) {
        return resultClassNotRegistered;
    }
    chooseItalian(*voice);
    object = std::make_unique<SapiObject>(voice);
    return resultOk;
}

std::string Win32Speech::describe(ResultCode code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string described;
    if (length > 0 && text != nullptr) {
        std::wstring wide(text, length);
        while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r')) {
            wide.pop_back();
        }
        described = fromWide(wide);
    }
    LocalFree(text);
    if (described.empty()) {
        char number[32];
        wsprintfA(number, "0x%08lX", static_cast<unsigned long>(code));
        described = std::string("Errore ") + number;
    }
    return described;
}

}  // namespace zanto::platform::win32
