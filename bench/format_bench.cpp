#include <benchmark/benchmark.h>

#include "race/time_text.h"

namespace {

// The main loop redraws every running lane with this text on each pass, so it sits on the hot path.
void formatElapsedShort(benchmark::State& state) {
    double seconds = 12.34;
    for (auto _ : state) {
        benchmark::DoNotOptimize(seconds);
        benchmark::DoNotOptimize(zanto::formatElapsed(seconds));
    }
}
BENCHMARK(formatElapsedShort);

void formatElapsedLong(benchmark::State& state) {
    double seconds = 3725.4;
    for (auto _ : state) {
        benchmark::DoNotOptimize(seconds);
        benchmark::DoNotOptimize(zanto::formatElapsed(seconds));
    }
}
BENCHMARK(formatElapsedLong);

}  // namespace
