#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/message_box.h"

namespace zanto::platform::win32 {

// MessageBoxW, owned by the program's window that shows (none before the main window does);
// the buttons read as the system's language has them.
class Win32MessageBoxes final : public MessageBoxes {
  public:
    explicit Win32MessageBoxes(std::function<HWND()> owner) : owner_(std::move(owner)) {}

    MessageBoxAnswer show(std::string_view text, std::string_view caption,
                          MessageBoxButtons buttons) override;

    // For tests: every box answered at once instead of shown (none: shown again), and the
    // texts of the boxes answered that way.
    void answerWith(std::optional<MessageBoxAnswer> answer) { answer_ = answer; }
    const std::vector<std::string>& answered() const { return answered_; }

  private:
    std::function<HWND()> owner_;
    std::optional<MessageBoxAnswer> answer_;
    std::vector<std::string> answered_;
};

}  // namespace zanto::platform::win32
