#pragma once

#include <string>

namespace zanto::testing {

// How many times `part` begins in `text` (overlapping ones too).
inline int countOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace zanto::testing
