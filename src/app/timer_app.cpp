#include "app/timer_app.h"

#include <algorithm>
#include <string>

#include "app/control_ids.h"
#include "app/main_window_layout.h"
#include "platform/end_requests.h"
#include "platform/font.h"
#include "windows/splash_layout.h"

namespace zanto {

namespace {
constexpr platform::Rgb unlitGridColour = platform::rgb(20, 50, 20);
constexpr int unlitGridSize = 60;
const std::string laneGrid(8, ' ');
const std::string clockGrid(14, ' ');
constexpr std::int64_t typingJournalMs = 1000;
const std::string recoveredText =
    "Il log della sessione interrotta \xE8 stato recuperato nel riquadro \"Log attuale "
    "editabile\": sar\xE0 salvato in zanto.dat insieme a quello di questa sessione.";
}  // namespace

TimerApp::TimerApp(platform::Backend& backend, std::filesystem::path folder, TimerSettings settings)
    : backend_(backend),
      ui_(backend),
      clock_(backend.clock()),
      audio_(backend),
      archivePath_(folder / archiveFileName),
      settings_(std::move(settings)),
      splash_(ui_, backend.sound(), std::move(folder)) {
    splash_.setTurnWork([this] { return turnWork(); });
}

TimerApp::~TimerApp() = default;

void TimerApp::run() {
    startUp();
    while (turn()) {
    }
    shutDown();
}

void TimerApp::startUp() {
    platform::catchEndRequests();
    shell_.windowColour = defaultWindowColour;
    shell_.lightThreshold = 50;
    shell_.beepEnabled = 1;

    if (backend_.joystick().deviceCount() == 0) {
        backend_.messageBoxes().show("No joysticks!!!", applicationCaption,
                                     platform::MessageBoxButtons::Ok);
    }
    audio_.say("zanto 4");
    if (settings_.startSplash) {
        splash_.showSplash(splashText(settings_.contact), "fondus.bmp", "Stopwatch.wav", 3);
    }

    buildMainWindow();
    display_->loadGlyphTable();
    buildPanels();
    // Before the archive is read: settling a save that a crash cut short may shorten it.
    const bool recovered = log_->recoverJournal();
    log_->loadArchive();
    if (recovered) {
        backend_.messageBoxes().show(recoveredText, applicationCaption,
                                     platform::MessageBoxButtons::Ok);
    }

    ui_.show(*mainWindow_, [this](platform::Window& window, std::uint32_t message,
                                  std::uintptr_t wParam, std::intptr_t lParam) {
        return onMainWindowEvent(window, message, wParam, lParam);
    });
    race_->restartTiming();
}

bool TimerApp::turn() {
    const auto step = ui_.processOne();
    if (!step.handled) {
        // Nothing pending: wait for input, a timer, the next picture or the journal's check.
        ui_.waitForWork(std::min(turnWorkDueMs_, nextTypingJournalMs_));
    }
    turnWorkDueMs_ = turnWork();
    if (platform::takeEndRequest()) {
        endOnSignal();
    }
    if (const std::int64_t now = backend_.clock().monotonicMs(); now >= nextTypingJournalMs_) {
        log_->journalTyping();
        nextTypingJournalMs_ = now + typingJournalMs;
    }
    return step.openWindows != 0;
}

std::int64_t TimerApp::turnWork() {
    // Before the main window is built (the start splash) there is no race to time yet.
    if (!race_) {
        return platform::WindowSystem::never;
    }
    race_->updateElapsed();
    if (!race_->anyLaneRunning()) {
        return platform::WindowSystem::never;
    }
    // A picture more often than the screen shows them would never be seen.
    if (const std::int64_t now = backend_.clock().monotonicMs(); now >= nextLaneDrawMs_) {
        race_->drawRunningLanes();
        nextLaneDrawMs_ = now + backend_.windows().refreshIntervalMs();
    }
    return nextLaneDrawMs_;
}

long double TimerApp::inputMoment() const {
    return clock_.timeOfDaySecondsAt(ui_.messageTime());
}

void TimerApp::shutDown() {
    ui_.killTimer(*mainWindow_, 1);
}

void TimerApp::buildMainWindow() {
    mainWindow_ = &ui_.create(mainWindowLayout(shell_.windowColour, laneCount));
    platform::Window& window = *mainWindow_;
    window.setFocus(control::stopButton);
    window.setChecked(control::beepToggle, shell_.beepEnabled != 0);
    window.setFont(control::logBox, platform::makeFont("Courier New", 14, "Bold"));
    window.setFont(control::archiveList, platform::makeFont("Courier New", 14, "Bold"));

    display_ = std::make_unique<LedDisplay>(window);
    log_ = std::make_unique<RaceLog>(window, control::logBox, control::archiveList, archivePath_);
    race_ = std::make_unique<Race>(clock_, *log_, *display_, audio_);
    spokenStart_ = std::make_unique<SpokenStart>(*race_, audio_, clock_);
    lightBarrier_ = std::make_unique<LightBarrier>(window, control::lightLevelLabel, audio_, *race_,
                                                   shell_.lightThreshold, shell_.beepEnabled);
    installButtonHandlers();
}

void TimerApp::buildPanels() {
    display_->buildPanelBackground(control::titlePanel, control::titleSlot, 1);
    for (int lane = 0; lane < laneCount; ++lane) {
        display_->buildPanelBackground(lanePanelId(lane), lane, 5);
        display_->drawUnlitDots(lanePanelId(lane), lane, laneGrid, unlitGridColour, unlitGridSize,
                                noOutline);
    }
    display_->buildPanelBackground(control::clockPanel, control::clockSlot, 5);
    display_->drawUnlitDots(control::clockPanel, control::clockSlot, clockGrid, unlitGridColour,
                            unlitGridSize, noOutline);
}

}  // namespace zanto
