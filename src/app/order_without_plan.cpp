/*
 * Keeps the finishing order a judge types and writes it on the stop lines of the race under way.
 * Words pile up in typed_, and apply works the whole text out again against the log's current
 * lines. What was written, what still waits for a stop and the problems found are kept between
 * calls and belong to the race of startLine_; followRace drops them when the log's last start line
 * differs.
 */
#include "app/order_without_plan.h"

#include "log/race_results.h"
#include "platform/windows1252.h"

namespace zanto {

namespace {

// The log's lines from its last start line on, read from the end; empty without a start line.
std::vector<std::string> lastRaceLines(const RaceLog& log) {
    std::vector<std::string> lines =
        log.linesFromLast([](std::string_view line) { return readStartLine(line).has_value(); });
    // The lines can come back without a start line in front; clearing them lets callers take
    // front() as the start line whenever there is one.
    if (lines.empty() || !readStartLine(lines.front())) {
        lines.clear();
    }
    return lines;
}

}  // namespace

void OrderWithoutPlan::followRace() {
    const std::vector<std::string> lines = lastRaceLines(log_);
    const std::string start = lines.empty() ? std::string() : lines.front();
    if (start != startLine_) {
        startLine_ = start;
        typed_.clear();
        written_.clear();
        waiting_.clear();
        problems_.clear();
    }
}

void OrderWithoutPlan::take(std::string_view words, const StartList& list) {
    followRace();
    // Line breaks and tabs become spaces, and a space closes each call, so "12" followed by "7" is
    // kept as "12 7 " and not as 127.
    for (char c : words) {
        typed_ += (c == '\r' || c == '\n' || c == '\t') ? ' ' : c;
    }
    typed_ += ' ';
    apply(list);
}

// Called after each stop, so it does nothing unless a bib is waiting for one.
void OrderWithoutPlan::stopped(const StartList& list) {
    if (!waiting_.empty()) {
        apply(list);
    }
}

// The lines read here are also the ones handed to replaceLastLines, so nothing may change the log
// in between. The log is left alone when the outcome brings no change, but written_, waiting_ and
// problems_ are replaced either way.
void OrderWithoutPlan::apply(const StartList& list) {
    const std::vector<std::string> lines = raceLines(log_, startLine_);
    OrderOutcome outcome = applyFinishOrder(lines, OrderRace{nullptr, startLine_}, written_, typed_,
                                            OrderBy::bib, noPlan_, list);
    if (outcome.changed) {
        log_.replaceLastLines(lines, outcome.lines);
    }
    written_ = std::move(outcome.written);
    waiting_ = std::move(outcome.waiting);
    problems_ = std::move(outcome.problems);
}

std::shared_ptr<const web::JudgeView> OrderWithoutPlan::view(const StartList& list,
                                                             const NameStyle& names) const {
    auto view = std::make_shared<web::JudgeView>();
    const std::vector<std::string> lines = lastRaceLines(log_);
    const std::string start = lines.empty() ? std::string() : lines.front();
    if (const auto read = readStartLine(start)) {
        char time[16];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", read->hour, read->minute, read->second);
        view->title = std::string("Partenza ore ") + time;
    }
    for (const RaceStop& stop : stopsOfRace(lines, start)) {
        std::string_view note = stop.note;
        // The bib is the first word of the note: "12 ROSSI" gives "12", and a note without a space
        // is taken whole.
        const int bib = bibOf(note.substr(0, note.find(' ')));
        web::JudgeView::Runner runner{0, bib, {}, stop.number};
        if (const Entrant* entrant = bib > 0 ? list.find(bib) : nullptr) {
            runner.name = names.entrant(*entrant).utf8();
        }
        view->runners.push_back(std::move(runner));
    }
    // After a new start, and until the next take, the stored order still belongs to the previous
    // race; it is then left out, as this const method cannot clear it.
    if (start == startLine_) {
        view->order = platform::utf8From1252(typed_);
        for (const std::string& problem : problems_) {
            view->problems.push_back(names.text(problem).utf8());
        }
    }
    return view;
}

}  // namespace zanto
