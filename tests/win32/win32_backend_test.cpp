// The Win32 backend under the real timer, under wine on a virtual display: native windows,
// real key messages, pixels read back from the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "app/main_window_layout.h"
#include "audio/audio.h"
#include "line_range_cases.h"
#include "log/race_log.h"
#include "platform/win32/win32_joystick.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_voice.h"
#include "win32_test_tools.h"
#include "win32_timer.h"

namespace zanto {
namespace {

using platform::dialogToPixelsX;
using platform::dialogToPixelsY;

// With a count of 2, MapWindowPoints takes the RECT as its two corner points and moves both from
// screen coordinates to those of the parent's client area, where the layout's positions are
// counted.
RECT inClient(HWND control) {
    RECT area;
    GetWindowRect(control, &area);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&area), 2);
    return area;
}

// Left, top, width and height are each mapped from dialog units on their own, so the expected
// right edge is the mapped left plus the mapped width, not the mapping of their sum, which
// rounding could make a pixel different.
TEST(Win32Window, EveryControlHasTheGeometryOfTheDialogUnitMapping) {
    Win32Timer timer;
    const platform::WindowTemplate layout = mainWindowLayout(defaultWindowColour, laneCount);
    RECT client;
    GetClientRect(timer.window(), &client);
    EXPECT_EQ(client.right, dialogToPixelsX(layout.width));
    EXPECT_EQ(client.bottom, dialogToPixelsY(layout.height));
    for (const auto& c : layout.controls) {
        SCOPED_TRACE(c.id);
        const RECT area = inClient(timer.control(c.id));
        EXPECT_EQ(area.left, dialogToPixelsX(c.x));
        EXPECT_EQ(area.top, dialogToPixelsY(c.y));
        EXPECT_EQ(area.right - area.left, dialogToPixelsX(c.width));
        EXPECT_EQ(area.bottom - area.top, dialogToPixelsY(c.height));
    }
    // The clock panel was made before the archive list, so it lies above where they overlap.
    const RECT clock = inClient(timer.control(control::clockPanel));
    const POINT inBoth{clock.left + 5, clock.top + 2};
    // CWP_ALL skips no child, hidden or disabled, so the answer is the topmost one at that point.
    EXPECT_EQ(ChildWindowFromPointEx(timer.window(), inBoth, CWP_ALL),
              timer.control(control::clockPanel));
}

// The picture is followed all the way: presented to the window, painted by the loop's turns, then
// copied back from the screen itself. The panel must therefore be uncovered on the display while
// the test runs.
TEST(Win32Window, APresentedPictureReadsBackFromTheScreenPixelForPixel) {
    Win32Timer timer;
    const RECT panel = inClient(timer.control(control::firstLanePanel));
    const int width = panel.right - panel.left;
    const int height = panel.bottom - panel.top;
    platform::Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red grows with x, green with y, and blue mixes both, so a picture that is shifted,
            // mirrored or has its channels swapped does not match.
            picture.setPixel(x, y,
                             platform::rgb(x * 255 / width, y * 255 / height, (x ^ y) & 0xFF));
        }
    }
    // Taken before the picture is presented, so that the wait below ends only on a later paint and
    // not on one from the window's opening.
    const auto paintsBefore = timer.backend.counters().panelPaints;
    timer.app.mainWindow().present(control::firstLanePanel, picture);
    ASSERT_TRUE(
        timer.turnUntil([&] { return timer.backend.counters().panelPaints > paintsBefore; }));
    timer.turns();

    POINT origin{0, 0};
    ClientToScreen(timer.control(control::firstLanePanel), &origin);
    HDC screen = GetDC(nullptr);
    HDC copy = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap's rows run from the top down, so row y starts at y *
    // width, as in the picture. At 32 bits a pixel the rows need no padding.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(copy, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(copy, target);
    BitBlt(copy, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    // GDI may hold drawing calls back in a batch; they must be finished before the bitmap's memory
    // is read directly.
    GdiFlush();
    const auto* read = static_cast<const std::uint32_t*>(bits);
    int different = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Only the low 24 bits hold colour; the top byte is masked off on both sides.
            different += (read[y * width + x] & 0xFFFFFF) !=
                         (picture.pixels()[static_cast<std::size_t>(y * width + x)] & 0xFFFFFF);
        }
    }
    // The old bitmap goes back first, because one still selected into a device context cannot be
    // deleted.
    SelectObject(copy, old);
    DeleteObject(target);
    DeleteDC(copy);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(different, 0) << "of " << width * height << " pixels";
    EXPECT_EQ(timer.backend.shownPicture(timer.app.mainWindow().id(), control::firstLanePanel),
              picture);
}

