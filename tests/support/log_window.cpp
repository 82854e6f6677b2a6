/*
 * Lays out the window that LogWindow creates for its race log: the edit box ends at 178, above the
 * list at 190.
 */
#include "log_window.h"

namespace zanto::testing {

platform::WindowTemplate LogWindow::layout() {
    platform::WindowTemplate layout;
    layout.controls = {
        {400, platform::ControlClass::Edit, "", 220, 30, 240, 148,
         platform::style::esMultiline | platform::style::esUppercase},
        {410, platform::ControlClass::ListBox, "", 220, 190, 240, 120},
    };
    return layout;
}

}  // namespace zanto::testing
