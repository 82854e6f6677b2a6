/*
 * Runs the timer from start-up to clean-up. startUp takes hold of the working folder, builds the
 * windows and the objects behind them and brings back an interrupted log; run then repeats turn
 * until no window is open. A turn takes one step of the window system, waits if there was nothing
 * to handle, and then does the work that is due: the lanes, the judge's orders, end requests and,
 * about once a second, the journal, the files of the plan and the live pages. The race-day window
 * and the live results are optional, and a null day_ or live_ means the timer goes on without
 * them.
 */
#include "app/timer_app.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "app/archive_mend.h"
#include "app/control_ids.h"
#include "app/main_window_layout.h"
#include "app/race_day_files.h"
#include "app/race_day_window_layout.h"
#include "log/state_name.h"
#include "platform/font.h"
#include "platform/os/broken_pipes.h"
#include "platform/os/end_requests.h"
#include "platform/os/user_folders.h"
#include "platform/qr_code.h"
#include "results/results_file.h"
#include "splash/splash_layout.h"

namespace zanto {

namespace {
constexpr platform::Rgb unlitGridColour = platform::rgb(20, 50, 20);
constexpr int unlitGridSize = 60;
const std::string laneGrid(8, ' ');
const std::string clockGrid(14, ' ');
// Sets the pace of more than the typing's journal: the look at the plan's files and the full
// reread of the log box for the pages share this beat in turn.
constexpr std::int64_t typingJournalMs = 1000;
const std::string recoveredText =
    "Il log della sessione interrotta \xE8 stato recuperato nel riquadro \"Log attuale "
    "editabile\": sar\xE0 salvato in zanto.dat insieme a quello di questa sessione.";
// The working folder goes first in the list, ahead of the installed ones, so its own files are
// looked for before theirs.
platform::DataFolders dataFoldersOf(std::filesystem::path working,
                                    const std::vector<std::filesystem::path>& installed) {
    std::vector<std::filesystem::path> folders{std::move(working)};
    folders.insert(folders.end(), installed.begin(), installed.end());
    return platform::DataFolders(std::move(folders));
}

const std::string alreadyRunningText =
    "Zanto \xE8 gi\xE0 aperto in questa cartella: si usa quello.\r\n\r\nDue cronometri nella "
    "stessa cartella scriverebbero lo stesso log; questa copia si chiude senza toccare nulla.";
const std::string logCaptionText = "Log attuale editabile";
const std::string unprotectedCaptionText = "Log attuale editabile - NON PROTETTO: copiarlo!";
constexpr platform::Rgb captionColour = platform::rgb(255, 255, 255);
constexpr platform::Rgb typingCaptionColour = platform::rgb(255, 220, 40);

std::string readOnlyFolderText(const std::filesystem::path& folder, const RaceLog& log) {
    std::string text = "Nella cartella \"" + platform::pathText(folder) +
                       "\" non si pu\xF2 scrivere: a fine sessione il log non potr\xE0 essere "
                       "salvato in zanto.dat.\r\n\r\n";
    // The journal's path is asked for only when the log is protected, because without a state
    // folder RaceLog is given an empty one.
    if (log.isProtected()) {
        text += "Il log resta al sicuro in \"" +
                platform::pathText(log.journalPath().parent_path()) +
                "\" e torna nel riquadro a ogni avvio in questa cartella, finch\xE9 non si "
                "pu\xF2 salvare.";
    } else {
        text +=
            "Non si pu\xF2 scrivere nemmeno altrove: il log non \xE8 protetto. Copiarlo "
            "dal riquadro prima di chiudere.";
    }
    return text;
}
}  // namespace

// The folder is copied twice before splash_ takes it by move, and stateFolder_ reads settings_
// after the settings have moved in. Members are initialised in the order the class declares them,
// so the declarations must keep folder_ and archivePath_ ahead of splash_, and settings_ ahead of
// both stateFolder_ and splash_.
TimerApp::TimerApp(platform::Backend& backend, std::filesystem::path folder, TimerSettings settings)
    : backend_(backend),
      ui_(backend),
      clock_(backend.clock()),
      audio_(backend),
      folder_(folder),
      archivePath_(folder / archiveFileName),
      settings_(std::move(settings)),
      stateFolder_(settings_.stateFolder ? *settings_.stateFolder : platform::userStateFolder()),
      splash_(ui_, backend.sound(), dataFoldersOf(std::move(folder), settings_.dataFolders)) {
    // The splash can be on screen before the main window is built, so turnWork has to cope with
    // being called while race_ is still null.
    splash_.setTurnWork([this] { return turnWork(); });
}

// Defined here, where the types held by the unique_ptr members are complete, as deleting them
// requires.
TimerApp::~TimerApp() = default;

int TimerApp::run() {
    if (!startUp()) {
        // startUp fails only when another timer holds the folder. No main window exists then, so
        // shutDown, which uses it, must not run.
        return 1;
    }
    running_ = true;
    while (turn()) {
    }
    running_ = false;
    shutDown();
    return 0;
}

// For a session end that does not wait: the request is made and the loop is turned from inside
// this call until the last window has closed. Before the main loop starts and after it ends
// running_ is false, and the call only leaves the request behind.
void TimerApp::endWithinThisCall() {
    platform::requestEnd();
    while (running_ && turn()) {
    }
}

// Returns false only when another timer holds the lock. If neither the working folder nor the
// state folder can be locked, the timer warns on standard error and runs all the same.
bool TimerApp::holdFolder() {
    platform::LockAttempt attempt = platform::lockFile(folder_ / lockFileName);
    if (attempt.outcome == platform::LockAttempt::Outcome::Unavailable && !stateFolder_.empty()) {
        // A read-only folder: the lock lives with the journal, under the folder's own name.
        std::error_code ignored;
        // A failure here needs no handling of its own: the lock attempt that follows reports it as
        // unavailable.
        std::filesystem::create_directories(stateFolder_, ignored);
        attempt = platform::lockFile(stateFolder_ / (stateNameFor(folder_) + ".lock"));
    }
    switch (attempt.outcome) {
        case platform::LockAttempt::Outcome::Held:
            // Moved into a member so that the lock outlives this call.
            folderLock_ = std::move(attempt.lock);
            return true;
        case platform::LockAttempt::Outcome::HeldByOther:
            return false;
        case platform::LockAttempt::Outcome::Unavailable:
            break;
    }
    // Written in UTF-8 for standard error, unlike the Windows-1252 texts of the boxes: the same
    // letter is two bytes here and one there.
    std::fprintf(stderr,
                 "zanto: la cartella non si pu\xC3\xB2 riservare (%s): un altro cronometro "
                 "avviato in essa non sarebbe fermato.\n",
                 attempt.reason.c_str());
    return true;
}

void TimerApp::warnIfFolderReadOnly() {
    // A folder may refuse new files while the archive already in it can still be written, so the
    // warning needs both attempts to fail. The append adds no text; it only tries whether the file
    // opens for writing.
    if (platform::canCreateFilesIn(folder_) || appendToFile(archivePath_, "").ok) {
        return;
    }
    backend_.messageBoxes().show(readOnlyFolderText(folder_, *log_), applicationCaption,
                                 platform::MessageBoxButtons::Ok);
}

void TimerApp::showProtection() {
    // Equality means the caption is wrong: it says unprotected while the log is protected (both
    // true), or the reverse (both false). The window is touched only then, which lets every turn
    // call this. log_ is null until the main window is built.
    if (log_ && log_->isProtected() == showsUnprotected_) {
        showsUnprotected_ = !showsUnprotected_;
        mainWindow_->setText(control::logCaption,
                             showsUnprotected_ ? unprotectedCaptionText : logCaptionText);
    }
}

void TimerApp::showTypingCue(bool lanesRunning) {
    // The focus is asked only while lanes run, once per picture: never on an idle turn.
    const bool typing = lanesRunning && mainWindow_->focus() == control::logBox;
    // The colour is set only when the cue changes, not with each picture.
    if (typing != showsTypingCue_) {
        showsTypingCue_ = typing;
        mainWindow_->setTextColour(control::logCaption,
                                   typing ? typingCaptionColour : captionColour);
    }
}

bool TimerApp::startUp() {
    // An end requested from here on waits until turn collects it with takeEndRequest.
    platform::catchEndRequests();
    // A standard error piped into a program that has ended must not end the timer with it.
    platform::ignoreBrokenPipes();
    // Before anything is said or shown: a second copy ends having touched nothing.
    if (!holdFolder()) {
        backend_.messageBoxes().show(alreadyRunningText, applicationCaption,
                                     platform::MessageBoxButtons::Ok);
        return false;
    }
    // These values come before buildMainWindow, which passes the colour to the layout, the beep to
    // its button, and the threshold and the beep to the light barrier.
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

    // Creates display_, log_ and race_, which the steps below use without checking them.
    buildMainWindow();
    // Loaded before buildPanels draws with the display and before startLiveResults hands its
    // glyphs to the web pages.
    display_->loadGlyphTable();
    buildPanels();
    // Before the archive is read: settling a save that a crash cut short may shorten it.
    const bool recovered = log_->recoverJournal();
    log_->loadArchive();
    if (recovered) {
        backend_.messageBoxes().show(recoveredText, applicationCaption,
                                     platform::MessageBoxButtons::Ok);
    }
    mendIfArchiveChanged();
    warnIfFolderReadOnly();
    showProtection();

    // Comes before startLiveResults, which looks at day_ to decide whether the judge works with
    // the plan or without one.
    openRaceDay();
    startLiveResults();

    ui_.show(*mainWindow_, [this](platform::Window& window, std::uint32_t message,
                                  std::uintptr_t wParam, std::intptr_t lParam) {
        return onMainWindowEvent(window, message, wParam, lParam);
    });
    race_->restartTiming();
    if (live_) {
        // The full look reads the log box too, so a log just recovered is among the first facts
        // the pages get.
        publishIfChanged(true);
    }
    return true;
}

void TimerApp::mendIfArchiveChanged() {
    if (!log_->mendDue()) {
        return;
    }
    startList_ = StartList::load(folder_);
    const bool mended = log_->archiveMended();
    const Mend mend = remakeFromArchive(archivePath_, startList_, log_->savedRecord());
    // The new record is adopted only if every file was written; after a partial remake the log
    // keeps the record it had.
    if (mend.wroteAll()) {
        log_->adoptRecord(mend.record);
    }
    backend_.messageBoxes().show(mendText(mend, archiveFileName, mended), applicationCaption,
                                 platform::MessageBoxButtons::Ok);
}

void TimerApp::startLiveResults() {
    if (!settings_.web) {
        return;
    }
    live_ = std::make_unique<web::LiveResults>(display_->glyphs(), archivePath_, *settings_.web,
                                               web::ServerLimits{}, settings_.webLog);
    std::string problem;
    // A server that does not start costs only the live pages. live_ is emptied and the log's hooks
    // below are not set, so the later checks of live_ skip the publishing and the timer runs on.
    if (!live_->start(problem)) {
        std::fprintf(stderr, "zanto: i risultati in rete non partono (porta %u: %s).\n",
                     static_cast<unsigned>(settings_.web->port), problem.c_str());
        live_.reset();
        return;
    }
    log_->afterEachLine([this](std::string_view added) { logFeed_.lineAdded(added); });
    // A finish order written into the stop lines changes lines in the middle.
    log_->afterEachReplace(
        [this](std::size_t fromEnd, std::size_t removed, std::string_view inserted) {
            logFeed_.replaced(fromEnd, removed, inserted);
        });
    const std::string lines = web::addressLines(live_->addresses(), live_->port(), "\n");
    std::fputs(lines.c_str(), stdout);
    // Without a race-day window the judge's orders go to loose_ instead. It is made only when day_
    // is null, so the two are not there together.
    if (live_->judge() && !day_) {
        loose_ = std::make_unique<OrderWithoutPlan>(*log_);
        judgeList_ = StartList::load(folder_);
        judgeNames_ = judgeNamesFor(judgeList_);
        race_->afterStopLogged([this] { loose_->stopped(judgeList_); });
        showLooseRace();
    }
    // Called without a judge as well, since the addresses of the pages go into the splash's
    // information text either way.
    showJudgeAccess(true);
}

// Needs day_. The window's count of list reads serves as the version of the list, so the names are
// styled again only after a reload.
const NameStyle& TimerApp::dayJudgeNames() {
    // A surname new to the list the window read again (at its tick, or before a button acted)
    // is styled before any view names it.
    if (!judgeNames_ || day_->listReads() != judgeListReads_) {
        judgeListReads_ = day_->listReads();
        judgeNames_ = judgeNamesFor(day_->startList());
    }
    return *judgeNames_;
}

// The reserved style is made from the list itself, so a list that has been read again needs a new
// style.
NameStyle TimerApp::judgeNamesFor(const StartList& list) const {
    return settings_.web && settings_.web->privateNames ? NameStyle::reserved(list)
                                                        : NameStyle::full();
}

void TimerApp::showLooseRace() {
    // judgeNames_ is filled together with loose_ in startLiveResults, so it can be read here once
    // loose_ is set.
    if (loose_ && live_ && live_->judge()) {
        live_->judge()->setView(loose_->view(judgeList_, *judgeNames_));
    }
}

// Needs live_. At the start the judge's link also goes to standard output; after a new code only
// the splash's information and the race-day window are brought up to date.
void TimerApp::showJudgeAccess(bool onStandardOutput) {
    std::string tail = "\r\n\r\n" + web::addressLines(live_->addresses(), live_->port(), "\r\n");
    if (web::JudgeDesk* judge = live_->judge()) {
        const std::string link = live_->judgeLink();
        if (onStandardOutput) {
            std::fputs(("Giudice d'arrivo: " + link + " (PIN " + judge->pin() + ")\n").c_str(),
                       stdout);
        }
        tail += "\r\nGiudice d'arrivo: PIN " + judge->pin() + ", o il codice QR qui accanto";
        // If there is no link, or it cannot be encoded, no picture is set and the PIN in the text
        // remains.
        if (const auto code = link.empty() ? std::nullopt : platform::QrCode::encode(link)) {
            splash_.setInfoCode(code->picture(2));
        }
        if (day_) {
            day_->showJudgeAccess(link, judge->pin());
            judge->setView(day_->judgeView(dayJudgeNames()));
        }
    }
    // Output to a pipe or a file is held in a buffer, and the addresses would otherwise appear
    // there much later.
    std::fflush(stdout);
    splash_.setInfoTextTail(tail);
}

void TimerApp::takeJudgeOrders() {
    web::JudgeDesk* judge = live_ ? live_->judge() : nullptr;
    if (judge == nullptr || !judge->hasOrders()) {
        return;
    }
    for (const std::string& order : judge->takeOrders()) {
        if (day_) {
            day_->takeOrder(order);
        } else if (loose_) {
            loose_->take(order, judgeList_);
        }
    }
    // The race-day window sends the judge a new view through onChange. loose_ has no such hook, so
    // its view is sent here, once for the whole batch of orders.
    showLooseRace();
}

void TimerApp::openRaceDay() {
    day_ = std::make_unique<RaceDayWindow>(ui_, *log_, *mainWindow_, control::logBox,
                                           control::stopButton);
    const bool judge = settings_.web && settings_.web->judge;
    // The stamp is taken before the list is loaded. A save that falls between the two then shows
    // as a different stamp at a later look, and the list is read again.
    const FileStamp listStamp = fileStampOf(folder_ / StartList::fileName);
    // The plan is moved into the window, so plan_ is not to be relied on after this call. If the
    // window does not open, day_ goes back to null, which the rest of the class takes as having no
    // plan.
    if (!day_->open(std::move(plan_), StartList::load(folder_), shell_.windowColour, judge)) {
        day_.reset();
        return;
    }
    day_->followsFilesIn(folder_, planStamp_, listStamp);
    judgeNames_.reset();  // made from the window's list when a view first asks
    // The hooks on race_ and on the keys keep this plain reference, so the window must not be
    // replaced while they can still run.
    RaceDayWindow& day = *day_;
    day.onChange([this] {
        if (web::JudgeDesk* judge = live_ ? live_->judge() : nullptr) {
            judge->setView(day_->judgeView(dayJudgeNames()));
        }
    });
    day.onNewJudgeCode([this] {
        if (web::JudgeDesk* judge = live_ ? live_->judge() : nullptr) {
            // The old code stops working at once.
            judge->renew();
            showJudgeAccess(false);
        }
    });
    day.makesFinalsIn(
        folder_, [this] { return isoDateText(backend_.clock().localTime()); },
        [this] { return race_->anyLaneRunning(); });
    race_->afterStartLogged([&day] { day.raceStarted(); });
    race_->afterStopLogged([&day] { day.raceStopped(); });
    ui_.watchKeys([&day](platform::Window& window, const platform::Message& key) {
        day.keyTyped(window, key);
    });
}

// Compares the present state with published_, the facts last sent, and sends new ones only when
// something differs. Needs live_. With lookAtLog the text typed in the log box is compared as
// well.
void TimerApp::publishIfChanged(bool lookAtLog) {
    const RaceState& state = race_->state();
    bool changed =
        state.raceStart != published_.raceStart || state.lastStopped != published_.lastStopped;
    // A running lane's text changes every frame; the pages count it themselves.
    const auto shownText = [&](int lane) -> const std::string& {
        // Static because the lambda returns a reference. A running lane counts as an empty text,
        // so its ticking digits publish nothing; when it stops, its flag and its final text both
        // differ.
        static const std::string running;
        return state.laneRunning[static_cast<std::size_t>(lane)] == 1 ? running
                                                                      : race_->laneText(lane);
    };
    for (int lane = 0; lane < laneCount; ++lane) {
        const auto i = static_cast<std::size_t>(lane);
        changed = changed || state.laneRunning[i] != published_.running[i] ||
                  shownText(lane) != published_.laneTexts[i];
    }
    // The box is read whole only with the look at the operator's typing; the lines the
    // program adds reach the feed as they are added.
    if (lookAtLog) {
        logFeed_.reread(mainWindow_->text(control::logBox));
    }
    // The race the plan shows: made again by the window only when it changes.
    std::shared_ptr<const web::PlannedNow> planned = day_ ? day_->plannedNow() : nullptr;
    // This compares pointers, not contents: a change in the planned race is noticed because the
    // window then hands out a new object.
    changed = changed || planned != published_.planned;
    if (!changed && logFeed_.text().version == published_.logVersion) {
        return;
    }
    published_.planned = planned;
    published_.raceStart = state.raceStart;
    published_.lastStopped = state.lastStopped;
    for (int lane = 0; lane < laneCount; ++lane) {
        const auto i = static_cast<std::size_t>(lane);
        published_.running[i] = state.laneRunning[i];
        published_.laneTexts[i] = shownText(lane);
    }
    // Every field of published_ is stored before the facts go out, so the next turn compares with
    // what was really sent.
    published_.logVersion = logFeed_.text().version;
    // Raw facts only, in constant time: the server's threads make the pages.
    live_->update(web::TimerFacts{state, published_.laneTexts, logFeed_.text(), std::move(planned),
                                  clock_.timeOfDaySeconds(), backend_.clock().localTime(),
                                  std::chrono::steady_clock::now()});
}

bool TimerApp::turn() {
    const auto step = ui_.processOne();
    if (!step.handled) {
        // Nothing pending: wait for input, a timer, the next picture or the journal's check.
        ui_.waitForWork(std::min(turnWorkDueMs_, nextTypingJournalMs_));
    }
    // Done after a handled message as well as after a wait, so a steady flow of messages does not
    // hold up the running lanes.
    turnWorkDueMs_ = turnWork();
    // Between turns, as a key typed in the entry would be: no time waits on it.
    takeJudgeOrders();
    if (platform::takeEndRequest()) {
        endOnSignal();
    }
    if (const std::int64_t now = backend_.clock().monotonicMs(); now >= nextTypingJournalMs_) {
        // Comes first in the beat, ahead of the work on the plan and the pages, so what was typed
        // is passed to the journal before anything else.
        log_->journalTyping();
        if (day_) {
            day_->lookAgain();
            // The plan mended in a spreadsheet: a look at two files' stamps, read when changed.
            const std::size_t listReads = judgeListReads_;
            day_->lookAtFiles();
            // Compared with the count at which the judge's names were last made, not with the
            // count just before lookAtFiles. A list the window read again between two beats is
            // therefore noticed too.
            if (day_->listReads() != listReads) {
                if (web::JudgeDesk* judge = live_ ? live_->judge() : nullptr) {
                    judge->setView(day_->judgeView(dayJudgeNames()));
                }
            }
        }
        // Without a plan the phone sees the stops within a second, as the pages do.
        showLooseRace();
        // What the operator typed (a name after a stop) reaches the pages as it reaches the
        // journal.
        if (live_) {
            publishIfChanged(true);
        }
        // Counted from this beat and not from the deadline it met: a beat due at 5000 but run at
        // 5300 puts the next at 6300, with no burst to catch up.
        nextTypingJournalMs_ = now + typingJournalMs;
    }
    return step.openWindows != 0;
}

// Returns the moment, on the monotonic clock, when it wants to run again, or never when no lane
// needs a picture. turn uses the answer as a limit for its wait.
std::int64_t TimerApp::turnWork() {
    // Before the main window is built (the start splash) there is no race to time yet.
    if (!race_) {
        return platform::WindowSystem::never;
    }
    showProtection();
    race_->updateElapsed();
    if (live_) {
        publishIfChanged(false);
    }
    if (!race_->anyLaneRunning()) {
        // Puts the typing cue out on the first turn after the last lane stops, since no further
        // picture would do it.
        showTypingCue(false);
        return platform::WindowSystem::never;
    }
    // A picture more often than the screen shows them would never be seen.
    if (const std::int64_t now = backend_.clock().monotonicMs(); now >= nextLaneDrawMs_) {
        race_->drawRunningLanes();
        showTypingCue(true);
        nextLaneDrawMs_ = now + backend_.windows().refreshIntervalMs();
    }
    return nextLaneDrawMs_;
}

long double TimerApp::inputMoment() const {
    // Uses the time carried by the message and not the time of its handling, so a turn that comes
    // late does not lengthen a measured time.
    return clock_.timeOfDaySecondsAt(ui_.messageTime());
}

void TimerApp::shutDown() {
    ui_.killTimer(*mainWindow_, 1);
    // The server is ended here, while the display whose glyphs it was given still exists, and not
    // left to the order in which the members are destroyed.
    live_.reset();
}

void TimerApp::buildMainWindow() {
    // With a plan, the race-day window will stand beside the main window. Its stamp first: a
    // save while it is read is read again.
    planStamp_ = fileStampOf(folder_ / DayPlan::fileName);
    plan_ = DayPlan::load(folder_);
    platform::WindowTemplate layout = mainWindowLayout(shell_.windowColour, laneCount);
    if (!plan_.empty()) {
        // The counterpart of pairRight in the race-day layout: each window is told the other's
        // width so that the two can stand side by side. With an empty plan the main window keeps
        // the placement of its own layout.
        layout.placement = platform::WindowTemplate::Placement::pairLeft;
        layout.pairWidth = raceDayWindowWidth;
    }
    mainWindow_ = &ui_.create(layout);
    platform::Window& window = *mainWindow_;
    window.setFocus(control::stopButton);
    window.setChecked(control::beepToggle, shell_.beepEnabled != 0);
    window.setFont(control::logBox, platform::makeFont("Courier New", 14, "Bold"));
    window.setFont(control::archiveList, platform::makeFont("Courier New", 14, "Bold"));

    // The order follows the constructors: race_ takes the log and the display, and the spoken
    // start and the light barrier take race_.
    display_ = std::make_unique<LedDisplay>(window);
    // The journal is named after the working folder by stateNameFor, as the fallback lock in
    // holdFolder is. Without a state folder the path is empty.
    log_ = std::make_unique<RaceLog>(window, control::logBox, control::archiveList, archivePath_,
                                     stateFolder_.empty()
                                         ? std::filesystem::path()
                                         : stateFolder_ / (stateNameFor(folder_) + ".journal"));
    // After each save the results are added first and the day's rankings written next. Both are
    // given the same report, which collects what could not be done.
    log_->afterEachSave([this](std::string_view block, const std::vector<FinisherRow>& finishers,
                               SaveReport& report) {
        addSavedResults(archivePath_, finishers, startList_, report);
        writeDayRankings(archivePath_, block, startList_, isoDateText(backend_.clock().localTime()),
                         report);
    });
    race_ = std::make_unique<Race>(clock_, *log_, *display_, audio_);
    spokenStart_ = std::make_unique<SpokenStart>(*race_, audio_, clock_);
    lightBarrier_ = std::make_unique<LightBarrier>(window, control::lightLevelLabel, audio_, *race_,
                                                   shell_.lightThreshold, shell_.beepEnabled);
    installButtonHandlers();
}

void TimerApp::buildPanels() {
    display_->buildPanelBackground(control::titlePanel, control::titleSlot, 1);
    // The lane's number is also its slot in the display, while the title and the clock have slots
    // of their own.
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
