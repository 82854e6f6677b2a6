// FakeWindow: the panels' pictures and the forced repaint.
#include "platform/fake/fake_window.h"

#include "platform/picture_difference.h"

namespace zanto::platform::fake {

void FakeWindow::present(int control, const Picture& picture, const PictureRect& changed) {
    ControlState& s = state(control);
    ++s.presents;
    // As a screen would: only the part said to have changed is taken, so a drawer that names
    // too little shows a wrong picture here.
    updatePicture(s.picture, picture, changed);
}

void FakeWindow::repaintNow() {
    ++repaints_;
    for (auto& [id, s] : controls_) {
        s.picture = Picture{};
    }
}

const Picture& FakeWindow::shownPicture(int control) const {
    static const Picture none;
    const ControlState* s = find(control);
    return s ? s->picture : none;
}

int FakeWindow::presentCount(int control) const {
    const ControlState* s = find(control);
    return s ? s->presents : 0;
}

}  // namespace zanto::platform::fake
