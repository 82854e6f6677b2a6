/*
 * Joins a shared list and a private vector of later additions into one run of rows that meet at
 * handedCount(); both mutators wrap their change in Qt's begin and end calls, so that attached
 * views stay in step.
 */
#include "platform/desktop/list_model.h"

#include "platform/desktop/text_1252.h"

namespace zanto::platform::desktop {

void ListModel::setItems(std::shared_ptr<const ItemList> items) {
    beginResetModel();
    handed_ = std::move(items);
    added_.clear();
    endResetModel();
}

void ListModel::addItem(std::string item) {
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    added_.push_back(std::move(item));
    endInsertRows();
}

std::string ListModel::item(int row) const {
    if (row < 0 || row >= rowCount()) {
        return {};
    }
    const auto at = static_cast<std::size_t>(row);
    // With 3 handed items and 2 added, row 2 is handed_->item(2) and row 4 is added_[1].
    return at < handedCount() ? handed_->item(at) : added_[at - handedCount()];
}

int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(handedCount() + added_.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) {
        return {};
    }
    return toQString(item(index.row()));
}

}  // namespace zanto::platform::desktop
