/*
 * Stores items end to end in one string with an array of end offsets, and joins such a list with
 * individually added strings under one index range. An item is cut to the width when pushed and
 * padded with blanks only when read.
 */
#include "platform/item_list.h"

#include <utility>

namespace zanto::platform {

void ItemList::reserve(std::size_t characters, std::size_t items) {
    text_.reserve(characters);
    ends_.reserve(items);
}

void ItemList::push(std::string_view item) {
    text_.append(item.substr(0, width_));
    ends_.push_back(text_.size());
}

std::string_view ItemList::stored(std::size_t index) const {
    // With width 4, pushing "ab" and "cdefg" gives ends 2 and 6, so item 1 starts at 2 and is 4
    // long.
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(begin, ends_[index] - begin);
}

std::string ItemList::item(std::size_t index) const {
    std::string padded(stored(index));
    padded.resize(width_, ' ');
    return padded;
}

void ListItems::hand(std::shared_ptr<const ItemList> items) {
    handed_ = std::move(items);
    added_.clear();
}

void ListItems::add(std::string_view item) {
    added_.emplace_back(item);
}

int ListItems::count() const {
    return static_cast<int>(handedCount() + added_.size());
}

std::string ListItems::item(int index) const {
    if (index < 0 || index >= count()) {
        return {};
    }
    const auto at = static_cast<std::size_t>(index);
    // With 3 handed items, index 4 is added_[1].
    return at < handedCount() ? handed_->item(at) : added_[at - handedCount()];
}

}  // namespace zanto::platform
