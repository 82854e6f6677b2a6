#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <memory>
#include <string>

#include "platform/item_list.h"

namespace zanto::platform::desktop {

// The items of a list box for a Qt list view: the ones handed over at once, then the ones added
// one by one. A row becomes a QString only when the view asks for it, so a list of millions of
// items costs its text and an offset per item, not a widget item each.
class ListModel final : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;

    void setItems(std::shared_ptr<const ItemList> items);
    void addItem(std::string_view item);
    std::string item(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    ListItems items_;
};

// Rows as high as the list's font, as a list box has them: the style's margins would give a
// list of eight rows' height seven and a half.
class ListRowDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace zanto::platform::desktop
