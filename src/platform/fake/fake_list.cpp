// FakeWindow: the list box.
#include "platform/fake/fake_window.h"

namespace zanto::platform::fake {

void FakeWindow::addItem(int control, std::string_view item) {
    // Goes after the existing items, so the selected index still names the same item.
    state(control).items.add(item);
}

void FakeWindow::setItems(int control, std::shared_ptr<const ItemList> items) {
    ControlState& s = state(control);
    s.items.hand(std::move(items));
    // The old index could name a different item or lie past the end of the new list.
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
    // An index outside the list clears the selection: with 3 items, 2 is selected while 3 gives
    // -1.
    s.selected = (index >= 0 && index < s.items.count()) ? index : -1;
}

int FakeWindow::selectedItem(int control) const {
    const ControlState* s = find(control);
    return s ? s->selected : -1;
}

}  // namespace zanto::platform::fake
