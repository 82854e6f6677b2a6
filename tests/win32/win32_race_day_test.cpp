// The race-day window of the Win32 backend under wine: where the keyboard goes after a click,
// and where the next key types in the order entry.
#include <gtest/gtest.h>

#include "app/race_day_window.h"
#include "app/race_day_window_layout.h"
#include "win32_timer.h"

namespace zanto {
namespace {

const std::string plan =
    "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n"
    "1;Batteria;60 M BATT. 1;CADETTI;3;11\r\n1;Batteria;60 M BATT. 1;CADETTI;4;12\r\n"
    "2;Batteria;60 M BATT. 2;CADETTI;3;21\r\n2;Batteria;60 M BATT. 2;CADETTI;4;22\r\n";
const std::string startList =
    "Pettorale;Cognome;Nome;Classe;Categoria\r\n11;Rossi;Luca;2A;CADETTI\r\n"
    "12;Bianchi;Elia;2B;CADETTI\r\n21;Villa;Marco;3A;CADETTI\r\n22;Riva;Ugo;3B;CADETTI\r\n";

class Win32RaceDay : public ::testing::Test {
  protected:
    Win32RaceDay() {
        day = timer.app.raceDay();
        if (day != nullptr && day->window() != nullptr) {
            window = timer.backend.windowHandle(day->window()->id());
        }
    }

    HWND dayControl(int id) { return timer.backend.controlHandle(day->window()->id(), id); }
    std::string entry() { return day->window()->text(dayControl::orderEntry); }

    // A left click in the middle of the control, as the mouse makes it.
    void click(HWND control) {
        RECT area;
        GetWindowRect(control, &area);
        SetCursorPos((area.left + area.right) / 2, (area.top + area.bottom) / 2);
        INPUT press[2]{};
        press[0].type = INPUT_MOUSE;
        press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        press[1].type = INPUT_MOUSE;
        press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, press, sizeof(INPUT));
        timer.turns(30);
    }

    // Characters typed as the keyboard types them, one key each.
    void type(const std::string& keys) {
        for (char key : keys) {
            timer.press({key == ' ' ? static_cast<WORD>(VK_SPACE) : static_cast<WORD>(key)});
        }
    }

    Win32Timer timer{{}, plan, startList};
    RaceDayWindow* day = nullptr;
    HWND window = nullptr;
};

TEST_F(Win32RaceDay, AClickAnywhereInTheWindowLeavesTheKeyboardInTheOrderEntry) {
    ASSERT_NE(window, nullptr);
    struct Row {
        const char* what;
        int clicked;
    } rows[] = {
        {"the current race's runners", dayControl::runners},
        {"the next race's runners", dayControl::nextRunners},
        {"the order entry itself", dayControl::orderEntry},
        {"a button", dayControl::byLaneToggle},
        {"a text", dayControl::raceTitle},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The main window has the keyboard, as after Esc.
        timer.app.mainWindow().activate();
        timer.turns();
        ASSERT_NE(GetForegroundWindow(), window);
        click(dayControl(row.clicked));
        if (row.clicked == dayControl::byLaneToggle) {
            // The button works as clicked; back to bibs for the next rows.
            EXPECT_EQ(day->orderBy(), OrderBy::lane);
            click(dayControl(row.clicked));
        }
        EXPECT_EQ(GetFocus(), dayControl(dayControl::orderEntry));
        const std::string before = entry();
        type("11 ");
        EXPECT_EQ(entry(), before + "11 ");
        // Nothing chosen in the lists: a highlighted row would look like a runner picked.
        for (int list : {dayControl::runners, dayControl::nextRunners}) {
            EXPECT_EQ(SendMessageW(dayControl(list), LB_GETCURSEL, 0, 0), LB_ERR);
        }
        day->window()->setText(dayControl::orderEntry, "");
        timer.turns();
    }
}

TEST_F(Win32RaceDay, BackToARaceTheNextKeyTypesAfterItsOrder) {
    ASSERT_NE(window, nullptr);
    timer.press({'V'});
    timer.press({VK_SPACE});
    timer.press({VK_SPACE});
    click(dayControl(dayControl::orderEntry));
    type("11 ");
    // Another race and back, by the buttons' Alt keys from the entry; and "crea finale",
    // which shows the race again.
    timer.press({VK_MENU, 'D'});
    timer.press({VK_MENU, 'R'});
    timer.press({VK_MENU, 'N'});
    EXPECT_EQ(day->shownRace()->number, 1);
    EXPECT_EQ(GetFocus(), dayControl(dayControl::orderEntry));
    type("12 ");
    EXPECT_EQ(entry(), "11 12 ");
    const std::string log = timer.log();
    EXPECT_NE(log.find("STOP  1]"), std::string::npos) << log;
    EXPECT_NE(log.find(" 11\r\nSTOP  2]"), std::string::npos) << log;
    EXPECT_NE(log.find(" 12\r\n", log.find("STOP  2]")), std::string::npos) << log;
}

TEST_F(Win32RaceDay, TheNextRacesTitleTooLongForItsLineEndsInAnEllipsis) {
    ASSERT_NE(window, nullptr);
    const HWND title = dayControl(dayControl::nextTitle);
    EXPECT_NE(GetWindowLongPtrW(title, GWL_STYLE) & SS_ENDELLIPSIS, 0);
    EXPECT_NE(GetWindowLongPtrW(title, GWL_STYLE) & SS_CENTERIMAGE, 0) << "one line";
}

}  // namespace
}  // namespace zanto
