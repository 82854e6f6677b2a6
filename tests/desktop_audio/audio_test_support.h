#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zanto::testing {

// A 16-bit mono 44.1 kHz wave file of the given samples.
void writeWave(const std::filesystem::path& file, const std::vector<std::int16_t>& samples);
// A steady tone of the given length, loud enough to find in the output.
std::vector<std::int16_t> tone(int milliseconds, double hertz = 440);

inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace zanto::testing
