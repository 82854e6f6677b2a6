#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <utility>

#include "platform/messages.h"

namespace zanto::platform {

// A backend's own records of the keys it posted, found again by the ticket their message
// carries (KeyParams::ticket) when the rules leave a key to a control.
template <typename Key>
class KeyStore {
  public:
    // The rules answer in order, so only the newest few can still be asked for.
    static constexpr std::size_t capacity = 64;

    // Keeps the record; the ticket names it in the key's message.
    std::uint32_t keep(Key key) {
        const std::uint32_t ticket = next_++;
        keys_.emplace_back(ticket, std::move(key));
        while (keys_.size() > capacity) {
            keys_.pop_front();
        }
        return ticket;
    }

    // The record of that ticket, when it is still kept. Older records go with it: their keys
    // have been answered.
    std::optional<Key> take(std::uint32_t ticket) {
        std::optional<Key> found;
        while (!keys_.empty() && keys_.front().first <= ticket) {
            if (keys_.front().first == ticket) {
                found = std::move(keys_.front().second);
            }
            keys_.pop_front();
        }
        return found;
    }

    std::size_t size() const { return keys_.size(); }
    void clear() { keys_.clear(); }

  private:
    std::deque<std::pair<std::uint32_t, Key>> keys_;
    std::uint32_t next_ = 1;
};

// A native key code that has a virtual key of its own beyond the letters and digits.
struct NamedKey {
    std::int64_t native = 0;
    unsigned virtualKey = vk::other;
};

// The virtual key of a native key code. Letters and digits are their ASCII capitals on every
// backend; the named keys come from the backend's table; every other key is vk::other.
unsigned virtualKeyFrom(std::int64_t native, std::span<const NamedKey> named);
// The other way, for a key that has no native record: the first native code the table gives,
// `unknown` for a key without one.
std::int64_t nativeKeyFrom(unsigned virtualKey, std::span<const NamedKey> named,
                           std::int64_t unknown);
// The character a key message carries for a Windows-1252 character the key typed: printable
// ones and CR (Enter), 0 for the other control characters.
unsigned char typedCharacter(unsigned char typed);

}  // namespace zanto::platform
