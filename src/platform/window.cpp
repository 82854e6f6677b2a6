#include "platform/window.h"

namespace zanto::platform {

std::string Window::text(int control) const {
    return hasControl(control) ? native_->text(control) : std::string{};
}

void Window::setText(int control, std::string_view text) {
    if (hasControl(control)) {
        native_->setText(control, text);
    }
}

void Window::appendText(int control, std::string_view text) {
    if (hasControl(control)) {
        native_->appendText(control, text);
    }
}

std::string Window::lastLines(int control, int count) const {
    return hasControl(control) ? native_->lastLines(control, count) : std::string{};
}

void Window::replaceLines(int control, int fromEnd, int count, std::string_view text) {
    if (hasControl(control)) {
        native_->replaceLines(control, fromEnd, count, text);
    }
}

bool Window::checked(int control) const {
    return hasControl(control) && native_->checked(control);
}

// Sends no command from here: WindowSystem::clickButton flips the box through this and then
// dispatches the command itself.
void Window::setChecked(int control, bool checked) {
    if (hasControl(control)) {
        native_->setChecked(control, checked);
    }
}

int Window::focus() const {
    return native_ ? native_->focus() : 0;
}

void Window::setFocus(int control) {
    if (hasControl(control)) {
        native_->setFocus(control);
    }
}

int Window::lineCount(int control) const {
    return hasControl(control) ? native_->lineCount(control) : 0;
}

int Window::firstVisibleLine(int control) const {
    return hasControl(control) ? native_->firstVisibleLine(control) : 0;
}

void Window::scrollLines(int control, int lines) {
    if (hasControl(control)) {
        native_->scrollLines(control, lines);
    }
}

void Window::addItem(int control, std::string_view item) {
    if (hasControl(control)) {
        native_->addItem(control, item);
    }
}

// The list is shared and const, so it is handed on without copying its items; if the control is
// absent, this reference is simply released on return.
void Window::setItems(int control, std::shared_ptr<const ItemList> items) {
    if (hasControl(control)) {
        native_->setItems(control, std::move(items));
    }
}

int Window::itemCount(int control) const {
    return hasControl(control) ? native_->itemCount(control) : 0;
}

std::string Window::item(int control, int index) const {
    return hasControl(control) ? native_->item(control, index) : std::string{};
}

void Window::selectItem(int control, int index) {
    if (hasControl(control)) {
        native_->selectItem(control, index);
    }
}

// The fallback is -1, not the 0 of the counts, so it cannot pass for a valid index.
int Window::selectedItem(int control) const {
    return hasControl(control) ? native_->selectedItem(control) : -1;
}

void Window::setFont(int control, const Font& font) {
    if (hasControl(control)) {
        native_->setFont(control, font);
    }
}

// The fallback has an empty face, height 0 and weight 400.
Font Window::font(int control) const {
    return hasControl(control) ? native_->font(control) : Font{};
}

DialogSize Window::controlSize(int control) const {
    return hasControl(control) ? native_->controlSize(control) : DialogSize{};
}

// Marks the full picture as changed and shares the guarded path of the overload below.
void Window::present(int control, const Picture& picture) {
    present(control, picture, picture.whole());
}

void Window::present(int control, const Picture& picture, const PictureRect& changed) {
    if (hasControl(control)) {
        native_->present(control, picture, changed);
    }
}

void Window::repaintNow() {
    if (native_) {
        native_->repaintNow();
    }
}

void Window::activate() {
    if (native_ && open_) {
        native_->activate();
    }
}

void Window::setOpacity(int alpha) {
    if (native_) {
        native_->setOpacity(alpha);
    }
}

void Window::setReadOnly(int control, bool readOnly) {
    if (hasControl(control)) {
        native_->setReadOnly(control, readOnly);
    }
}

void Window::setTextColour(int control, Rgb colour) {
    if (hasControl(control)) {
        native_->setTextColour(control, colour);
    }
}

}  // namespace zanto::platform
