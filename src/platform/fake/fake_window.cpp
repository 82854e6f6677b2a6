/*
 * Builds an in-memory window from its template and keeps the state of its controls in one map.
 * Setters create a control's entry on first use, while getters look it up without adding one and
 * fall back to a default or to the template. Showing, opacity changes and destruction are stamped
 * into a record from the clock given to keepTimesBy, which has to be set beforehand for times
 * other than -1.
 */
#include "platform/fake/fake_window.h"

#include "platform/native/clock.h"
#include "platform/windows1252.h"

namespace zanto::platform::fake {

FakeWindow::FakeWindow(WindowId id, WindowTemplate layout, std::function<void(FakeWindow*)> onGone)
    : id_(id), layout_(std::move(layout)), onGone_(std::move(onGone)) {
    record_.id = id_;
    record_.layout = layout_;
    // Captions go through setText, so an edit control with esUppercase starts in capitals; layout_
    // must already be filled for that check.
    for (const auto& control : layout_.controls) {
        setText(control.id, control.caption);
    }
}

FakeWindow::~FakeWindow() {
    // Stamped before onGone_ runs, so the callback finds the time already in the record.
    record_.destroyedMs = now();
    if (onGone_) {
        onGone_(this);
    }
}

const FakeWindow::ControlState* FakeWindow::find(int control) const {
    auto it = controls_.find(control);
    return it == controls_.end() ? nullptr : &it->second;
}

bool FakeWindow::isUppercaseEdit(int control) const {
    const ControlTemplate* layout = layout_.find(control);
    return layout != nullptr && layout->kind == ControlClass::Edit &&
           (layout->style & style::esUppercase) != 0;
}

std::string FakeWindow::text(int control) const {
    const ControlState* s = find(control);
    return s ? s->text : std::string{};
}

void FakeWindow::setText(int control, std::string_view text) {
    ControlState& s = state(control);
    s.text = isUppercaseEdit(control) ? toUpper1252(text) : std::string(text);
    s.firstVisible = 0;
}

bool FakeWindow::checked(int control) const {
    const ControlState* s = find(control);
    return s && s->checked;
}

void FakeWindow::setChecked(int control, bool checked) {
    state(control).checked = checked;
}

void FakeWindow::setFont(int control, const Font& font) {
    state(control).font = font;
}

Font FakeWindow::font(int control) const {
    const ControlState* s = find(control);
    return s ? s->font : Font{};
}

DialogSize FakeWindow::controlSize(int control) const {
    const ControlTemplate* layout = layout_.find(control);
    return layout ? DialogSize{layout->width, layout->height} : DialogSize{};
}

void FakeWindow::keepTimesBy(const Clock* clock) {
    clock_ = clock;
    record_.createdMs = now();
}

std::int64_t FakeWindow::now() const {
    return clock_ != nullptr ? clock_->monotonicMs() : -1;
}

void FakeWindow::show() {
    // Must come before activate(), which does nothing for a window that is not visible.
    visible_ = true;
    // Once a time is recorded, showing the window again keeps it.
    if (record_.shownMs < 0) {
        record_.shownMs = now();
    }
    if ((layout_.exStyle & style::exNoActivate) == 0) {
        activate();
    }
}

void FakeWindow::activate() {
    if (activations_ != nullptr && visible_) {
        // The shared counter goes up before it is read, so the latest activation holds the highest
        // number.
        activatedAs_ = ++*activations_;
    }
}

void FakeWindow::setOpacity(int alpha) {
    record_.opacity.push_back({now(), alpha});
}

void FakeWindow::setTextColour(int control, Rgb colour) {
    state(control).textColour = colour;
}

std::optional<Rgb> FakeWindow::textColour(int control) const {
    if (const ControlState* s = find(control); s && s->textColour) {
        return s->textColour;
    }
    const ControlTemplate* t = layout_.find(control);
    return t ? t->textColour : std::nullopt;
}

}  // namespace zanto::platform::fake
