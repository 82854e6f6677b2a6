/*
 * Keeps the operator's window in step with the race being timed and writes the typed finish order
 * into the log's stop lines. Each race number has its own entry with its start line, its typed
 * words and what was written for it, so moving between races loses nothing. Keys, buttons, the
 * judge's words and the timer's starts and stops all lead to apply(), which reads the race's
 * lines, works out the order, changes the log if needed and refreshes problems, rows and
 * listeners. open() must succeed first; until then the calls that act on the window return without
 * effect.
 */
#include "app/race_day_window.h"

#include <algorithm>
#include <cstdio>

#include "app/next_round.h"
#include "app/race_day_window_layout.h"
#include "app/timer_app.h"
#include "log/file_error_text.h"
#include "log/race_results.h"
#include "platform/dialog_keys.h"
#include "platform/font.h"
#include "platform/qr_code.h"
#include "platform/windows1252.h"

namespace zanto {

namespace msg = platform::msg;

namespace {

const char* const byBibCaption =
    "Ordine d'arrivo per pettorale (spazio o Invio fra l'uno e l'altro; Esc torna a S):";
const char* const byLaneCaption =
    "Ordine d'arrivo per corsia (spazio o Invio fra l'una e l'altra; Esc torna a S):";

std::string raceHeading(const PlannedRace& race) {
    std::string text = "Gara " + std::to_string(race.number) + " - " + roundName(race.round);
    if (!race.title.empty()) {
        // The plan's texts are UTF-8, as the start list's; the window's are 1252.
        text += ": " + platform::text1252FromUtf8(race.title);
    }
    return text;
}

// A text longer than its column ends in "\x85" (the ellipsis), so that a cut name is seen to
// be cut.
std::string padded(std::string text, std::size_t width) {
    // The cut text fills the column exactly: at width 5, a text of 6 characters keeps its first 4
    // and takes the one-byte ellipsis as its fifth.
    if (text.size() > width && width > 0) {
        text.resize(width - 1);
        text += '\x85';
    }
    text.append(width - text.size(), ' ');
    return text;
}

// Unlike padded, this never cuts: a number too long for its column is shown whole and pushes the
// rest of the row to the right.
std::string rightAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The last line of the log that holds text: the start line just logged.
std::string lastLineWithText(const RaceLog& log) {
    const std::vector<std::string> lines =
        log.linesFromLast([](std::string_view line) { return !withoutBlanks(line).empty(); });
    return lines.empty() ? std::string() : lines.front();
}

}  // namespace

// The window system, the log and the main window are held by reference and must outlive this
// object.
RaceDayWindow::RaceDayWindow(platform::WindowSystem& ui, RaceLog& log, platform::Window& mainWindow,
                             int logBox, int stopButton)
    : ui_(ui), log_(log), mainWindow_(mainWindow), logBox_(logBox), stopButton_(stopButton) {}

// window_ is set before the window is shown, because events may reach onEvent from then on. The
// first race comes last, since show() fills controls that must already exist.
bool RaceDayWindow::open(DayPlan plan, StartList list, platform::Rgb windowColour, bool judge) {
    if (plan.empty()) {
        return false;
    }
    plan_ = std::move(plan);
    list_ = std::move(list);
    window_ = &ui_.create(raceDayWindowLayout(windowColour, mainWindow_.layout().width, judge));
    window_->setFont(dayControl::runners, platform::makeFont("Courier New", 13, "Bold"));
    window_->setFont(dayControl::nextRunners, platform::makeFont("Courier New", 12, "Bold"));
    window_->setFont(dayControl::raceTitle, platform::makeFont("Arial", 15, "Bold"));
    window_->setFont(dayControl::runnersCaption, platform::makeFont("Courier New", 13, "Bold"));
    window_->setFont(dayControl::orderEntry, platform::makeFont("Courier New", 16, "Bold"));
    window_->setFocus(dayControl::orderEntry);
    window_->setText(dayControl::orderCaption, byBibCaption);
    ui_.show(*window_,
             [this](platform::Window& window, std::uint32_t message, std::uintptr_t wParam,
                    std::intptr_t lParam) { return onEvent(window, message, wParam, lParam); });
    show(plan_.first()->number);
    return true;
}

// window_ is not cleared here, which is why apply, lookAgain, finishTypedWord and takeOrder ask
// exists() as well as testing for null.
void RaceDayWindow::close() {
    if (window_ != nullptr) {
        ui_.destroy(*window_);
    }
}

int RaceDayWindow::onEvent(platform::Window& window, std::uint32_t message, std::uintptr_t wParam,
                           std::intptr_t) {
    // Windows keeps the low four bits of a system command for itself, so they are masked off
    // before the comparison. Returning 1 marks the message as handled; 0 leaves it to the default.
    if (message == msg::sysCommand && (wParam & 0xFFF0) == platform::scClose) {
        return 1;  // it lives as long as the main window
    }
    if (message == msg::paint) {
        // A repaint takes the panel's picture away.
        if (!judgePicture_.empty()) {
            window.present(dayControl::judgeCode, judgePicture_);
        }
        return 0;
    }
    if (message != msg::command) {
        return 0;
    }
    const int button = platform::lowWord(wParam);
    if (button == dayControl::previousButton || button == dayControl::nextButton ||
        button == dayControl::finalButton) {
        // The last word is finished while its race is still the one shown; after the switch it
        // would be read from another race's entry. The look at the files can replace plan_, so the
        // cases below search it afresh.
        finishTypedWord();
        // They act on the plan as the teacher last saved it.
        lookAtFiles();
    }
    switch (button) {
        case dayControl::previousButton:
            // The plan is walked with a pointer one race behind, so numbers may have gaps: in 1,
            // 2, 4 with 4 shown, it stops holding 2. On the first race it is still null and
            // nothing moves.
            for (const PlannedRace* race = nullptr; const PlannedRace& each : plan_.races()) {
                if (each.number == shown_) {
                    if (race != nullptr) {
                        show(race->number);
                    }
                    break;
                }
                race = &each;
            }
            return 1;
        case dayControl::nextButton:
            if (const PlannedRace* next = plan_.next(shown_)) {
                show(next->number);
            }
            return 1;
        case dayControl::finalButton:
            makeFinal();
            return 1;
        case dayControl::newJudgeCode:
            if (onNewJudgeCode_) {
                onNewJudgeCode_();
            }
            return 1;
        case dayControl::byLaneToggle:
            // The choice holds for the whole window, not for one race. The words already typed are
            // read again at once in their new meaning.
            by_ = window.checked(dayControl::byLaneToggle) ? OrderBy::lane : OrderBy::bib;
            window.setText(dayControl::orderCaption,
                           by_ == OrderBy::lane ? byLaneCaption : byBibCaption);
            apply();
            return 1;
        default:
            return 0;
    }
}

// The object is handed out as shared and const, so a change makes a new one and leaves readers the
// old one whole. Only the race number and the start are compared: whoever replaces plan_ must also
// reset plannedNow_, or the old title and runners would stay.
std::shared_ptr<const web::PlannedNow> RaceDayWindow::plannedNow() {
    const PlannedRace* race = plan_.race(shown_);
    if (race == nullptr) {
        return nullptr;
    }
    const bool started = !entries_[shown_].startLine.empty();
    if (!plannedNow_ || plannedNow_->number != shown_ || plannedNow_->started != started) {
        auto made = std::make_shared<web::PlannedNow>();
        made->number = race->number;
        made->title = platform::text1252FromUtf8(race->title);
        made->started = started;
        for (const PlannedRunner& runner : race->runners) {
            made->runners.push_back({runner.lane, runner.bib});
        }
        plannedNow_ = std::move(made);
    }
    return plannedNow_;
}

// What "crea finale" said is dropped only when the number changes, so makeFinal can set it and
// then show the same race again. shown_ is set before the controls are touched because apply() and
// the entry's text are looked up by it.
void RaceDayWindow::show(int number) {
    if (number != shown_) {
        finalSaid_.clear();
    }
    shown_ = number;
    const PlannedRace* race = plan_.race(number);
    if (race == nullptr || window_ == nullptr) {
        return;
    }
    showHeadings(*race);
    // Set only when it changes: the entry keeps its caret where the operator types.
    if (window_->text(dayControl::orderEntry) != entries_[number].typed) {
        window_->setText(dayControl::orderEntry, entries_[number].typed);
    }
    // The waiting bibs belonged to the race shown before; apply() fills the list again from this
    // race's entry.
    waiting_.clear();
    apply();
}

void RaceDayWindow::showHeadings(const PlannedRace& race) {
    window_->setText(dayControl::raceTitle, raceHeading(race));
    auto next = std::make_shared<platform::ItemList>(dayListWidth);
    if (const PlannedRace* after = plan_.next(race.number)) {
        window_->setText(dayControl::nextTitle, "Dopo: " + raceHeading(*after));
        for (const PlannedRunner& runner : after->runners) {
            next->push(runnerRow(runner, 0));
        }
    } else {
        window_->setText(dayControl::nextTitle, "Ultima gara del programma.");
    }
    window_->setItems(dayControl::nextRunners, std::move(next));
}

// The columns take 4, 6, 2, 20, 1 and 5 characters, 38 in all, and an arrival adds 4 more: a third
// place ends the row in "  3" and the ordinal sign. A bib missing from the list leaves blank
// columns of the same width, so the arrivals stay aligned. An arrival of 0 means none yet.
std::string RaceDayWindow::runnerRow(const PlannedRunner& runner, int arrival) const {
    std::string row = rightAligned(runner.lane > 0 ? std::to_string(runner.lane) : "-", 4) +
                      rightAligned(std::to_string(runner.bib), 6) + "  ";
    std::string name;
    std::string className;
    if (const Entrant* entrant = list_.find(runner.bib)) {
        // The list's names are UTF-8; the window's texts are 1252.
        name = platform::text1252FromUtf8(entrant->surname + " " + entrant->name);
        className = platform::text1252FromUtf8(entrant->className);
    }
    row += padded(name, 20) + " " + padded(className, 5);
    if (arrival > 0) {
        row += rightAligned(std::to_string(arrival), 3) + "\xBA";
    }
    return row;
}

void RaceDayWindow::showRunners() {
    if (plan_.race(shown_) != nullptr && window_ != nullptr) {
        showRunners(raceLines(log_, entries_[shown_].startLine));
    }
}

// The arrivals found here are kept in arrivals_, which judgeView reads later, so they are cleared
// even when the race has not started; otherwise the last race's places would show on this one.
void RaceDayWindow::showRunners(const std::vector<std::string>& lines) {
    const PlannedRace* race = plan_.race(shown_);
    if (race == nullptr || window_ == nullptr) {
        return;
    }
    // Where each runner arrived, from the stop lines: the entry's and those typed by hand.
    std::map<int, int>& arrival = arrivals_;
    arrival.clear();
    const RaceEntry& entry = entries_[shown_];
    if (!entry.startLine.empty()) {
        for (const RaceStop& stop : stopsOfRace(lines, entry.startLine)) {
            // Only the note's first word is tried as a bib, so "127 ROSSI" gives 127; a note
            // without blanks is taken whole.
            std::string_view note = stop.note;
            note = note.substr(0, note.find(' '));
            if (const int bib = bibOf(note); bib > 0) {
                // emplace leaves an existing key alone: a bib written at stops 2 and 5 is shown as
                // arrived at 2.
                arrival.emplace(bib, stop.number);
            }
        }
    }
    auto rows = std::make_shared<platform::ItemList>(dayListWidth);
    for (const PlannedRunner& runner : race->runners) {
        const auto found = arrival.find(runner.bib);
        rows->push(runnerRow(runner, found == arrival.end() ? 0 : found->second));
    }
    window_->setItems(dayControl::runners, std::move(rows));
}

// Only problems_ is replaced. The plan's problems come first and the final's messages last, each
// kept in its own list, so a new order does not wipe them. The pointers gathered below stay valid
// because none of the three lists changes before the text is built.
void RaceDayWindow::showProblems(std::vector<std::string> problems) {
    problems_ = std::move(problems);
    std::vector<const std::string*> lines;
    for (const auto* said : {&planSaid_, &problems_, &finalSaid_}) {
        for (const std::string& problem : *said) {
            lines.push_back(&problem);
        }
    }
    // The area holds four of them, each of up to two lines; beyond that, what is not shown is
    // said to be there rather than cut off at the area's edge.
    constexpr std::size_t room = 4;
    // Four messages are all shown; with five, three are shown and the last row says that 2 more
    // follow. The number left over is thus at least 2, and the plural wording fits.
    const std::size_t shown = lines.size() > room ? room - 1 : lines.size();
    std::string text;
    for (std::size_t i = 0; i < shown; ++i) {
        text += (text.empty() ? "" : "\r\n") + *lines[i];
    }
    if (shown < lines.size()) {
        text +=
            "\r\n\x85 e altri " + std::to_string(lines.size() - shown) + " avvisi, dopo questi.";
    }
    // The control is written only when its text differs, since apply() runs at each typed change
    // and mostly brings the same problems.
    if (text != shownProblems_ && window_ != nullptr) {
        shownProblems_ = text;
        window_->setText(dayControl::problems, text);
    }
}

// The reference to the entry stays good throughout, as a std::map does not move its elements. What
// was written goes into applyFinishOrder and its new state comes back, so each pass starts from
// what the last one left in the stop lines.
void RaceDayWindow::apply() {
    if (window_ == nullptr || !window_->exists()) {
        return;
    }
    RaceEntry& entry = entries_[shown_];
    // The race's lines alone, from the end of the log: the cost follows the race, not the day.
    const std::vector<std::string> lines = raceLines(log_, entry.startLine);
    OrderRace target{plan_.race(shown_), entry.startLine};
    OrderOutcome outcome =
        applyFinishOrder(lines, target, entry.written, entry.typed, by_, plan_, list_);
    // The lines read above are passed along with their replacement, so nothing may add to the log
    // between that read and this call.
    if (outcome.changed) {
        log_.replaceLastLines(lines, outcome.lines);
    }
    entry.written = std::move(outcome.written);
    waiting_ = std::move(outcome.waiting);
    showProblems(std::move(outcome.problems));
    showRunners(outcome.lines);
    // Listeners are called last, when the waiting bibs, problems and arrivals all belong to the
    // new order; plannedNow() and judgeView() called from here see one consistent state.
    if (onChange_) {
        onChange_();
    }
}

// Without the judge's panel in the layout there is nothing to fill, so a window opened without a
// judge returns here.
void RaceDayWindow::showJudgeAccess(const std::string& link, const std::string& pin) {
    if (window_ == nullptr || window_->layout().find(dayControl::judgeCode) == nullptr) {
        return;
    }
    window_->setText(dayControl::judgePin, "Giudice: PIN " + pin);
    const auto code = platform::QrCode::encode(link);
    if (!code) {
        return;
    }
    // As large as the panel takes it, whole modules only.
    const platform::DialogSize panel = window_->controlSize(dayControl::judgeCode);
    const int side =
        std::min(platform::dialogToPixelsX(panel.width), platform::dialogToPixelsY(panel.height));
    // The division counts 8 modules beyond the code's own: a side of 300 pixels and a code of 29
    // modules give 300 / 37, so 8 pixels a module. A panel too small still gets 1, never 0.
    const int scale = std::max(1, side / (code->size() + 8));
    // The picture is kept because the paint event has to present it again.
    judgePicture_ = code->picture(scale);
    window_->present(dayControl::judgeCode, judgePicture_);
}

// A view without a race keeps its plan flag unset. The entry is looked up with find because this
// method is const and must not create one, and an arrival of 0 stands for a runner not yet in.
std::shared_ptr<const web::JudgeView> RaceDayWindow::judgeView(const NameStyle& names) const {
    auto view = std::make_shared<web::JudgeView>();
    const PlannedRace* race = plan_.race(shown_);
    if (race == nullptr) {
        return view;
    }
    view->plan = true;
    view->race = race->number;
    view->title = names.listText(race->title).utf8();
    view->byLane = by_ == OrderBy::lane;
    for (const PlannedRunner& runner : race->runners) {
        web::JudgeView::Runner shown{runner.lane, runner.bib, {}, 0};
        if (const Entrant* entrant = list_.find(runner.bib)) {
            shown.name = names.entrant(*entrant).utf8();
        }
        if (const auto found = arrivals_.find(runner.bib); found != arrivals_.end()) {
            shown.arrival = found->second;
        }
        view->runners.push_back(std::move(shown));
    }
    if (const auto entry = entries_.find(shown_); entry != entries_.end()) {
        view->order = platform::utf8From1252(entry->second.typed);
    }
    // Only the order's problems go to the judge; those of the plan file and of "crea finale" stay
    // in the operator's window.
    for (const std::string& problem : problems_) {
        view->problems.push_back(names.text(problem).utf8());
    }
    return view;
}

// The start line has to be read before anything else is logged, since the race's title, added
// further down, would then be the last line with text. The plan moves on only if the race shown
// had a stop: a start of race 3 repeated with no finisher stays on race 3 and keeps the order
// already typed for it.
void RaceDayWindow::raceStarted() {
    if (window_ == nullptr) {
        return;
    }
    const std::string startLine = platform::toUpper1252(lastLineWithText(log_));
    RaceEntry& current = entries_[shown_];
    // The text about the old race's stops is held back until the end, because both show() and
    // apply() replace the problems.
    std::string missing;
    if (!current.startLine.empty()) {
        // The start line just logged is the last one: the race before ends at it.
        const std::vector<std::string> lines = raceLines(log_, current.startLine);
        // The last two lines are left out so that the new start is not read as part of the old
        // race. The min keeps the end from passing the beginning when there are fewer than two.
        std::vector<std::string> before(lines.begin(),
                                        lines.end() - std::min<std::ptrdiff_t>(2, lines.size()));
        const std::vector<RaceStop> stops = stopsOfRace(before, current.startLine);
        if (!stops.empty()) {
            missing = stopsWithoutRunnerText(stops, "Gara " + std::to_string(shown_));
            if (const PlannedRace* next = plan_.next(shown_)) {
                show(next->number);
            }
        }
    }
    RaceEntry& entry = entries_[shown_];
    entry.startLine = startLine;
    // These records speak of stop lines under the earlier start; kept, they would be matched
    // against the new race's stops. The typed words stay, so an order may be entered before the
    // start.
    entry.written.clear();
    finalSaid_.clear();
    if (const PlannedRace* race = plan_.race(shown_); race && !race->title.empty()) {
        log_.appendLogLine(platform::text1252FromUtf8(race->title));
    }
    apply();
    if (!missing.empty()) {
        // The list is built as a copy with the old race's message first, since showProblems
        // overwrites problems_ itself.
        std::vector<std::string> problems{missing};
        problems.insert(problems.end(), problems_.begin(), problems_.end());
        showProblems(std::move(problems));
    }
}

// With no bib waiting, the new stop cannot change the typed order, so only the rows are drawn
// again. This also catches a runner noted by hand on a stop line.
void RaceDayWindow::raceStopped() {
    if (!waiting_.empty()) {
        apply();
    } else if (window_ != nullptr && !entries_[shown_].startLine.empty()) {
        showRunners();
    }
}

void RaceDayWindow::keyTyped(platform::Window& window, const platform::Message& key) {
    if (window_ == nullptr || &window != window_) {
        return;
    }
    // The word is finished before the focus moves to the stop button, so the last bib counts even
    // if no blank was typed after it.
    if (key.wParam == platform::vk::escape) {
        finishTypedWord();
        mainWindow_.setFocus(stopButton_);
        mainWindow_.activate();
        return;
    }
    // Alt with a letter of the main window's buttons gives its command from here, as from the
    // log box, timed at this key: Alt+S stops the next finisher while the order is typed.
    const auto params = platform::KeyParams::unpack(key.lParam);
    // Repeats are ignored, or a held Alt+S would stop one finisher after another. The cast keeps a
    // letter above 0x7F from turning negative and failing to match the key's value.
    if (params.alt && !params.repeat) {
        for (const platform::ControlTemplate& control : mainWindow_.layout().controls) {
            if (control.kind == platform::ControlClass::Button &&
                static_cast<unsigned char>(platform::mnemonicOf(control.caption)) == key.wParam) {
                // A word may be typed on after the command: Alt+S while a bib is typed.
                ui_.clickButton(mainWindow_, control.id);
                return;
            }
        }
    }
    lookAgain();
}

// A closing blank is added in the control itself, so the text shown and the text applied stay the
// same: "12 7" becomes "12 7 " and the 7 is taken. A text with no blank at all gives npos from the
// search, which also differs from the last position, so a single word is closed too.
void RaceDayWindow::finishTypedWord() {
    if (window_ == nullptr || !window_->exists()) {
        return;
    }
    const std::string typed = window_->text(dayControl::orderEntry);
    if (!typed.empty() && typed.find_last_of(" \t\r\n") != typed.size() - 1) {
        window_->appendText(dayControl::orderEntry, " ");
    }
    lookAgain();
}

// Comparing with the stored text makes this cheap to call at every key and every second: the log
// is read only when the entry really changed.
void RaceDayWindow::lookAgain() {
    if (window_ == nullptr || !window_->exists()) {
        return;
    }
    std::string typed = window_->text(dayControl::orderEntry);
    RaceEntry& entry = entries_[shown_];
    if (typed != entry.typed) {
        entry.typed = std::move(typed);
        apply();
    }
}

// The entry is read first, so words the operator has just typed are applied and come before the
// judge's. With no window open, the reason is given back as the only problem.
std::vector<std::string> RaceDayWindow::takeOrder(std::string_view words) {
    if (window_ == nullptr || !window_->exists()) {
        return {"Il cronometro non ha un programma aperto."};
    }
    lookAgain();
    RaceEntry& entry = entries_[shown_];
    std::string added(words);
    for (char& c : added) {
        if (c == '\r' || c == '\n' || c == '\t') {
            c = ' ';
        }
    }
    // Without this blank, "12" in the entry and "4" from the judge would join into 124. The one
    // added at the end closes the judge's last word: "12" and "4 7" make "12 4 7 ".
    if (!entry.typed.empty() && entry.typed.back() != ' ' && entry.typed.back() != '\n') {
        added.insert(added.begin(), ' ');
    }
    added += ' ';
    window_->appendText(dayControl::orderEntry, added);
    // The text is read back from the control rather than joined here, so that it equals what
    // lookAgain will compare with and the order is not applied a second time.
    entry.typed = window_->text(dayControl::orderEntry);
    apply();
    return problems_;
}

// The pointer given back points into the plan passed in, not into plan_, and holds only while that
// plan is unchanged. If race 5 is shown but not run and race 4 was the last heat run, race 4 is
// chosen. Finals are passed over, as are numbers the plan does not know; the result is null only
// when the race shown is not in the plan either.
const PlannedRace* RaceDayWindow::roundToFinish(
    const DayPlan& plan, const RaceDay& day,
    const std::map<int, std::vector<PlannedFinish>>& results) const {
    const PlannedRace* shown = plan.race(shown_);
    if (shown != nullptr && shown->round != Round::final && results.contains(shown_)) {
        return shown;
    }
    const std::vector<int> ran = plannedRaceOf(plan, day, list_);
    for (auto it = ran.rbegin(); it != ran.rend(); ++it) {
        if (const PlannedRace* race = plan.race(*it); race && race->round != Round::final) {
            return race;
        }
    }
    return shown;
}

// The stops are counted in the main window's log box, against the number of planned runners: 2
// stops for 4 runners give the text, 4 stops give none even if empty lanes still run.
// lanesRunning_ is called without a test, so makesFinalsIn must have set it, as makeFinal makes
// sure.
std::string RaceDayWindow::raceUnderWay() const {
    const PlannedRace* race = plan_.race(shown_);
    const auto entry = entries_.find(shown_);
    if (race == nullptr || entry == entries_.end() || entry->second.startLine.empty() ||
        !lanesRunning_()) {
        return {};
    }
    // The lanes with no runner run on after the last planned runner's stop.
    const std::size_t stops =
        stopsOfRace(logLines(mainWindow_.text(logBox_)), entry->second.startLine).size();
    if (stops >= race->runners.size()) {
        return {};
    }
    return "la gara " + std::to_string(shown_) + " \xE8 in corso (" + std::to_string(stops) +
           " stop per " + std::to_string(race->runners.size()) + " corridori)";
}

// Works on its own copy of the plan and takes it over only once something was written, so a
// refusal leaves the window's plan as it was. Each outcome adds a sentence to one list, shown at
// the end.
void RaceDayWindow::makeFinal() {
    if (window_ == nullptr || folder_.empty() || !today_ || !lanesRunning_) {
        return;
    }
    if (const std::string running = raceUnderWay(); !running.empty()) {
        finalSaid_ = {"Crea finale: " + running + ": la finale si fa a gara finita."};
        showProblems(problems_);
        return;
    }
    // What was typed in the entry is in the stop lines before they are read.
    lookAgain();
    const auto text1252 = [](const std::string& utf8) { return platform::text1252FromUtf8(utf8); };
    std::vector<std::string> said;
    // The file is the plan: the teacher may have mended it, or drawn a final from the console.
    DayPlan plan = DayPlan::load(folder_);
    RaceDay day;
    FileResult read{true};
    // When the file gives no races, the plan in the window is used, so a final can still be drawn
    // from it.
    if (plan.empty()) {
        plan = plan_;
    }
    if (plan.problemCount() > 0) {
        // Written again, the plan would lose the rows it could not read.
        const bool one = plan.problemCount() == 1;
        said.push_back("Crea finale: " + std::to_string(plan.problemCount()) +
                       (one ? " riga di " : " righe di ") + DayPlan::fileName +
                       (one ? " non letta (zanto --programma la elenca): correggerla"
                            : " non lette (zanto --programma le elenca): correggerle") +
                       ", poi di nuovo.");
    } else if (read = readDayRaces(folder_, today_(), mainWindow_.text(logBox_), day); !read.ok) {
        said.push_back(std::string("Crea finale: l'archivio ") + TimerApp::archiveFileName +
                       " non si pu\xF2 leggere: " + fileErrorText(read.error) + ".");
    } else {
        const auto results = plannedResults(plan, day, list_);
        const PlannedRace* from = roundToFinish(plan, day, results);
        // The category is copied into a string here because from points into the plan, which
        // addNextRound receives and may extend. A race without a category stands for everyone and
        // is asked for as "TUTTI".
        const std::string category =
            from == nullptr ? "" : (from->category.empty() ? "TUTTI" : from->category);
        const NextRound round =
            addNextRound(folder_, plan, list_, category, FinalOptions{}, results, day.date);
        if (!round.draw.failure.empty()) {
            said.push_back("Finale " + text1252(category) +
                           " non fatta: " + text1252(round.draw.failure) + ".");
        }
        for (const PlannedRace& race : round.draw.races) {
            said.push_back("In programma: " + raceHeading(race) + " (" +
                           std::to_string(race.runners.size()) + " corridori).");
        }
        for (const std::string& note : round.draw.notes) {
            said.push_back("Attenzione: " + text1252(note) + ".");
        }
        // Failure and files written are tested apart: one file can fail after others were written,
        // and the plan is then still taken over.
        if (!round.files.failure.ok) {
            said.push_back(platform::pathText(round.files.failedPath.filename()) +
                           " non si pu\xF2 scrivere: " + fileErrorText(round.files.failure.error) +
                           ".");
        }
        // Only a plan in programma.csv ranks the day by its final at the save.
        if (!round.files.written.empty()) {
            plan_ = std::move(plan);
            // The race number and its start have not changed, so plannedNow() would go on giving
            // the object made from the old plan.
            plannedNow_.reset();
            // Written here: nothing to read again.
            planRead_ = planSeen_ = fileStampOf(folder_ / DayPlan::fileName);
            planSaid_.clear();
        }
    }
    // The messages are stored before show(), which keeps them because the number is the same and
    // prints them through apply(). It also refreshes the next race's panel, where the new final
    // may now appear.
    finalSaid_ = std::move(said);
    show(shown_);
}

}  // namespace zanto
