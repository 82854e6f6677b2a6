/*
 * Serves a list view from one item store, wrapping each change in the model's begin and end calls
 * so the view's row count keeps in step.
 */
#include "platform/desktop/list_model.h"

#include "platform/desktop/text_1252.h"

namespace zanto::platform::desktop {

void ListModel::setItems(std::shared_ptr<const ItemList> items) {
    beginResetModel();
    items_.hand(std::move(items));
    endResetModel();
}

void ListModel::addItem(std::string_view item) {
    // Read before adding, the count is the new item's row: with 3 items, row 3.
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    items_.add(item);
    endInsertRows();
}

std::string ListModel::item(int row) const {
    return items_.item(row);
}

int ListModel::rowCount(const QModelIndex& parent) const {
    // Items have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : items_.count();
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) {
        return {};
    }
    return toQString(item(index.row()));
}

QSize ListRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    // The style's width is kept; only the height is replaced.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(option.fontMetrics.height());
    return size;
}

}  // namespace zanto::platform::desktop
