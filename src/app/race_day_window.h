#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/file_stamp.h"
#include "app/finish_order.h"
#include "log/race_log.h"
#include "plan/day_plan.h"
#include "plan/plan_results.h"
#include "platform/window_system.h"
#include "results/name_style.h"
#include "results/start_list.h"
#include "web/judge_desk.h"
#include "web/live_facts.h"

namespace zanto {

// The race-day window and the day it follows: which race of the plan is the current one, the
// title written at its start, and the finish order typed for it, written into its stop lines.
// Everything runs on the timer's thread between its turns; no race operation waits on it.
class RaceDayWindow {
  public:
    RaceDayWindow(platform::WindowSystem& ui, RaceLog& log, platform::Window& mainWindow,
                  int logBox, int stopButton);

    // With a plan of at least one race, builds the window and shows it (before the main
    // window, which then takes the keyboard). False when the plan is empty.
    // With `judge`, the window shows the judge's link as a QR code with its PIN, and a button
    // that makes a new one.
    bool open(DayPlan plan, StartList list, platform::Rgb windowColour, bool judge = false);
    // Called after each change of what the window shows (an order taken, another race).
    void onChange(std::function<void()> call) { onChange_ = std::move(call); }
    // Called when the operator asks for a new judge's code.
    void onNewJudgeCode(std::function<void()> call) { onNewJudgeCode_ = std::move(call); }
    // Where "crea finale" works: the working folder (programma.csv, zanto.dat, the start
    // sheets), today's date ("2003-03-14"), and whether lanes run (a race under way, its
    // planned runners not all stopped, is not done). Without it the button does nothing.
    void makesFinalsIn(std::filesystem::path folder, std::function<std::string()> today,
                       std::function<bool()> lanesRunning) {
        folder_ = std::move(folder);
        today_ = std::move(today);
        lanesRunning_ = std::move(lanesRunning);
    }
    // The teacher's files the window follows while the program runs: programma.csv and
    // iscritti.csv of `folder`, as they were just before the plan and the list given to open()
    // were read.
    void followsFilesIn(std::filesystem::path folder, FileStamp planRead, FileStamp listRead);
    // Once a second, between the timer's turns, and before a button of the window acts: a look
    // at the files' stamps, and a file read again only when its stamp changed. A plan that
    // reads whole takes the place of the one shown, which keeps its race by number (or moves to
    // the next when that race is gone) and checks the typed order again; one with rows it
    // cannot read, without races, or gone, leaves the last good plan in place and says so in
    // the problems, never in a box.
    void lookAtFiles();

    // "crea finale": the final (or the semifinals) of the category of the race shown (or of the
    // last heat run), drawn as zanto --finale draws it with its defaults from the day's races,
    // those of zanto.dat and those of the log under way, added to programma.csv and the start
    // sheets; the window then has it in its races. What stops it and what the teacher must
    // know (a tie at the last place) are said in the problems, never in a box.
    void makeFinal();
    // The judge's link (as a QR code) and PIN; nothing is shown of the link as text.
    void showJudgeAccess(const std::string& link, const std::string& pin);
    // What the judge's phone shows: the race, its runners and the order as the entry holds it.
    // What the judge's phone shows, its names and texts as `names` lets them out.
    std::shared_ptr<const web::JudgeView> judgeView(const NameStyle& names) const;
    bool isOpen() const { return window_ != nullptr && window_->isOpen(); }
    void close();

    // After a start line was logged: the plan moves on when the race shown had finishers,
    // then the race's title is logged as its title line.
    void raceStarted();
    // After a stop line was logged: bibs waiting for a stop take it.
    void raceStopped();
    // A key went down in a window: the entry is read again when it was the entry's.
    void keyTyped(platform::Window& window, const platform::Message& key);
    // Once a second: what reached the entry by other ways than a key (a paste by mouse).
    void lookAgain();
    // The operator leaves the entry (Esc, another race, "crea finale"): the word typed last,
    // which waits for a blank while it may still be being typed, counts as finished.
    void finishTypedWord();

