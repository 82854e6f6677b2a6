/*
 * Packs cut items into one string and finds each again through the end offsets.
 */
#include "platform/item_list.h"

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
    // With width 3, "ab" and "cdef" store "abcde" with ends 2 and 5, so item 1 starts at 2.
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(begin, ends_[index] - begin);
}

std::string ItemList::item(std::size_t index) const {
    std::string padded(stored(index));
    padded.resize(width_, ' ');
    return padded;
}

}  // namespace zanto::platform