// Each inner list of `presses` is one press: a single key, or a modifier followed by the key
// struck with it. The presses of a case go in order to the same timer.
struct KeyCase {
    const char* name;
    int focus;
    std::vector<std::vector<WORD>> presses;
    bool raceStarts;
    std::string log;  // the log box's text, or its start when the race starts
};

// Every case has a timer of its own, so neither the log nor the race state carries over from the
// one before.
TEST(Win32Keyboard, RealKeyMessagesGoThroughTheKeyboardRules) {
    const std::vector<KeyCase> cases = {
        {"a letter on a button clicks its button", control::stopButton, {{'V'}}, true, "START>"},
        {"space clicks the focused button: a stop after the start",
         control::startButton,
         {{VK_SPACE}, {VK_SPACE}},
         true,
         "START>"},
        {"Alt with a letter clicks from the log box",
         control::logBox,
         {{VK_MENU, 'V'}},
         true,
         "START>"},
        {"Ctrl with a letter on a button does nothing",
         control::stopButton,
         {{VK_CONTROL, 'V'}, {VK_CONTROL, 'A'}},
         false,
         ""},
        {"letters typed into the log box go in as capitals",
         control::logBox,
         {{'V'}, {'a'}, {VK_SHIFT, 'B'}},
         false,
         "VAB"},
        {"Enter in the log box starts a new line",
         control::logBox,
         {{'X'}, {VK_RETURN}, {'Y'}},
         false,
         "X\r\nY"},
        {"Esc gives the keyboard from the log box back to stop: space then stops",
         control::logBox,
         {{'Q'}, {VK_RETURN}, {VK_ESCAPE}, {VK_SPACE}},
         true,
         "Q\r\nSTOP  1]"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Win32Timer timer;
        timer.app.mainWindow().setFocus(c.focus);
        SetFocus(timer.control(c.focus));
        timer.turns();
        for (const auto& press : c.presses) {
            // VkKeyScan's 'a' is the A key.
            std::vector<WORD> keys;
            for (WORD key : press) {
                // Virtual key codes for letters are those of the capitals; 'a' itself, 0x61, would
                // be the 1 of the numeric pad. Shift is thus a key of its own in the table.
                keys.push_back(key >= 'a' && key <= 'z' ? static_cast<WORD>(key - 'a' + 'A') : key);
            }
            // The key list is written out for each length, so only presses of one or two keys are
            // sent; a longer one in the table would be skipped.
            if (keys.size() == 1) {
                timer.press({keys[0]});
            } else if (keys.size() == 2) {
                timer.press({keys[0], keys[1]});
            }
        }
        // A lane still running or a stop already made both count as a start. The Esc case needs
        // the second: its space writes a STOP line with no START before it.
        EXPECT_EQ(
            timer.app.raceState().laneRunning[0] != 0 || timer.app.raceState().lastStopped >= 0,
            c.raceStarts);
        if (c.raceStarts) {
            // Only the beginning is compared, since a START or STOP line goes on with times that
            // change from run to run.
            EXPECT_EQ(timer.log().rfind(c.log, 0), 0u) << timer.log();
        } else {
            EXPECT_EQ(timer.log(), c.log);
        }
    }
}

// The space goes to whichever button has the keyboard, so a stop here shows that the start left it
// on the stop button. Lanes count from 0 in the state and from 1 in the log: `lastStopped` 0 is
// "STOP  1]".
TEST(Win32Keyboard, SpaceAfterTheStartStopsTheFirstFinisher) {
    Win32Timer timer;
    timer.press({'V'});
    timer.press({VK_SPACE});
    EXPECT_EQ(timer.app.raceState().lastStopped, 0);
    EXPECT_NE(timer.log().find("STOP  1]"), std::string::npos) << timer.log();
}

TEST(Win32LogBox, GrowsByTheAppendedLineWithTheNewestLineInView) {
    Win32Timer timer;
    HWND edit = timer.control(control::logBox);
    timer.app.race().startRace();
    // Selects the word START, well away from the end where the lines are added, to see later that
    // adding them does not move it.
    SendMessageW(edit, EM_SETSEL, 0, 5);
    for (int i = 0; i < 29; ++i) {
        timer.app.race().stopNextLane();
    }
    timer.turns();
    platform::Window& window = timer.app.mainWindow();
    EXPECT_EQ(window.lineCount(control::logBox), 31);  // 30 lines and the empty one after them
    EXPECT_EQ(window.firstVisibleLine(control::logBox), 31 - RaceLog::visibleLines);
    // The last line with text shows inside the box.
    const auto lastLine = SendMessageW(edit, EM_LINEINDEX, 29, 0);
    const auto at = SendMessageW(edit, EM_POSFROMCHAR, static_cast<WPARAM>(lastLine), 0);
    RECT client;
    GetClientRect(edit, &client);
    // The high word is the vertical position. It is read as signed because a line scrolled off
    // above the box has a negative one.
    EXPECT_GE(static_cast<short>(HIWORD(at)), 0);
    EXPECT_LT(static_cast<short>(HIWORD(at)), client.bottom);
    // Appending left the operator's selection and the lines before alone.
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u);
    EXPECT_EQ(timer.log().rfind("START>", 0), 0u);
    EXPECT_NE(timer.log().find("STOP 29]"), std::string::npos);
    // Nothing to undo: undo never takes back a line the program wrote.
    EXPECT_EQ(SendMessageW(edit, EM_CANUNDO, 0, 0), 0);
}

