#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace zanto::platform {

// Result codes of the speech engine's automation steps: 0 for success, else the system's codes.
using ResultCode = std::int32_t;
constexpr ResultCode resultOk = 0;
constexpr ResultCode resultClassNotRegistered = static_cast<ResultCode>(0x80040154);
constexpr ResultCode resultUnknownName = static_cast<ResultCode>(0x80020006);
constexpr ResultCode resultMemberNotFound = static_cast<ResultCode>(0x80020003);
constexpr ResultCode resultTypeMismatch = static_cast<ResultCode>(0x80020005);
constexpr ResultCode resultBadParamCount = static_cast<ResultCode>(0x8002000E);
constexpr ResultCode resultFailed = static_cast<ResultCode>(0x80004005);

using AutomationValue = std::variant<std::monostate, std::string, double>;

enum class InvokeKind { Method, PropertyGet };

// A speech engine object, reached through members looked up by name.
class SpeechObject {
  public:
    virtual ~SpeechObject() = default;
    virtual ResultCode lookUp(std::string_view memberName, int& memberId) = 0;
    virtual ResultCode invoke(int memberId, InvokeKind kind,
                              std::span<const AutomationValue> arguments,
                              AutomationValue* result) = 0;
};

// Creates speech engine objects from their programmatic identifier.
class SpeechEngines {
  public:
    virtual ~SpeechEngines() = default;
    // On failure object stays empty and the code says why.
    virtual ResultCode create(std::string_view progId, std::unique_ptr<SpeechObject>& object) = 0;
    // The system's text for a failure code.
    virtual std::string describe(ResultCode code) = 0;
};

}  // namespace zanto::platform
