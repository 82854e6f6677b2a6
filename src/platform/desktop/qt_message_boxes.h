#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/native/message_box.h"

namespace zanto::platform::desktop {

// QMessageBox without an owner. Tests can have every box answered at once instead.
class QtMessageBoxes final : public MessageBoxes {
  public:
    MessageBoxAnswer show(std::string_view text, std::string_view caption,
                          MessageBoxButtons buttons) override;

    void answerWith(std::optional<MessageBoxAnswer> answer) { answer_ = answer; }
    const std::vector<std::string>& answered() const { return answered_; }

  private:
    std::optional<MessageBoxAnswer> answer_;
    std::vector<std::string> answered_;
};

}  // namespace zanto::platform::desktop