TEST(Win32LogBox, LinesFromTheEndAreReadAndReplacedAlone) {
    Win32Timer timer;
    platform::Window& window = timer.app.mainWindow();
    // The shared line range cases give back a list of what went wrong, so an empty list is a pass
    // and a failure prints each fault.
    EXPECT_EQ(testing::lineRangeFaults(window, control::logBox), std::vector<std::string>{});
    // The operator's selection before the lines stays; the caret after them moves with the text;
    // nothing is left to undo.
    HWND edit = timer.control(control::logBox);
    struct Caret {
        const char* what;
        DWORD start;
        DWORD end;
        DWORD startAfter;
        DWORD endAfter;
    };
    // In the text below, "STOP 1" fills positions 4 to 9 and position 14 is just after "CD". The
    // new line is three characters longer, so a caret at 14 has to end at 17, while a selection
    // from 0 to 2 stays.
    const Caret carets[] = {
        {"a selection in the line before", 0, 2, 0, 2},
        {"the caret in the line after", 14, 14, 17, 17},
    };
    for (const Caret& caret : carets) {
        SCOPED_TRACE(caret.what);
        window.setText(control::logBox, "AB\r\nSTOP 1\r\nCD\r\n");
        SendMessageW(edit, EM_SETSEL, caret.start, caret.end);
        // The 3 counts lines from the end, with the empty one after the last line break as the
        // first: empty, CD, STOP 1. The 1 is how many lines are replaced.
        window.replaceLines(control::logBox, 3, 1, "STOP 1 12");
        EXPECT_EQ(window.text(control::logBox), "AB\r\nSTOP 1 12\r\nCD\r\n");
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, caret.startAfter);
        EXPECT_EQ(end, caret.endAfter);
        EXPECT_EQ(SendMessageW(edit, EM_CANUNDO, 0, 0), 0);
    }
}

