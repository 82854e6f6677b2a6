// DesktopWindow: the panels' pictures and the forced repaint.
#include "platform/desktop/desktop_window_parts.h"
#include "platform/desktop/refresh_pacer.h"

namespace zanto::platform::desktop {

void DesktopWindow::present(int control, const Picture& picture, const PictureRect& changed) {
    if (Control* c = find(control); c && c->label) {
        ++counters_.presents;
        // setPicture returns the area that really differs; when that is empty no repaint is
        // scheduled, though the call still counts as a present.
        if (const QRect differs = c->label->setPicture(picture, changed); !differs.isEmpty()) {
            pacer_->schedule(c->label, differs);
        }
    }
}

void DesktopWindow::flushDuePanels() {
    pacer_->flushDue();
}

Picture DesktopWindow::shownPicture(int control) const {
    const Control* c = find(control);
    return (c && c->label) ? c->label->picture() : Picture{};
}

// Panels drop their pictures first, so they are painted blank until the next present. repaint()
// paints before it returns, so repainting_ covers the whole of it.
void DesktopWindow::repaintNow() {
    ++counters_.repaints;
    for (auto& [id, c] : controls_) {
        if (c->label) {
            c->label->clearPicture();
        }
    }
    repainting_ = true;
    top_->repaint();
    repainting_ = false;
}

}  // namespace zanto::platform::desktop
