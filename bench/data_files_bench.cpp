#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "log/journal.h"
#include "splash/info_text.h"

namespace {

// A sparse file of `bytes` that begins with `start`.
std::filesystem::path hugeFile(const std::string& name, const std::string& start,
                               std::uintmax_t bytes) {
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << start;
    std::filesystem::resize_file(path, bytes);
    return path;
}

// What opening "Info" over the shipped picture costs the main loop with a 200 MB text file.
void infoTextOfA200MBFile(benchmark::State& state) {
    const auto path = hugeFile("zanto-bench-info.txt", "Guida\r\n", 200u << 20);
    const std::size_t limit = zanto::infoTextBytesFor(zanto::platform::PixelSize{600, 480});
    for (auto _ : state) {
        benchmark::DoNotOptimize(zanto::readInfoText(path, limit));
    }
    std::filesystem::remove(path);
}
BENCHMARK(infoTextOfA200MBFile)->Unit(benchmark::kMicrosecond);

// What a 500 MB journal of garbage costs the start-up.
void journalReadOfA500MBGarbageFile(benchmark::State& state) {
    const auto path =
        hugeFile("zanto-bench.journal", "ZANTO JOURNAL 2\r\nLOG 2\r\nAB\r\n", 500u << 20);
    for (auto _ : state) {
        benchmark::DoNotOptimize(zanto::Journal(path).read());
    }
    std::filesystem::remove(path);
}
BENCHMARK(journalReadOfA500MBGarbageFile)->Unit(benchmark::kMicrosecond);

}  // namespace