// The paste message puts in only a first piece; the rest must come from the loop's turns, with
// nothing lost or put out of order between pieces.
TEST(Win32LogBox, ALongPasteGoesInByPiecesWhileTheLoopTurns) {
    Win32Timer timer;
    std::wstring text;
    // Wine's edit control lays the whole text out again at every insertion, which makes a paste
    // of megabytes take minutes there: the test pastes a fifth of one.
    for (int i = 0; text.size() < 200'000; ++i) {
        text += L"riga " + std::to_wstring(i) + L" \u00e8\r\n";
    }
    ASSERT_TRUE(putOnClipboard(timer.window(), text));

    HWND edit = timer.control(control::logBox);
    SendMessageW(edit, WM_PASTE, 0, 0);
    const auto afterOne = GetWindowTextLengthW(edit);
    EXPECT_GT(afterOne, 0);
    EXPECT_LT(static_cast<std::size_t>(afterOne), text.size());
    int turns = 0;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    double longestMs = 0;
    // The limit on turns makes a paste that stalls fail at the comparison below instead of looping
    // without end.
    while (static_cast<std::size_t>(GetWindowTextLengthW(edit)) < text.size() && turns < 100000) {
        LARGE_INTEGER before;
        LARGE_INTEGER after;
        QueryPerformanceCounter(&before);
        timer.app.turn();
        QueryPerformanceCounter(&after);
        longestMs = std::max(longestMs, (after.QuadPart - before.QuadPart) * 1000.0 /
                                            static_cast<double>(frequency.QuadPart));
        ++turns;
    }
    RecordProperty("turns", turns);
    RecordProperty("longestTurnUs", static_cast<int>(longestMs * 1000));
    std::printf("paste of %zu characters: %d turns, the longest %.1f ms\n", text.size(), turns,
                longestMs);
    // The box turns letters into capitals as they go in, the accented one too, so the pasted text
    // is raised in the same way before it is compared.
    std::wstring capitals = text;
    CharUpperBuffW(capitals.data(), static_cast<DWORD>(capitals.size()));
    // One character more than the text leaves room for the closing zero. The call returns the
    // length without it, and the resize cuts the buffer to that.
    std::wstring shown(text.size() + 1, L'\0');
    shown.resize(static_cast<std::size_t>(
        GetWindowTextW(edit, shown.data(), static_cast<int>(shown.size()))));
    // Compared as a plain truth so that a failure does not print two texts of 200,000 characters.
    EXPECT_TRUE(shown == capitals);
}

