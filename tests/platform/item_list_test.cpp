/*
 * Checks that ListItems shows one indexed sequence made of a shared, fixed-width ItemList followed
 * by items added singly, and that hand() starts that sequence anew.
 */
#include "platform/item_list.h"

#include <gtest/gtest.h>

namespace zanto::platform {
namespace {

std::shared_ptr<const ItemList> itemsOf(std::initializer_list<const char*> items) {
    auto list = std::make_shared<ItemList>(6);
    for (const char* item : items) {
        list->push(item);
    }
    return list;
}

TEST(ListItems, HandedItemsFirstThenTheAddedOnes) {
    ListItems items;
    EXPECT_EQ(items.count(), 0);
    items.add("first");
    items.hand(itemsOf({"uno", "duetrecinque"}));
    // Handing over replaces the added items too.
    ASSERT_EQ(items.count(), 2);
    items.add("tre");
    ASSERT_EQ(items.count(), 3);
    // Handed items have the width 6 given in itemsOf(): "uno" is padded with three spaces and
    // "duetrecinque" is cut to "duetre". Added items keep their own length, and an index outside 0
    // to 2 gives an empty string.
    struct Row {
        int index;
        std::string item;
    } rows[] = {
        {0, "uno   "}, {1, "duetre"}, {2, "tre"}, {-1, ""}, {3, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(items.item(row.index), row.item);
    }
}

TEST(ListItems, NothingHandedOnlyAdded) {
    ListItems items;
    items.add("a");
    items.add("b");
    EXPECT_EQ(items.count(), 2);
    EXPECT_EQ(items.item(1), "b");
    items.hand(nullptr);
    EXPECT_EQ(items.count(), 0);
    EXPECT_EQ(items.item(0), "");
}

}  // namespace
}  // namespace zanto::platform
