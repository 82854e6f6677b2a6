/*
 * Gives out the object that speaks: a registered automation object if one can be made, else the
 * one from voiceEngines_. The automation object is wrapped so that text and numbers become
 * VARIANTs on the way in and are turned back on the way out. Codes pass through as they are, and
 * describe finds words for them.
 */
#include "platform/win32/win32_speech.h"

// windows.h first: the others build on it.
#include <windows.h>

#include <oleauto.h>

#include <vector>

#include "platform/win32/win32_text.h"

namespace zanto::platform::win32 {

namespace {

// An automation object registered under the name: every member call goes to it unchanged.
class AutomationObject final : public SpeechObject {
  public:
    // Takes over the caller's reference without adding one; the destructor gives it back.
    explicit AutomationObject(IDispatch* object) : object_(object) {}
    ~AutomationObject() override { object_->Release(); }

    ResultCode lookUp(std::string_view memberName, int& memberId) override {
        // GetIDsOfNames wants a writable character pointer, so the name needs a copy of its own.
        std::wstring name = toWide(memberName);
        LPOLESTR names[] = {name.data()};
        DISPID id = 0;
        const HRESULT result =
            object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id);
        memberId = static_cast<int>(id);
        return static_cast<ResultCode>(result);
    }

    ResultCode invoke(int memberId, InvokeKind kind, std::span<const AutomationValue> arguments,
                      AutomationValue* result) override {
        // Automation takes the arguments last first, each here by reference to its value.
        std::vector<VARIANT> values(arguments.size());
        // Each reference points into values. Both vectors have their full size from the start, so
        // these addresses hold until Invoke returns.
        std::vector<VARIANT> references(arguments.size());
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            // Of three arguments, the first goes to slot 2 and the last to slot 0.
            VARIANT& value = values[arguments.size() - 1 - i];
            VARIANT& reference = references[arguments.size() - 1 - i];
            VariantInit(&value);
            VariantInit(&reference);
            reference.vt = VT_BYREF | VT_VARIANT;
            reference.pvarVal = &value;
            // An argument that is neither text nor number stays VT_EMPTY, as VariantInit left it.
            if (const auto* text = std::get_if<std::string>(&arguments[i])) {
                value.vt = VT_BSTR;
                value.bstrVal = SysAllocString(toWide(*text).c_str());
            } else if (const auto* number = std::get_if<double>(&arguments[i])) {
                value.vt = VT_R8;
                value.dblVal = *number;
            }
        }
        DISPPARAMS parameters{references.data(), nullptr, static_cast<UINT>(references.size()), 0};
        VARIANT answer;
        VariantInit(&answer);
        const HRESULT code =
            object_->Invoke(static_cast<DISPID>(memberId), IID_NULL, LOCALE_SYSTEM_DEFAULT,
                            kind == InvokeKind::Method ? DISPATCH_METHOD : DISPATCH_PROPERTYGET,
                            &parameters, &answer, nullptr, nullptr);
        // Frees the strings allocated above. The references own nothing and need no clearing.
        for (VARIANT& value : values) {
            VariantClear(&value);
        }
        // Text is returned as text, and other answers, such as whole numbers, as a double. After a
        // failed call or an answer that cannot be converted, the caller's value stays as it was.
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

}  // namespace

ResultCode Win32Speech::create(std::string_view id, std::unique_ptr<SpeechObject>& object) {
    // The caller's earlier object goes first, whatever happens next.
    object.reset();
    CLSID registered;
    // Only the one known name is looked up in the registry. If the lookup or the creation fails,
    // the request goes on to voiceEngines_ with the same id.
    if (id == progId && SUCCEEDED(CLSIDFromProgID(toWide(id).c_str(), &registered))) {
        IDispatch* automation = nullptr;
        const HRESULT made =
            CoCreateInstance(registered, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                             IID_IDispatch, reinterpret_cast<void**>(&automation));
        if (SUCCEEDED(made) && automation != nullptr) {
            object = std::make_unique<AutomationObject>(automation);
            return resultOk;
        }
    }
    return voiceEngines_.create(id, object);
}

std::string Win32Speech::describe(ResultCode code) {
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast.
    // IGNORE_INSERTS leaves marks such as %1 as they are, since no arguments are passed for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string described;
    if (length > 0 && text != nullptr) {
        std::wstring wide(text, length);
        // System messages end in a line break, which would spoil a text shown within a line.
        while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r')) {
            wide.pop_back();
        }
        described = fromWide(wide);
    }
    // Frees the system's buffer; a pointer still null is accepted too.
    LocalFree(text);
    return described.empty() ? speechResultText(code) : described;
}

}  // namespace zanto::platform::win32
