#include "platform/fake/fake_window.h"

#include <algorithm>

#include "platform/native/clock.h"
#include "platform/picture_difference.h"
#include "platform/windows1252.h"

namespace zanto::platform::fake {

FakeWindow::FakeWindow(WindowId id, WindowTemplate layout, std::function<void(FakeWindow*)> onGone)
    : id_(id), layout_(std::move(layout)), onGone_(std::move(onGone)) {
    record_.id = id_;
    record_.layout = layout_;
    for (const auto& control : layout_.controls) {
        setText(control.id, control.caption);
    }
}

FakeWindow::~FakeWindow() {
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

void FakeWindow::appendText(int control, std::string_view text) {
    ControlState& s = state(control);
    s.text += isUppercaseEdit(control) ? toUpper1252(text) : std::string(text);
}

bool FakeWindow::checked(int control) const {
    const ControlState* s = find(control);
    return s && s->checked;
}

void FakeWindow::setChecked(int control, bool checked) {
    state(control).checked = checked;
}

int FakeWindow::lineCount(int control) const {
    const ControlState* s = find(control);
    if (!s) {
        return 0;
    }
    int lines = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = s->text.find("\r\n", start);
        const std::size_t length = (end == std::string::npos ? s->text.size() : end) - start;
        lines += std::max<int>(1, static_cast<int>((length + editColumns - 1) / editColumns));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 2;
    }
}

int FakeWindow::firstVisibleLine(int control) const {
    const ControlState* s = find(control);
    return s ? s->firstVisible : 0;
}

void FakeWindow::scrollLines(int control, int lines) {
    ControlState& s = state(control);
    s.firstVisible = std::clamp(s.firstVisible + lines, 0, std::max(lineCount(control) - 1, 0));
}

void FakeWindow::addItem(int control, std::string_view item) {
    state(control).items.add(item);
}

void FakeWindow::setItems(int control, std::shared_ptr<const ItemList> items) {
    ControlState& s = state(control);
    s.items.hand(std::move(items));
    s.selected = -1;
}

int FakeWindow::itemCount(int control) const {
    const ControlState* s = find(control);
    return s ? s->items.count() : 0;
}

std::string FakeWindow::item(int control, int index) const {
    const ControlState* s = find(control);
    return s ? s->items.item(index) : std::string{};
}

void FakeWindow::selectItem(int control, int index) {
    ControlState& s = state(control);
    s.selected = (index >= 0 && index < s.items.count()) ? index : -1;
}

int FakeWindow::selectedItem(int control) const {
    const ControlState* s = find(control);
    return s ? s->selected : -1;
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

void FakeWindow::present(int control, const Picture& picture, const PictureRect& changed) {
    ControlState& s = state(control);
    ++s.presents;
    // As a screen would: only the part said to have changed is taken, so a drawer that names
    // too little shows a wrong picture here.
    updatePicture(s.picture, picture, changed);
}

void FakeWindow::keepTimesBy(const Clock* clock) {
    clock_ = clock;
    record_.createdMs = now();
}

std::int64_t FakeWindow::now() const {
    return clock_ != nullptr ? clock_->monotonicMs() : -1;
}

void FakeWindow::show() {
    visible_ = true;
    if (record_.shownMs < 0) {
        record_.shownMs = now();
    }
}

void FakeWindow::setOpacity(int alpha) {
    record_.opacity.push_back({now(), alpha});
}

void FakeWindow::setReadOnly(int control, bool readOnly) {
    state(control).readOnly = readOnly;
}

bool FakeWindow::readOnly(int control) const {
    const ControlState* s = find(control);
    return s && s->readOnly;
}

void FakeWindow::repaintNow() {
    ++repaints_;
    for (auto& [id, s] : controls_) {
        s.picture = Picture{};
    }
}

void FakeWindow::deliverKey(int control, const Message& key) {
    const ControlTemplate* layout = layout_.find(control);
    if (layout == nullptr || layout->kind != ControlClass::Edit || readOnly(control)) {
        return;
    }
    ControlState& s = state(control);
    const auto params = KeyParams::unpack(key.lParam);
    if (key.wParam == vk::enter) {
        s.text += "\r\n";
    } else if (key.wParam == vk::back) {
        if (s.text.ends_with("\r\n")) {
            s.text.resize(s.text.size() - 2);
        } else if (!s.text.empty()) {
            s.text.pop_back();
        }
    } else if (params.character >= 0x20) {
        const unsigned char c =
            isUppercaseEdit(control) ? toUpper1252(params.character) : params.character;
        s.text.push_back(static_cast<char>(c));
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
