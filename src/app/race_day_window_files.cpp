// The race-day window following programma.csv and iscritti.csv as the teacher mends them in a
// spreadsheet while the program runs.
#include <string>
#include <utility>
#include <vector>

#include "app/race_day_window.h"
#include "platform/windows1252.h"

namespace zanto {

namespace {

const char* const lastPlanKept = ": resta il programma letto prima.";

// The plan's first problem as the window says it (1252).
std::string firstProblemText(const DayPlan& plan) {
    const PlanProblem& first = plan.problems().front();
    return (first.line > 0 ? "riga " + std::to_string(first.line) + ": " : std::string()) +
           platform::text1252FromUtf8(first.text);
}

std::string rowsNotReadText(const DayPlan& plan) {
    if (plan.problems().front().line == 0 && plan.empty()) {
        return firstProblemText(plan);  // the file as a whole
    }
    const std::size_t count = plan.problemCount();
    return std::to_string(count) + (count == 1 ? " riga non si legge" : " righe non si leggono") +
           " (" + firstProblemText(plan) + ")";
}

std::string whereListed(const DayPlan& plan) {
    return plan.problemCount() == 1 ? "zanto --programma la elenca."
                                    : "zanto --programma le elenca.";
}

}  // namespace

void RaceDayWindow::followsFilesIn(std::filesystem::path folder, FileStamp planRead,
                                   FileStamp listRead) {
    filesFolder_ = std::move(folder);
    planRead_ = planSeen_ = planRead;
    listRead_ = listSeen_ = listRead;
    if (plan_.problemCount() > 0) {
        // The rows the plan left out at the start are told as those of a later save.
        planSaid_ = {std::string(DayPlan::fileName) + ": " + rowsNotReadText(plan_) +
                     ", le altre sono lette; " + whereListed(plan_)};
        showProblems(problems_);
    }
}

void RaceDayWindow::lookAtFiles() {
    if (window_ == nullptr || !window_->exists() || filesFolder_.empty()) {
        return;
    }
    // Read once a look finds the stamp as the look before found it, and not as it was read
    // (or written too recently for its stamp to tell).
    const auto settled = [](const FileStamp& now, FileStamp& seen, const FileStamp& read) {
        const bool held = now == seen;
        seen = now;
        return held && (now != read || (now.exists && now.recent));
    };
    bool listChanged = false;
    if (const FileStamp list = fileStampOf(filesFolder_ / StartList::fileName);
        settled(list, listSeen_, listRead_)) {
        listRead_ = list;
        // Without a file the names stay those last read.
        if (list.exists) {
            list_ = StartList::load(filesFolder_);
            ++listReads_;
            listChanged = true;
        }
    }
    if (const FileStamp plan = fileStampOf(filesFolder_ / DayPlan::fileName);
        settled(plan, planSeen_, planRead_)) {
        planRead_ = plan;
        if (!takePlanFile()) {
            planRead_ = {};  // looked at again at the next look
        }
    } else if (listChanged) {
        if (const PlannedRace* race = plan_.race(shown_)) {
            showHeadings(*race);
        }
        apply();
    }
}

bool RaceDayWindow::takePlanFile() {
    DayPlan plan = DayPlan::load(filesFolder_);
    const std::string file = DayPlan::fileName;
    // A file that cannot be opened now (a spreadsheet holding it) is tried again.
    const bool openedOrGone = !plan.found() || !plan.empty() || plan.problemCount() == 0 ||
                              plan.problems().front().line != 0;
    if (!plan.found()) {
        planSaid_ = {file + " non c'\xE8 pi\xF9" + lastPlanKept};
    } else if (plan.races() == plan_.races() && plan.problemCount() == plan_.problemCount()) {
        // The plan in use (read again for a stamp too coarse to tell, or saved back as it
        // was): only a word on a save refused before goes; what it leaves out is said already.
        if (plan.problemCount() > 0) {
            return true;
        }
        planSaid_.clear();
    } else if (plan.problemCount() > 0) {
        planSaid_ = {file + " cambiato, ma " + rowsNotReadText(plan) + lastPlanKept +
                     (openedOrGone ? " " + whereListed(plan) : std::string())};
    } else if (plan.empty()) {
        planSaid_ = {file + " cambiato, ma senza gare" + lastPlanKept};
    } else {
        planSaid_.clear();
        takePlan(std::move(plan));
        return true;
    }
    showProblems(problems_);
    return openedOrGone;
}

void RaceDayWindow::takePlan(DayPlan plan) {
    const int was = shown_;
    plan_ = std::move(plan);
    // The projector and the judge's phone are given the race's new runners.
    plannedNow_.reset();
    if (plan_.race(was) == nullptr) {
        const PlannedRace* next = plan_.next(was);
        const PlannedRace& now = next != nullptr ? *next : plan_.races().back();
        show(now.number);
        finalSaid_ = {"La gara " + std::to_string(was) +
                      " non \xE8 pi\xF9 nel programma: ora la gara " + std::to_string(now.number) +
                      "."};
        showProblems(problems_);
        return;
    }
    showHeadings(*plan_.race(was));
    // The order typed is checked against the new plan. A bib it had written on a stop line but
    // the new plan takes out of this race stays there: the runner ran, and the log is the one
    // record; the window says so, and the order mended in the entry decides.
    RaceEntry& entry = entries_[shown_];
    const std::vector<std::string> lines = raceLines(log_, entry.startLine);
    const OrderOutcome outcome =
        applyFinishOrder(lines, OrderRace{plan_.race(shown_), entry.startLine}, entry.written,
                         entry.typed, by_, plan_, list_);
    std::vector<std::string> kept;
    for (const auto& [stop, written] : entry.written) {
        const auto still = outcome.written.find(stop);
        if (still == outcome.written.end() || still->second.bib != written.bib) {
            kept.push_back("Lo stop " + std::to_string(stop) + " resta al pettorale " +
                           std::to_string(written.bib) +
                           " scritto prima del cambio del programma: correggere l'ordine.");
        }
    }
    if (kept.empty()) {
        apply();
        return;
    }
    std::vector<std::string> problems = outcome.problems;
    problems.insert(problems.end(), kept.begin(), kept.end());
    showProblems(std::move(problems));
    showRunners(lines);
    if (onChange_) {
        onChange_();
    }
}

}  // namespace zanto
