#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/order_without_plan.h"
#include "app/race_day_window.h"
#include "audio/audio.h"
#include "led/led_display.h"
#include "log/race_log.h"
#include "platform/native/backend.h"
#include "platform/os/folder_lock.h"
#include "platform/window_system.h"
#include "race/light_barrier.h"
#include "race/race.h"
#include "race/race_clock.h"
#include "race/spoken_start.h"
#include "results/name_style.h"
#include "results/start_list.h"
#include "splash/splash_layout.h"
#include "splash/splash_windows.h"
#include "web/live_facts.h"
#include "web/live_results.h"
#include "web/web_options.h"

namespace zanto {

// Program-wide values of the shell.
struct ShellValues {
    platform::Rgb windowColour;
    int lightThreshold = 0;
    int beepEnabled = 0;
};

// What may differ from one installation, or one test, to the next.
struct TimerSettings {
    // The contact line of the splash.
    std::string contact = defaultContact;
    // Tests of what follows start-up leave the start splash out, so that their clock starts
    // with the main window.
    bool startSplash = true;
    // The installation's data folders, where pictures, cues and texts missing from the working
    // folder are found.
    std::vector<std::filesystem::path> dataFolders;
    // Where the journal and the lock go when the working folder cannot take them; without a
    // value, the user's own state folder.
    std::optional<std::filesystem::path> stateFolder;
    // With a value, the live results are served on the network (--rete); without, no socket
    // is opened.
    std::optional<web::WebOptions> web;
    // Where the server's lines go (requests turned away); standard error when empty.
    web::LiveServer::LogSink webLog;
};

// The timer: start-up, the main loop and the main window's event handling, over one backend.
// The archive file lives in the given folder.
class TimerApp {
  public:
    static constexpr const char* archiveFileName = "zanto.dat";
    // Held for the program's life: one timer per working folder.
    static constexpr const char* lockFileName = "zanto.lock";
    static constexpr const char* applicationCaption = "Cronometro Zanto";

    TimerApp(platform::Backend& backend, std::filesystem::path folder, TimerSettings settings = {});
    ~TimerApp();

    // The entry routine: start-up, the main loop until no window is open, then the clean-up.
    // The program's exit code: 1 when another timer already works in the folder.
    int run();
    // For a system that ends the process as soon as it is told the session may end (Windows):
    // the end asked for and the loop run here until it is over, so that the log is saved or
    // left in the journal before the call returns. Nothing while run() is not in its loop.
    void endWithinThisCall();

    // The steps of run(), for tests and benchmarks that drive the loop themselves. False when
    // another timer works in the folder: it has said so, touched nothing and must end.
    bool startUp();
    // One turn of the main loop; false once no window of the program is open.
    bool turn();
    void shutDown();

    platform::WindowSystem& ui() { return ui_; }
    platform::Window& mainWindow() { return *mainWindow_; }
    const RaceState& raceState() const { return race_->state(); }
    const ShellValues& shell() const { return shell_; }
    Race& race() { return *race_; }
    SpokenStart& spokenStart() { return *spokenStart_; }
    const LedDisplay& display() const { return *display_; }
    const LightBarrier& lightBarrier() const { return *lightBarrier_; }
    // The race-day window, while a plan is there.
    RaceDayWindow* raceDay() { return day_.get(); }
    // The live results server, when it runs.
    const web::LiveResults* liveResults() const { return live_.get(); }

  private:
    // Takes the folder's lock; false when another program holds it.
    bool holdFolder();
    // At start-up, when zanto.dat is not what the last save left (mended in an editor): the
    // results file and the changed days' rankings are made again, and the operator told.
    void mendIfArchiveChanged();
    // At start-up, when neither a file nor the archive can be written in the folder.
    void warnIfFolderReadOnly();
    // The log caption says whether the log is protected, from the turn it changes.
    void showProtection();
    // While lanes run and the log box holds the keyboard, its caption changes colour: S, space
    // and T type there instead of stopping.
    void showTypingCue(bool lanesRunning);
    void buildMainWindow();
    void buildPanels();
    // The main loop's own work of every turn, done by modal windows' waiting loops too: the
    // elapsed time, and the running times when the screen can show a new picture. Returns when
    // it is next due (never while no lane runs).
    std::int64_t turnWork();
    // The race clock at the time of the input being handled.
    long double inputMoment() const;