// The count is asked both of the window and of the native list, which must agree. Items count from
// 0, so the last of 200,000 is 199,999.
TEST(Win32ArchiveList, HoldsTwoHundredThousandLinesWithTheLastInView) {
    std::string archive;
    for (int i = 0; i < 200'000; ++i) {
        archive += "RIGA " + std::to_string(i) + "\r\n";
    }
    Win32Timer timer(archive);
    platform::Window& window = timer.app.mainWindow();
    HWND list = timer.control(control::archiveList);
    EXPECT_EQ(window.itemCount(control::archiveList), 200'000);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 200'000);
    EXPECT_EQ(window.selectedItem(control::archiveList), 199'999);
    EXPECT_EQ(window.item(control::archiveList, 199'999).rfind("RIGA 199999", 0), 0u);
    RECT client;
    GetClientRect(list, &client);
    const auto top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
    // Whole rows only, as the division drops a part of one. With 20 rows the top item must lie
    // from 199,980 to 199,999 for the last to be in view.
    const auto rows = client.bottom / SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
    EXPECT_LE(top, 199'999);
    EXPECT_GT(top + rows, 199'999);
}

// `show` does not return until the box is answered, so the answer has to come from a second
// thread. It looks for the box every 10 ms, 500 times, which is about five seconds.
TEST(Win32MessageBoxes, ABoxOwnedByTheMainWindowIsAnsweredFromOutside) {
    Win32Timer timer;
    timer.backend.answerMessageBoxesWith(std::nullopt);
    HWND main = timer.window();
    std::atomic<bool> owned{false};
    std::thread answerer([&] {
        for (int i = 0; i < 500; ++i) {
            if (HWND box = FindWindowW(L"#32770", L"Prova")) {
                // The owner is noted before the answer is posted, while the box surely still
                // exists. #32770 is the system's window class for dialogs.
                owned = GetWindow(box, GW_OWNER) == main;
                PostMessageW(box, WM_COMMAND, IDRETRY, 0);
                return;
            }
            Sleep(10);
        }
    });
    const auto answer = timer.backend.messageBoxes().show("Salvare di nuovo?", "Prova",
                                                          platform::MessageBoxButtons::RetryCancel);
    answerer.join();
    EXPECT_EQ(answer, platform::MessageBoxAnswer::Retry);
    EXPECT_TRUE(owned);
}

TEST(Win32Joystick, WithoutAJoystickKeysAndButtonsGoOnWorking) {
    Win32Timer timer;
    // The test means something only on a machine without a joystick, so it stops here if one is
    // found.
    ASSERT_FALSE(platform::win32::Win32Joystick::present()) << "a joystick here: nothing to test";
    EXPECT_EQ(timer.backend.joystick().deviceCount(), 0);
    EXPECT_FALSE(timer.backend.joystick().capture(timer.app.mainWindow().id(), 0, false));
    // The look once a second finds none, and the window goes on.
    SendMessageW(timer.window(), WM_TIMER, platform::win32::Win32Joystick::retryTimer, 0);
    timer.press({'V'});
    EXPECT_NE(timer.app.raceState().laneRunning[0], 0);
}

// Whether the voice can speak depends on the system, so it is asked directly first, and its code
// decides which behaviour is expected of `say`.
TEST(Win32Speech, SayShowsWhyTheVoiceCannotSpeakAndTheTimerGoesOn) {
    Win32Timer timer;
    platform::win32::SapiVoice voice;
    ASSERT_TRUE(voice.available()) << "no SAPI voice object at all";
    const platform::ResultCode code = voice.speakAsync("zanto 4");
    voice.stop();
    // Counted just before `say`, so that only a box it causes makes a difference.
    const auto before = timer.backend.answeredMessageBoxes().size();
    Audio(timer.backend).say("zanto 4");
    const auto& answered = timer.backend.answeredMessageBoxes();
    if (code == platform::resultOk) {
        EXPECT_EQ(answered.size(), before) << "a voice that speaks shows no box";
    } else {
        // Wine's voice: the box with the system's words for its code, never the installation one.
        ASSERT_EQ(answered.size(), before + 1);
        EXPECT_EQ(answered.back(), timer.backend.speech().describe(code));
        EXPECT_NE(answered.back(), Audio::installMessage);
    }
    timer.press({'V'});
    EXPECT_NE(timer.app.raceState().laneRunning[0], 0);
}

// Zero is left out of the text, so byte c stands at index c - 1. Every other byte must come back,
// even one without a character in 1252, such as 0x81; a character that 1252 lacks becomes a
// question mark.
TEST(Win32Text, Windows1252CrossesToUtf16AndBack) {
    std::string all;
    for (int c = 1; c < 256; ++c) {
        all.push_back(static_cast<char>(c));
    }
    const std::wstring wide = platform::win32::toWide(all);
    EXPECT_EQ(wide[0x80 - 1], L'\u20AC');
    EXPECT_EQ(wide[0xE8 - 1], L'\u00E8');
    EXPECT_EQ(platform::win32::fromWide(wide), all);
    EXPECT_EQ(platform::win32::fromWide(L"\u4E2D"), "?");
}

}  // namespace
}  // namespace zanto

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The SAPI voice is a COM object, so COM has to be ready on this thread before the tests run,
    // and is closed only after the last one has released what it made.
    OleInitialize(nullptr);
    const int result = RUN_ALL_TESTS();
    OleUninitialize();
    return result;
}
