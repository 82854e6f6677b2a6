/*
 * Asks the user through a system message box and turns the pressed button into the program's own
 * answer. While a preset answer is set, no box appears: the text is recorded and the preset answer
 * comes back.
 */
#include "platform/win32/win32_message_boxes.h"

#include "platform/win32/win32_text.h"

namespace zanto::platform::win32 {

namespace {

UINT typeOf(MessageBoxButtons buttons) {
    switch (buttons) {
        case MessageBoxButtons::RetryCancel:
            return MB_RETRYCANCEL | MB_ICONWARNING;
        case MessageBoxButtons::AbortRetryIgnore:
            return MB_ABORTRETRYIGNORE | MB_ICONWARNING;
        case MessageBoxButtons::Ok:
            // Goes on to the plain MB_OK below, which carries no icon.
            break;
    }
    return MB_OK;
}

}  // namespace

MessageBoxAnswer Win32MessageBoxes::show(std::string_view text, std::string_view caption,
                                         MessageBoxButtons buttons) {
    // The preset answer stays in force until answerWith changes it, so several boxes in a row get
    // the same one.
    if (answer_) {
        answered_.emplace_back(text);
        return *answer_;
    }
    HWND owner = owner_ ? owner_() : nullptr;
    // Without an owner MB_TASKMODAL disables the thread's other top-level windows, so the program
    // cannot be used behind the box.
    const int answer = MessageBoxW(owner, toWide(text).c_str(), toWide(caption).c_str(),
                                   typeOf(buttons) | (owner == nullptr ? MB_TASKMODAL : 0));
    switch (answer) {
        case IDOK:
            return MessageBoxAnswer::Ok;
        case IDCANCEL:
            return MessageBoxAnswer::Cancel;
        case IDABORT:
            return MessageBoxAnswer::Abort;
        case IDRETRY:
            return MessageBoxAnswer::Retry;
        case IDIGNORE:
            return MessageBoxAnswer::Ignore;
        default:
            // Closed some other way (or not shown at all): what its escape button answers.
            return escapeAnswer(buttons);
    }
}

}  // namespace zanto::platform::win32
