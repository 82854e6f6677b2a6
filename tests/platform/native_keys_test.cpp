/*
 * Covers two separate helpers for native keyboard input. KeyStore keeps key records under rising
 * tickets until the answer to a key comes back with its ticket; taking one also drops the older
 * records, so answers must be taken in the order the keys were kept. The conversion functions map
 * native codes to virtual keys and back through a table supplied by the backend, and filter typed
 * characters.
 */
#include "platform/native_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace zanto::platform {
namespace {

TEST(KeyStore, TicketsFindTheirKeyOnceAndOlderKeysGoWithIt) {
    KeyStore<std::string> store;
    const std::uint32_t first = store.keep("a");
    const std::uint32_t second = store.keep("b");
    const std::uint32_t third = store.keep("c");
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);

    EXPECT_EQ(store.take(second), "b");
    // The rules answered the second key, so the first was answered before it.
    EXPECT_EQ(store.take(first), std::nullopt);
    // A ticket works once. Asking again with a used one returns nothing and leaves the newer third
    // key in place, hence the size of 1.
    EXPECT_EQ(store.take(second), std::nullopt);
    EXPECT_EQ(store.size(), 1u);
    EXPECT_EQ(store.take(third), "c");
    EXPECT_EQ(store.size(), 0u);
}

TEST(KeyStore, AnUnknownTicketTakesNothingButTheOlderKeys) {
    KeyStore<int> store;
    const std::uint32_t first = store.keep(1);
    const std::uint32_t second = store.keep(2);
    // Zero is below both tickets, so there is nothing older to drop and both records stay.
    EXPECT_EQ(store.take(0), std::nullopt);
    EXPECT_EQ(store.size(), 2u);
    // A ticket between two kept ones (its key was never stored) drops the ones before it.
    EXPECT_EQ(store.take(first), 1);
    // This ticket is newer than everything kept, so the call finds no record yet still discards
    // the second key and leaves the store empty.
    EXPECT_EQ(store.take(second + 5), std::nullopt);
    EXPECT_EQ(store.size(), 0u);
}

TEST(KeyStore, KeepsOnlyTheNewestKeys) {
    KeyStore<std::size_t> store;
    std::vector<std::uint32_t> tickets;
    // Each record holds its own position, so values can be checked against tickets. Ten records
    // too many push out positions 0 to 9: tickets[9] finds nothing, and tickets[10] gives 10.
    for (std::size_t i = 0; i < KeyStore<std::size_t>::capacity + 10; ++i) {
        tickets.push_back(store.keep(i));
    }
    EXPECT_EQ(store.size(), KeyStore<std::size_t>::capacity);
    EXPECT_EQ(store.take(tickets[9]), std::nullopt);
    EXPECT_EQ(store.take(tickets[10]), 10u);
    EXPECT_EQ(store.take(tickets.back()), tickets.size() - 1);
}

TEST(KeyStore, MoveOnlyRecords) {
    KeyStore<std::unique_ptr<int>> store;
    const std::uint32_t ticket = store.keep(std::make_unique<int>(7));
    // take() returns a temporary optional, so value_or() can move the pointer out of it. A missing
    // record becomes null and stops at the assertion before it is dereferenced.
    std::unique_ptr<int> taken = store.take(ticket).value_or(nullptr);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 7);
}

// A table as a backend gives it: native codes of its own for the named keys, two of them for
// Enter.
constexpr NamedKey table[] = {
    {1000, vk::space}, {1001, vk::enter}, {1002, vk::enter}, {1003, vk::back}, {1004, vk::f4},
};

TEST(NativeKeys, LettersAndDigitsAreThemselvesNamedKeysComeFromTheTable) {
    struct Row {
        const char* what;
        std::int64_t native;
        unsigned virtualKey;
    } rows[] = {
        {"A", 'A', 'A'},
        {"Z", 'Z', 'Z'},
        {"0", '0', '0'},
        {"9", '9', '9'},
        {"space", 1000, vk::space},
        {"Return", 1001, vk::enter},
        {"Enter", 1002, vk::enter},
        {"back", 1003, vk::back},
        {"F4", 1004, vk::f4},
        {"small letter", 'a', vk::other},
        {"blank", ' ', vk::other},
        {"not in the table", 1005, vk::other},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Only capital letters and digits pass through as their own codes. A small 'a' or a blank
        // becomes vk::other although it is a character, because the blank key is known by its
        // table code 1000.
        EXPECT_EQ(virtualKeyFrom(row.native, table), row.virtualKey);
    }
}

TEST(NativeKeys, BackToTheFirstNativeCodeOrUnknown) {
    // The caller picks the value for keys with no native code; -1 appears nowhere in the table, so
    // it can't be mistaken for a real one.
    constexpr std::int64_t unknown = -1;
    struct Row {
        const char* what;
        unsigned virtualKey;
        std::int64_t native;
    } rows[] = {
        {"letter", 'S', 'S'},          {"digit", '5', '5'},
        {"space", vk::space, 1000},    {"enter: the first of two", vk::enter, 1001},
        {"back", vk::back, 1003},      {"F4", vk::f4, 1004},
        {"other", vk::other, unknown}, {"escape, not in the table", vk::escape, unknown},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(nativeKeyFrom(row.virtualKey, table, unknown), row.native);
    }
}

// Zero means that the key typed no character. Control codes turn into it with the exception of
// '\r', while bytes from 0x80 up are kept because they are characters in the Windows-1252 set.
TEST(NativeKeys, TypedCharactersKeepPrintableOnesAndCarriageReturn) {
    struct Row {
        unsigned char typed;
        unsigned char kept;
    } rows[] = {
        {'A', 'A'}, {' ', ' '}, {'~', '~'}, {0xE8, 0xE8}, {0x80, 0x80}, {'\r', '\r'},
        {'\n', 0},  {'\t', 0},  {0x08, 0},  {0x1B, 0},    {0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.typed));
        EXPECT_EQ(typedCharacter(row.typed), row.kept);
    }
}

}  // namespace
}  // namespace zanto::platform