    // An order as the judge's phone sends it: the words are added to the shown race's order
    // as if typed in the entry. Gives the problems of the order as it stands, empty when none.
    std::vector<std::string> takeOrder(std::string_view words);

    // The race shown, for the live pages: the same object until the race or its start
    // changes.
    std::shared_ptr<const web::PlannedNow> plannedNow();

    // What the window shows.
    const PlannedRace* shownRace() const { return plan_.race(shown_); }
    const DayPlan& plan() const { return plan_; }
    const StartList& startList() const { return list_; }
    // Counts the times iscritti.csv was read again: names made from the list (the reserved
    // style of the judge's phone) are made again when it moves.
    std::size_t listReads() const { return listReads_; }
    OrderBy orderBy() const { return by_; }
    // The last problems said in the window, Italian, Windows-1252.
    const std::vector<std::string>& problems() const { return problems_; }
    // What the last "crea finale" said, shown after them until the next race starts or
    // another is shown.
    const std::vector<std::string>& finalSaid() const { return finalSaid_; }
    platform::Window* window() { return window_; }

  private:
    struct RaceEntry {
        std::string startLine;  // as the log box holds it; empty before the race's V
        std::map<int, WrittenStop> written;
        std::string typed;
    };

    int onEvent(platform::Window& window, std::uint32_t message, std::uintptr_t wParam,
                std::intptr_t lParam);
    void show(int number);
    // The race's heading and the next race, leaving the entry as it is.
    void showHeadings(const PlannedRace& race);
    void apply();
    void showRunners();
    // From the race's lines as raceLines gives them.
    void showRunners(const std::vector<std::string>& lines);
    void showProblems(std::vector<std::string> problems);
    std::string runnerRow(const PlannedRunner& runner, int arrival) const;
    // The group the final is asked for: the race shown's when it is a heat or semifinal that
    // was run, else that of the last heat or semifinal run, else the race shown's.
    // "la gara 3 è in corso (2 stop per 4 corridori)" while the race shown has lanes running and
    // fewer stops than runners; else empty.
    std::string raceUnderWay() const;
    // The plan read again from programma.csv, taken or refused. False when the file could not
    // be opened, to be tried again.
    bool takePlanFile();
    // The new plan in place of the old: the race shown kept by number, the order checked again.
    void takePlan(DayPlan plan);
    const PlannedRace* roundToFinish(
        const DayPlan& plan, const RaceDay& day,
        const std::map<int, std::vector<PlannedFinish>>& results) const;

    platform::WindowSystem& ui_;
    RaceLog& log_;
    platform::Window& mainWindow_;
    int logBox_;
    int stopButton_;
    platform::Window* window_ = nullptr;
    DayPlan plan_;
    StartList list_;
    int shown_ = 0;
    OrderBy by_ = OrderBy::bib;
    std::map<int, RaceEntry> entries_;
    std::vector<int> waiting_;
    std::vector<std::string> problems_;
    std::string shownProblems_;
    std::shared_ptr<const web::PlannedNow> plannedNow_;
    std::function<void()> onChange_;
    std::function<void()> onNewJudgeCode_;
    // Where each runner of the race shown arrived, from its stop lines: bib to stop.
    std::map<int, int> arrivals_;
    platform::Picture judgePicture_;
    std::filesystem::path folder_;
    std::function<std::string()> today_;
    std::function<bool()> lanesRunning_;
    std::vector<std::string> finalSaid_;
    std::filesystem::path filesFolder_;
    // The stamps of the files as last read, and as last looked at: a file is read once its
    // stamp has held for a look, so that a save still being written is not read half-way.
    FileStamp planRead_;
    FileStamp listRead_;
    FileStamp planSeen_;
    FileStamp listSeen_;
    // What is wrong with programma.csv as last read, shown before the order's problems until
    // a plan that reads whole is saved.
    std::vector<std::string> planSaid_;
    std::size_t listReads_ = 0;
};

}  // namespace zanto
