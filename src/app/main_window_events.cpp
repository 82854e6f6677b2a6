/*
 * Answers the main window's messages and runs the ways the program can end. Buttons and joystick
 * reach the same race operations, each given inputMoment(), while the timer redraws the clock and
 * joystick movement feeds the light barrier. endProgram, onSystemClose and endOnSignal share
 * ending_, so that one does not start inside another, and each tries to save the archive before it
 * destroys the window. The destroy message then closes the day, if there is one, and gives back
 * panels and joystick.
 */
#include <cstdio>
#include <string>

#include "app/control_ids.h"
#include "app/save_report_text.h"
#include "app/timer_app.h"
#include "led/segment_digits.h"
#include "log/file_error_text.h"
#include "race/time_text.h"
#include "splash/splash_layout.h"

namespace zanto {

namespace msg = platform::msg;

namespace {

constexpr int clockTimer = 1;
constexpr int clockPeriodMs = 1000;
constexpr platform::Rgb titleColour = platform::rgb(250, 250, 250);
constexpr platform::Rgb clockTickColour = platform::rgb(120, 20, 20);
constexpr platform::Rgb panelColour = platform::rgb(20, 50, 20);
// Shared by lanes and clock, so a full repaint and a clock tick draw the clock at the same size.
constexpr int repaintSize = 60;

// The two letters of the monogram in the glyph table.
const std::string monogram = "\xFA\xFB";

// The first two answers read the same for every failure; only the text for Ignore depends on the
// log, because a protected log survives in its journal and an unprotected one is lost.
std::string saveFailureText(const std::string& file, platform::FileError error, const RaceLog& log,
                            const std::string& text) {
    std::string ignore;
    if (log.isProtected()) {
        ignore = "chiudi senza salvare in " + file + "; il log resta in \"" +
                 platform::pathText(log.journalPath()) +
                 "\" e torna nel riquadro al prossimo avvio in questa cartella.";
    } else {
        std::size_t lines = 0;
        // Only lines closed by a line break count: "A\r\nB\r\n" gives 2, "A\r\nB" gives 1 and an
        // empty box 0. Searching on from at + 2 steps over the pair just found.
        for (std::size_t at = text.find("\r\n"); at != std::string::npos;
             at = text.find("\r\n", at + 2)) {
            ++lines;
        }
        ignore = "chiudi e butta via il log di questa sessione (" + std::to_string(lines) +
                 " righe): nessun file lo conserva.";
    }
    return "Impossibile salvare il log in \"" + file + "\": " + fileErrorText(error) +
           ".\r\n\r\nInterrompi: torna al programma, il log resta nel riquadro."
           "\r\nRiprova: prova di nuovo a salvare."
           "\r\nIgnora: " +
           ignore;
}

}  // namespace

// Needs mainWindow_ to exist already. The handlers capture this, so they must not be called once
// the TimerApp is gone.
void TimerApp::installButtonHandlers() {
    // Each race operation is timed at the input that asked for it.
    auto runs = [this](void (Race::*operation)(long double)) -> platform::MessageHandler {
        // race_ is looked up at each click, not when the handler is installed, so the click
        // reaches the race held at that time. The operation is copied, because the parameter it
        // comes from ends with the call to runs.
        return [this, operation](platform::Window&, std::uint32_t, std::uintptr_t, std::intptr_t) {
            (race_.get()->*operation)(inputMoment());
            return 0;
        };
    };
    platform::Window& window = *mainWindow_;
    ui_.setControlHandler(window, control::resetButton, runs(&Race::resetRace));
    ui_.setControlHandler(window, control::startButton, runs(&Race::startRace));
    ui_.setControlHandler(window, control::stopButton, runs(&Race::stopNextLane));
    ui_.setControlHandler(window, control::stopAllButton, runs(&Race::stopAllAndAnnounce));
    ui_.setControlHandler(window, control::falseStartButton, runs(&Race::falseStart));
    ui_.setControlHandler(window, control::spokenStartButton,
                          [this](platform::Window&, std::uint32_t, std::uintptr_t, std::intptr_t) {
                              spokenStart_->spokenStart();
                              return 0;
                          });
    ui_.setControlHandler(window, control::endButton,
                          [this](platform::Window&, std::uint32_t, std::uintptr_t, std::intptr_t) {
                              return endProgram();
                          });
}

int TimerApp::onMainWindowEvent(platform::Window& window, std::uint32_t message,
                                std::uintptr_t wParam, std::intptr_t lParam) {
    switch (message) {
        case msg::command:
            if (platform::lowWord(wParam) == control::beepToggle) {
                // The new state comes from the flag itself, not from the button: 0 becomes 1 and 1
                // becomes 0.
                shell_.beepEnabled = (shell_.beepEnabled + 1) % 2;
            } else if (platform::lowWord(wParam) == control::infoButton) {
                splash_.showInfoWindow("zantoinfo.txt", "zantoinfo1.bmp", "gallo", 10);
            }
            return 0;
        case msg::initDialog:
            ui_.setTimer(window, clockTimer, clockPeriodMs);
            // Directs the joystick's messages to this window; the destroy case releases it again.
            backend_.joystick().capture(window.id(), 0, false);
            return 1;
        case msg::joy1ButtonDown:
            onJoystickButtons(wParam);
            return 1;
        case msg::paint:
            repaintPanels();
            return 0;
        case msg::timer:
            if (wParam == clockTimer) {
                onClockTick();
            }
            return 1;
        case msg::joy1Move:
            // The low word of a joystick move message is the x position; here it carries the light
            // level.
            lightBarrier_->onLightLevel(platform::lowWord(static_cast<std::uintptr_t>(lParam)),
                                        inputMoment());
            return 0;
        case msg::destroy:
            if (day_) {
                day_->close();
            }
            display_->releasePanels();
            backend_.joystick().release();
            return 1;
        case msg::sysCommand:
            // Windows uses the low four bits of a system command for itself, so they are masked
            // before the comparison: 0xF063 still counts as 0xF060, the close command.
            return (wParam & 0xFFF0) == platform::scClose ? onSystemClose() : 0;
        default:
            return 0;
    }
}

void TimerApp::onJoystickButtons(std::uintptr_t buttons) {
    // Keeps the lowest four button bits and acts on a single button only: 18 % 16 is 2 and stops a
    // lane, while 3, two buttons together, matches no case and does nothing.
    switch (buttons % 16) {
        case 1:
            race_->falseStart(inputMoment());
            break;
        case 2:
            race_->stopNextLane(inputMoment());
            break;
        case 4:
            race_->startRace(inputMoment());
            break;
        case 8:
            spokenStart_->spokenStart();
            break;
        default:
            break;
    }
}

void TimerApp::repaintPanels() {
    mainWindow_->repaintNow();
    const std::string title = "Tesmola Zanto versione con joystick e laser" + monogram +
                              numberText(shell_.lightThreshold);
    display_->drawLedText(control::titlePanel, control::titleSlot, title, titleColour, 50, 0);
    // Every lane shows again what it showed last: a finisher keeps the time.
    race_->redrawLanes(repaintSize);
    // Uses the same panel and slot as onClockTick, but with the plain time; the next tick draws
    // its own text there.
    display_->drawLedText(control::clockPanel, control::clockSlot, clock_.timeOfDayText(),
                          panelColour, repaintSize, noOutline);
}

void TimerApp::onClockTick() {
    display_->drawLedText(control::clockPanel, control::clockSlot,
                          toSegmentDigits("ORE   " + clock_.timeOfDayText()), clockTickColour,
                          repaintSize, 0);
}

// Input still arrives while a box or the splash is up, so a second request finds ending_ set and
// returns at once. When the user chooses not to end, ending_ is cleared and the program goes on as
// before.
int TimerApp::endProgram() {
    if (ending_) {
        return 1;
    }
    ending_ = true;
    if (saveLogOrAsk()) {
        // What is saved is final: a stop or a typed line during the splash would be lost.
        log_->seal();
        tellWhatTheSaveLeftUndone();
        splash_.showSplash(splashText(settings_.contact), "fondo2.bmp", "", 2);
        // ending_ is still set here, so an onSystemClose reached through this message or the
        // destruction would not save a second time.
        ui_.send(*mainWindow_, msg::close, 0, 0);
        ui_.destroy(*mainWindow_);
    }
    ending_ = false;
    return 1;
}

// The short way out: the same save and the same questions as endProgram, but without sealing the
// log or showing the splash.
int TimerApp::onSystemClose() {
    if (!ending_) {
        ending_ = true;
        if (saveLogOrAsk()) {
            tellWhatTheSaveLeftUndone();
            ui_.destroy(*mainWindow_);
        }
        ending_ = false;
    }
    return 1;
}

// Does nothing when another ending is under way or the window is already closed. The window is
// destroyed whether or not the save succeeded, and the report goes to stderr instead of a box.
void TimerApp::endOnSignal() {
    if (ending_ || !mainWindow_->isOpen()) {
        return;
    }
    ending_ = true;
    startList_ = StartList::load(folder_);
    // No one may be there to answer a box: a save that fails leaves the journal to the next start.
    log_->saveArchive();
    std::fputs(saveReportForConsole(log_->saveReport(), archiveFileName).c_str(), stderr);
    ui_.destroy(*mainWindow_);
    ending_ = false;
}

void TimerApp::tellWhatTheSaveLeftUndone() {
    // The race is over: a box now holds up no timing.
    const std::string text = saveReportText(log_->saveReport(), archiveFileName);
    if (!text.empty()) {
        backend_.messageBoxes().show(text, applicationCaption, platform::MessageBoxButtons::Ok);
    }
}

// Returns true when the program may end, either because the archive was saved or because the user
// chose Ignore. Retry goes round the loop, and every other answer returns false and keeps the
// program open.
bool TimerApp::saveLogOrAsk() {
    // Read once before the first attempt; a retry saves again without reading the list again.
    startList_ = StartList::load(folder_);
    while (true) {
        const FileResult saved = log_->saveArchive();
        if (saved.ok) {
            return true;
        }
        const auto answer = backend_.messageBoxes().show(
            saveFailureText(archiveFileName, saved.error, *log_,
                            mainWindow_->text(control::logBox)),
            applicationCaption, platform::MessageBoxButtons::AbortRetryIgnore);
        if (answer == platform::MessageBoxAnswer::Ignore) {
            // The journal keeps the log all the same: the next start puts it back.
            return true;
        }
        if (answer != platform::MessageBoxAnswer::Retry) {
            return false;
        }
    }
}

}  // namespace zanto
