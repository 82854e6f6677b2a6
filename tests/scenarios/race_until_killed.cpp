// A timer on the fake backend that starts a race in the folder it is given, stops the first
// finisher, says "r" on its standard output and races on until it is killed: the program a
// crash or a power cut ends in the middle of a race.
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "fake_timer.h"

// The folder's name as the system gives it: wide on Windows, where it may hold any letter.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
    if (argc != 2) {
        std::fprintf(stderr, "usage: race_until_killed FOLDER\n");
        return 2;
    }
    zanto::testing::FakeTimer timer(std::filesystem::path(argv[1]),
                                    zanto::platform::LocalTime{2003, 3, 14, 10, 25, 0, 0});
    timer.startUp();
    timer.key(100, 'v');
    timer.key(1500, 's');
    timer.runUntil(1600);
    std::fputs("r", stdout);
    std::fflush(stdout);
    timer.runUntil(INT64_MAX);
    return 0;
}
