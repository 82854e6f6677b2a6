// How long the system's EDIT control takes to put a few characters at the end of the text it
// holds, by the size of that text and by the styles of the log box: what one turn of a paste
// into the log box costs at the least.
//   win32_edit_insert_timing.exe
// Run under wine on a display: scripts/wine-on-display PREFIX win32_edit_insert_timing.exe
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "win32_test_tools.h"

namespace {

// Handles what is queued and returns without waiting. Called before the clock is read, it puts the
// painting an insertion causes into that insertion's time.
void pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
}

}  // namespace

// Makes a fresh edit control for each pair of text size and style, times filling it, then times
// pieces of four sizes put at its end, with and without redraw and undo.
int main() {
    HWND parent = CreateWindowExW(0, L"STATIC", L"timing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  800, 600, nullptr, nullptr, nullptr, nullptr);
    HFONT font =
        CreateFontW(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, L"Courier New");
    const DWORD logBox = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE |
                         ES_UPPERCASE | ES_AUTOVSCROLL | ES_OEMCONVERT | ES_WANTRETURN;
    // Each row after the first changes one flag of the log box's style, so a difference in time
    // points to that flag.
    const struct {
        const char* name;
        DWORD style;
    } styles[] = {
        {"log box", logBox},
        {"without ES_OEMCONVERT", logBox & ~static_cast<DWORD>(ES_OEMCONVERT)},
        {"without ES_UPPERCASE", logBox & ~static_cast<DWORD>(ES_UPPERCASE)},
        {"with ES_AUTOHSCROLL (no wrap)", logBox | ES_AUTOHSCROLL},
    };
    // Adds whole lines until the size is reached, so the result can run over: lines(10) gives one
    // line of 31 characters.
    const auto lines = [](std::size_t size) {
        std::wstring text;
        for (int i = 0; text.size() < size; ++i) {
            text += L"RIGA " + std::to_wstring(i) + L" DELLA GARA \u00c8 INCOLLATA\r\n";
        }
        return text;
    };
    for (const std::size_t size : {10'000u, 100'000u, 1'000'000u}) {
        const std::wstring text = lines(size);
        for (const auto& style : styles) {
            HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", style.style, 10, 10, 360,
                                        240, parent, nullptr, nullptr, nullptr);
            SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
            // Zero asks for the largest limit the control allows; the default is below two of the
            // three sizes.
            SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
            SetFocus(edit);
            double started = zanto::counterMs();
            SetWindowTextW(edit, text.c_str());
            const double setMs = zanto::counterMs() - started;
            pump();
            std::printf(
                "%8zu characters, %-30s set %7.1f ms; a piece put at the end (median of "
                "5, ms; without redraw and undo):",
                text.size(), style.name, setMs);
            for (const std::size_t piece : {10u, 512u, 2048u, 8192u}) {
                const std::wstring part = lines(piece);
                std::vector<double> inserts;
                std::vector<double> withoutRedraw;
                // The pieces stay in the control, ten for each piece size, so the larger pieces
                // are measured on a longer text than the smaller ones.
                for (int i = 0; i < 5; ++i) {
                    // The length is asked before the clock starts, so its cost stays out of the
                    // measure.
                    int end = GetWindowTextLengthW(edit);
                    started = zanto::counterMs();
                    SendMessageW(edit, EM_SETSEL, end, end);
                    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(part.c_str()));
                    pump();
                    inserts.push_back(zanto::counterMs() - started);
                    end = GetWindowTextLengthW(edit);
                    started = zanto::counterMs();
                    // With redraw off the control paints nothing while the text goes in. Turning
                    // it on again does not repaint by itself, so the whole control is invalidated
                    // and pump paints it once, inside the measured time.
                    SendMessageW(edit, WM_SETREDRAW, FALSE, 0);
                    SendMessageW(edit, EM_SETSEL, end, end);
                    // FALSE keeps the insertion out of the undo buffer, where the first measure
                    // passes TRUE.
                    SendMessageW(edit, EM_REPLACESEL, FALSE,
                                 reinterpret_cast<LPARAM>(part.c_str()));
                    SendMessageW(edit, WM_SETREDRAW, TRUE, 0);
                    InvalidateRect(edit, nullptr, TRUE);
                    pump();
                    withoutRedraw.push_back(zanto::counterMs() - started);
                }
                // Of five sorted times the one at index 2 is the median, so a single slow turn
                // does not count.
                std::sort(inserts.begin(), inserts.end());
                std::sort(withoutRedraw.begin(), withoutRedraw.end());
                std::printf(" %zu: %.1f (%.1f)", part.size(), inserts[inserts.size() / 2],
                            withoutRedraw[withoutRedraw.size() / 2]);
            }
            std::printf("\n");
            DestroyWindow(edit);
        }
    }
    DestroyWindow(parent);
    DeleteObject(font);
    return 0;
}
