#include "audio_test_support.h"

#include <cmath>
#include <fstream>
#include <numbers>

namespace zanto::testing {

namespace {

void put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>(value >> (8 * i)));
    }
}

}  // namespace

void writeWave(const std::filesystem::path& file, const std::vector<std::int16_t>& samples) {
    std::ofstream out(file, std::ios::binary);
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    put(out, 36 + bytes, 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4);
    put(out, 1, 2);
    put(out, 1, 2);
    put(out, 44100, 4);
    put(out, 88200, 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out.write("data", 4);
    put(out, bytes, 4);
    for (std::int16_t s : samples) {
        put(out, static_cast<std::uint16_t>(s), 2);
    }
}

std::vector<std::int16_t> tone(int milliseconds, double hertz) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(milliseconds) * 441 / 10);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(
            std::lround(12000 * std::sin(2 * std::numbers::pi * hertz * i / 44100.0)));
    }
    return samples;
}

}  // namespace zanto::testing
