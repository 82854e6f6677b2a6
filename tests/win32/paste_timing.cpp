// How long a paste into the log box holds the main loop under the Win32 backend: the paste of
// the given size (default 1 MB of log lines) is taken a piece per turn; every turn is timed.
//   win32_paste_timing.exe [characters]
// Run under wine on a display: scripts/wine-on-display PREFIX win32_paste_timing.exe
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "win32_test_tools.h"
#include "win32_timer.h"

int main(int argc, char** argv) {
    const std::size_t size = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1'000'000;
    std::wstring text;
    for (int i = 0; text.size() < size; ++i) {
        text += L"riga " + std::to_wstring(i) + L" della gara \u00e8 incollata\r\n";
    }
    zanto::Win32Timer timer;
    zanto::putOnClipboard(timer.window(), text);
    HWND edit = timer.control(zanto::control::logBox);
    const auto before = static_cast<std::size_t>(GetWindowTextLengthW(edit));

    std::vector<double> turns;
    std::vector<double> startedAt;
    const double started = zanto::counterMs();
    double last = started;
    SendMessageW(edit, WM_PASTE, 0, 0);
    turns.push_back(zanto::counterMs() - last);  // the paste's own first piece
    while (static_cast<std::size_t>(GetWindowTextLengthW(edit)) < before + text.size() &&
           turns.size() < 1'000'000) {
        last = zanto::counterMs();
        startedAt.push_back(last - started);
        timer.app.turn();
        turns.push_back(zanto::counterMs() - last);
    }
    const double total = zanto::counterMs() - started;
    std::vector<double> sorted = turns;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double share) {
        return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(share * sorted.size()))];
    };
    std::printf(
        "paste of %zu characters: %zu turns in %.0f ms; turn median %.2f ms, 99%% %.2f ms, "
        "longest %.2f ms (turn %zu of %zu); first %.2f ms, last %.2f ms\n",
        text.size(), turns.size(), total, at(0.5), at(0.99), sorted.back(),
        static_cast<std::size_t>(std::max_element(turns.begin(), turns.end()) - turns.begin()),
        turns.size(), turns.front(), turns.back());
    // Turns far above the median, and how far apart they come: a rhythm of about a second is
    // the loop's own once-a-second work over the whole text, not the paste.
    const double slow = 2 * at(0.5);
    std::vector<double> slowAt;
    for (std::size_t i = 1; i < turns.size(); ++i) {
        if (turns[i] > slow) {
            slowAt.push_back(startedAt[i - 1]);
        }
    }
    if (slowAt.size() > 1) {
        std::printf("%zu turns over %.1f ms, on average %.0f ms apart\n", slowAt.size(), slow,
                    (slowAt.back() - slowAt.front()) / static_cast<double>(slowAt.size() - 1));
    }
    // The longest turns by tenths of the paste: where the time grows.
    const std::size_t tenth = std::max<std::size_t>(1, turns.size() / 10);
    std::printf("longest turn by tenth of the paste (ms):");
    for (std::size_t from = 0; from < turns.size(); from += tenth) {
        const auto end =
            turns.begin() + static_cast<std::ptrdiff_t>(std::min(turns.size(), from + tenth));
        std::printf(" %.1f",
                    *std::max_element(turns.begin() + static_cast<std::ptrdiff_t>(from), end));
    }
    std::printf("\n");
    return 0;
}
