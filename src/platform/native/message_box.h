#pragma once

#include <string>
#include <string_view>

namespace zanto::platform {

enum class MessageBoxButtons { Ok, RetryCancel, AbortRetryIgnore };
enum class MessageBoxAnswer { Ok, Cancel, Abort, Retry, Ignore };

// What a box answers when it is closed with the escape key rather than a button.
constexpr MessageBoxAnswer escapeAnswer(MessageBoxButtons buttons) {
    switch (buttons) {
        case MessageBoxButtons::RetryCancel:
            return MessageBoxAnswer::Cancel;
        case MessageBoxButtons::AbortRetryIgnore:
            return MessageBoxAnswer::Abort;
        case MessageBoxButtons::Ok:
            break;
    }
    return MessageBoxAnswer::Ok;
}

// Modal message boxes without an owner window.
class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    virtual MessageBoxAnswer show(std::string_view text, std::string_view caption,
                                  MessageBoxButtons buttons) = 0;
};

}  // namespace zanto::platform
