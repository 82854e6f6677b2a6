#pragma once

// What the files of DesktopWindow share: the record of each control and the time of an input.

#include <QListView>
#include <cstdint>
#include <string>

#include "platform/desktop/caption_button.h"
#include "platform/desktop/desktop_window.h"
#include "platform/desktop/edit_control.h"
#include "platform/desktop/list_model.h"
#include "platform/desktop/static_control.h"

class QInputEvent;

namespace zanto::platform::desktop {

struct DesktopWindow::Control {
    const ControlTemplate* layout = nullptr;
    QWidget* widget = nullptr;
    CaptionButton* button = nullptr;
    StaticControl* label = nullptr;
    EditControl* edit = nullptr;
    QListView* list = nullptr;
    ListModel* items = nullptr;
    Font font;
    std::string caption;  // list boxes keep their window text here
};

// When the operator made the input, on the backend's clock (SystemClock: steady milliseconds).
// Elsewhere than on X11 the queue times it as it is posted.
std::int64_t inputTime(const QInputEvent& event);

}  // namespace zanto::platform::desktop
