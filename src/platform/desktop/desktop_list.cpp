// DesktopWindow: the list box.
#include "platform/desktop/desktop_window_parts.h"

namespace zanto::platform::desktop {

void DesktopWindow::addItem(int control, std::string_view item) {
    if (Control* c = find(control); c && c->list) {
        c->items->addItem(item);
    }
}

// Replaces the model's items with a list that is shared and const, so the caller's pointer is
// passed on and no strings are copied here.
void DesktopWindow::setItems(int control, std::shared_ptr<const ItemList> items) {
    if (Control* c = find(control); c && c->list) {
        c->items->setItems(std::move(items));
    }
}

int DesktopWindow::itemCount(int control) const {
    const Control* c = find(control);
    return (c && c->list) ? c->items->rowCount() : 0;
}

std::string DesktopWindow::item(int control, int index) const {
    const Control* c = find(control);
    return (c && c->list) ? c->items->item(index) : std::string{};
}

// An index outside the list clears the selection: with 3 rows, 2 selects the last one, while -1
// and 3 select nothing.
void DesktopWindow::selectItem(int control, int index) {
    Control* c = find(control);
    if (c == nullptr || c->list == nullptr) {
        return;
    }
    if (index < 0 || index >= c->items->rowCount()) {
        c->list->clearSelection();
        // clearSelection leaves the current index where it was, so that is reset as well.
        c->list->setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex row = c->items->index(index);
    c->list->setCurrentIndex(row);
    c->list->scrollTo(row);
}

// Reads the selection rather than the current index, and gives -1 for none, which selectItem
// accepts back as a request to clear.
int DesktopWindow::selectedItem(int control) const {
    const Control* c = find(control);
    if (c == nullptr || c->list == nullptr) {
        return -1;
    }
    const QModelIndexList selected = c->list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

}  // namespace zanto::platform::desktop
