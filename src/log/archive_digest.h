#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "log/race_results.h"

namespace zanto {

// CRC-32 (as zip and PNG have it) of bytes fed piece by piece: an archive's bytes at start-up, and
// a saved block added to them, so that an edit that keeps the size (a bib mended) is seen.
class Crc32 {
  public:
    void update(std::string_view bytes);
    std::uint32_t value() const { return ~state_; }
    // Goes on from a value given earlier.
    static Crc32 from(std::uint32_t value) {
        Crc32 crc;
        crc.state_ = ~value;
        return crc;
    }

  private:
    std::uint32_t state_ = 0xFFFFFFFFu;
};

// What the races of each day are, as a digest that a later finisher of the day goes on from:
// a day's files need making again when its digest changed.
class DayDigests {
  public:
    using Map = std::map<std::string, std::uint64_t>;
    DayDigests() = default;
    explicit DayDigests(Map days) : days_(std::move(days)) {}

    void add(const FinisherRow& row);
    const Map& days() const { return days_; }

  private:
    Map days_;
};

}  // namespace zanto