    // Event handling of the main window.
    int onMainWindowEvent(platform::Window& window, std::uint32_t message, std::uintptr_t wParam,
                          std::intptr_t lParam);
    void onJoystickButtons(std::uintptr_t buttons);
    void repaintPanels();
    void onClockTick();
    int endProgram();
    int onSystemClose();
    // An end request (a signal, the console closed, the session ending): the system close
    // without anyone to answer.
    void endOnSignal();
    // Saves the log; on failure asks the operator. False when the operator goes back to the
    // program instead of closing.
    bool saveLogOrAsk();
    // After a save with someone there to read it: the files it could not write, the lines
    // that gave no finisher.
    void tellWhatTheSaveLeftUndone();
    void installButtonHandlers();
    // Opens the live results server (--rete) and says where it is.
    void startLiveResults();
    // With a plan in the folder, the race-day window beside the main window.
    void openRaceDay();
    // The judge's link and PIN (--giudice) on the operator's screen, and at start-up on
    // standard output with the addresses.
    void showJudgeAccess(bool onStandardOutput);
    // The orders the judge's phone sent, through the race-day window's entry.
    void takeJudgeOrders();
    // Without a plan: what the judge's phone shows of the race under way.
    void showLooseRace();
    // The judge's phone is on the network: its names as the pages show them.
    NameStyle judgeNamesFor(const StartList& list) const;
    // The judge's names of the race-day window's list as it last read it.
    const NameStyle& dayJudgeNames();
    // Hands the server a new snapshot when the race or, with `lookAtLog`, the log has changed
    // since the last one.
    void publishIfChanged(bool lookAtLog);

    platform::Backend& backend_;
    platform::WindowSystem ui_;
    RaceClock clock_;
    Audio audio_;
    std::filesystem::path folder_;
    std::filesystem::path archivePath_;
    TimerSettings settings_;
    std::filesystem::path stateFolder_;  // empty when there is none
    std::unique_ptr<platform::HeldLock> folderLock_;
    bool showsUnprotected_ = false;
    bool showsTypingCue_ = false;
    ShellValues shell_;
    SplashWindows splash_;
    platform::Window* mainWindow_ = nullptr;
    std::unique_ptr<LedDisplay> display_;
    // Read again at every save: the teacher may mend it during the day.
    StartList startList_;
    std::unique_ptr<RaceLog> log_;
    std::unique_ptr<Race> race_;
    std::unique_ptr<LightBarrier> lightBarrier_;
    std::unique_ptr<SpokenStart> spokenStart_;
    bool ending_ = false;
    // run() is in its main loop.
    bool running_ = false;
    std::int64_t nextTypingJournalMs_ = 0;
    // When the turn's own work is next due; the loop waits no longer than that.
    std::int64_t turnWorkDueMs_ = 0;
    std::int64_t nextLaneDrawMs_ = 0;
    // Read at start-up; handed to the race-day window, which follows the file from then on.
    DayPlan plan_;
    FileStamp planStamp_;  // programma.csv just before plan_ was read
    std::unique_ptr<RaceDayWindow> day_;
    // The judge's order on a day without a plan, with the start list it names runners from.
    std::unique_ptr<OrderWithoutPlan> loose_;
    StartList judgeList_;
    std::optional<NameStyle> judgeNames_;  // of the list the judge's view names from
    std::size_t judgeListReads_ = 0;       // the race-day window's list they were made from
    std::unique_ptr<web::LiveResults> live_;
    // What the last snapshot was made of.
    struct Published {
        double raceStart = -1;
        int lastStopped = -2;
        std::array<int, laneCount> running{};
        std::array<std::string, laneCount> laneTexts;
        std::uint64_t logVersion = 0;
        std::shared_ptr<const web::PlannedNow> planned;
    } published_;
    // The log box as the server is given it, without reading the box at every change.
    web::LogFeed logFeed_;
};

}  // namespace zanto
