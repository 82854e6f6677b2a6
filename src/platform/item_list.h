#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zanto::platform {

// The items of a list box handed over all at once, each cut to a fixed width and shown padded
// with blanks to it. They are kept end to end in one text, so that millions of short items
// cost little more than their characters.
class ItemList {
  public:
    explicit ItemList(std::size_t width) : width_(width) {}

    // Room for items of about this many characters in all, so that a big list grows without
    // copying itself over and over; space never touched costs no memory.
    void reserve(std::size_t characters, std::size_t items);
    // Adds an item at the end, cut after `width` characters.
    void push(std::string_view item);

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::size_t width() const { return width_; }
    // The item as the list box holds it: padded with blanks to exactly `width` characters.
    std::string item(std::size_t index) const;
    // Its characters without the padding.
    std::string_view stored(std::size_t index) const;

  private:
    std::size_t width_;
    std::string text_;
    std::vector<std::size_t> ends_;
};

// What a list box shows, in every backend: the items handed over at once, then the ones added
// one by one after them.
class ListItems {
  public:
    // Replaces every item, the added ones too.
    void hand(std::shared_ptr<const ItemList> items);
    void add(std::string_view item);

    int count() const;
    // Empty outside the list.
    std::string item(int index) const;

  private:
    std::size_t handedCount() const { return handed_ ? handed_->size() : 0; }

    std::shared_ptr<const ItemList> handed_;
    std::vector<std::string> added_;
};

}  // namespace zanto::platform
