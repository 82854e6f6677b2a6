/*
 * Turns a typed finish order into bibs at the ends of a race's stop lines. The typed text is cut
 * into finished words, each word is checked against plan and start list, and the accepted bibs are
 * dealt in order to the stops that are free. Each call works out the whole order anew: the record
 * of lines written by the previous call lets it take its own bibs back, so the caller must pass
 * `written` from one outcome into the next call. Stop lines on which someone else typed a runner
 * are left alone.
 */
#include "app/finish_order.h"

#include <set>

#include "log/race_results.h"
#include "platform/windows1252.h"

namespace zanto {

namespace {

bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view firstWord(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && !isSeparator(text[end])) {
        ++end;
    }
    return text.substr(0, end);
}

bool startsWithStart(std::string_view line) {
    const std::string_view trimmed = withoutBlanks(line);
    if (trimmed.size() < 5) {
        return false;
    }
    for (std::size_t i = 0; i < 5; ++i) {
        // Clearing bit 0x20 turns a lower-case ASCII letter into its capital: 's' is 0x73 and
        // becomes 0x53, 'S'. Only the first five characters are compared.
        if ((trimmed[i] & ~0x20) != "START"[i]) {
            return false;
        }
    }
    return true;
}

std::string raceName(const PlannedRace& race) {
    std::string text = "gara " + std::to_string(race.number);
    if (!race.title.empty()) {
        text += " (" + platform::text1252FromUtf8(race.title) + ")";
    }
    return text;
}

std::string withBib(const std::string& line, int bib) {
    // A line already ending in a blank or tab gets no second one, so the bib stays a separate word
    // either way.
    const bool blankBefore = !line.empty() && (line.back() == ' ' || line.back() == '\t');
    return line + (blankBefore ? "" : " ") + std::to_string(bib);
}

std::string bibList(const std::vector<int>& bibs) {
    std::string text;
    for (std::size_t i = 0; i < bibs.size(); ++i) {
        // The first item is tested before the last, so a single bib gets no "e": 3, 5, 8 become
        // "3, 5 e 8".
        text += (i == 0 ? "" : i + 1 == bibs.size() ? " e " : ", ") + std::to_string(bibs[i]);
    }
    return text;
}

// The bib an order's word stands for, or 0 with the problem said.
int checkedBib(std::string_view word, const OrderRace& target, OrderBy by, const DayPlan& plan,
               const StartList& list, std::string& problem) {
    const std::string typed(word);
    const int number = bibOf(word);
    if (by == OrderBy::lane) {
        // A lane means something only through the race's plan; without one no runner is found and
        // the word is refused.
        const PlannedRunner* runner =
            target.race && number > 0 ? target.race->inLane(number) : nullptr;
        if (number <= 0) {
            problem = "\xAB" + typed + "\xBB non \xE8 una corsia.";
        } else if (runner == nullptr || runner->bib <= 0) {
            problem = "In corsia " + std::to_string(number) + " non corre nessuno in questa gara.";
        } else {
            return runner->bib;
        }
        return 0;
    }
    if (number <= 0) {
        problem = "\xAB" + typed + "\xBB non \xE8 un pettorale.";
        return 0;
    }
    const std::string bib = "Il pettorale " + std::to_string(number);
    // A runner planned in this race is accepted at once, even when also planned in another or
    // absent from the start list.
    if (target.race != nullptr && target.race->withBib(number) != nullptr) {
        return number;
    }
    // Looked up before the start list, so that a runner entered in the wrong race is told where
    // they do run.
    if (const auto others = plan.racesOfBib(number); !others.empty()) {
        problem = bib + " non corre in questa gara: corre";
        for (std::size_t i = 0; i < others.size(); ++i) {
            problem += (i == 0 ? " nella " : " e nella ") + raceName(*others[i]);
        }
        problem += ".";
        return 0;
    }
    // Without a start list and without a plan for the race there is nothing to check the bib
    // against, so it is let through.
    if (list.find(number) == nullptr && (list.found() || target.race != nullptr)) {
        problem = bib + " non \xE8 nella lista degli iscritti.";
        return 0;
    }
    if (target.race != nullptr) {
        problem = bib + " non corre in nessuna gara del programma.";
        return 0;
    }
    // Reached only when the race has no plan: the bib is then in the start list, or no list was
    // found.
    return number;
}

}  // namespace

std::vector<std::string> finishedWords(std::string_view typed) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < typed.size()) {
        if (isSeparator(typed[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < typed.size() && !isSeparator(typed[end])) {
            ++end;
        }
        // While "12 7 3" is being typed, only 12 and 7 are returned: the 3 may yet become 35.
        if (end == typed.size()) {
            break;  // no separator after it yet
        }
        words.emplace_back(typed.substr(at, end - at));
        at = end;
    }
    return words;
}

std::vector<RaceStop> stopsOfRace(const std::vector<std::string>& lines,
                                  std::string_view startLine) {
    std::vector<RaceStop> stops;
    if (startLine.empty()) {
        return stops;
    }
    // Stays at the size when the start line is not found, so the loop over the stops never runs
    // and the result is empty.
    std::size_t start = lines.size();
    // Searched from the end, because the same start text may stand in the log more than once and
    // the last one counts.
    for (std::size_t i = lines.size(); i-- > 0;) {
        if (isLineOf(lines[i], startLine)) {
            start = i;
            break;
        }
    }
    for (std::size_t i = start + 1; i < lines.size(); ++i) {
        if (startsWithStart(lines[i])) {
            break;
        }
        StopLine stop;
        const StopLineFault fault = readStopLine(lines[i], stop);
        // A stop line with text in front of it can still be read and counts as a stop; lines with
        // other faults are passed over.
        if (fault == StopLineFault::None || fault == StopLineFault::TextBefore) {
            stops.push_back({stop.number, i, stop.note});
        }
    }
    return stops;
}

bool isLineOf(std::string_view line, std::string_view startLine) {
    return withoutBlanks(line) == withoutBlanks(startLine);
}

std::vector<std::string> raceLines(const RaceLog& log, std::string_view startLine) {
    if (startLine.empty()) {
        return {};
    }
    return log.linesFromLast([&](std::string_view line) { return isLineOf(line, startLine); });
}

OrderOutcome applyFinishOrder(std::string_view logText, const OrderRace& target,
                              const std::map<int, WrittenStop>& written, std::string_view typed,
                              OrderBy by, const DayPlan& plan, const StartList& list) {
    return applyFinishOrder(logLines(logText), target, written, typed, by, plan, list);
}

OrderOutcome applyFinishOrder(std::vector<std::string> lines, const OrderRace& target,
                              const std::map<int, WrittenStop>& written, std::string_view typed,
                              OrderBy by, const DayPlan& plan, const StartList& list) {
    OrderOutcome out;
    out.lines = std::move(lines);
    // The stops keep line indexes and their own copies of the notes, so the lines can be rewritten
    // below without upsetting them. Lines are changed in place, never added or removed.
    const std::vector<RaceStop> stops = stopsOfRace(out.lines, target.startLine);

    // Stops free for the order: no runner yet, or the runner the entry itself wrote there.
    std::vector<const RaceStop*> free;
    std::map<int, int> handStopOfBib;
    for (const RaceStop& stop : stops) {
        const auto ours = written.find(stop.number);
        // The entry owns a line only while it reads exactly as written. After a change by hand it
        // is judged by its note, like any other line.
        if (ours != written.end() && out.lines[stop.line] == ours->second.after) {
            free.push_back(&stop);
        } else if (stop.note.empty()) {
            free.push_back(&stop);
        } else if (const int bib = bibOf(firstWord(stop.note)); bib > 0) {
            // A note that starts with a bib marks that runner as already placed. A note starting
            // with other text makes the stop neither free nor known to hold a bib.
            handStopOfBib.emplace(bib, stop.number);
        }
    }

    std::vector<int> bibs;
    std::set<int> given;
    for (const std::string& word : finishedWords(typed)) {
        std::string problem;
        const int bib = checkedBib(word, target, by, plan, list, problem);
        if (bib == 0) {
            out.problems.push_back(problem);
            continue;
        }
        const std::string named = "Il pettorale " + std::to_string(bib) +
                                  (by == OrderBy::lane ? " (corsia " + word + ")" : std::string());
        // Recorded before the check against stops filled by hand, so a bib typed twice is reported
        // as repeated the second time.
        if (!given.insert(bib).second) {
            out.problems.push_back(named + " \xE8 gi\xE0 stato dato.");
            continue;
        }
        if (const auto hand = handStopOfBib.find(bib); hand != handStopOfBib.end()) {
            out.problems.push_back(named + " \xE8 gi\xE0 sullo stop " +
                                   std::to_string(hand->second) + ".");
            continue;
        }
        bibs.push_back(bib);
    }

    // Deals the bibs out by position. With stops 1, 2 and 4 free and the order 12, 7, stop 1 gets
    // 12, stop 2 gets 7, and stop 4 goes back to its earlier text if the entry had written on it.
    for (std::size_t i = 0; i < free.size(); ++i) {
        const RaceStop& stop = *free[i];
        std::string& line = out.lines[stop.line];
        const auto ours = written.find(stop.number);
        const bool owned = ours != written.end() && line == ours->second.after;
        // Starting from the line as it was before the entry replaces an old bib; adding to the
        // current text would leave both.
        const std::string before = owned ? ours->second.before : line;
        if (i >= bibs.size()) {
            if (owned) {
                line = before;  // no longer in the order: the line as it was
                out.changed = true;
            }
            continue;
        }
        const std::string after = withBib(before, bibs[i]);
        // An unchanged order rewrites nothing and leaves `changed` false, though its stops are
        // still recorded below.
        if (line != after) {
            line = after;
            out.changed = true;
        }
        // The new record starts empty and takes in just the stops that hold a bib now, so a line
        // given back is no longer owned.
        out.written[stop.number] = {before, after, bibs[i]};
        out.placed.push_back(bibs[i]);
    }
    // With five bibs and three free stops, the last two wait; they get a stop when a later call
    // finds more of them free.
    if (bibs.size() > free.size()) {
        out.waiting.assign(bibs.begin() + static_cast<std::ptrdiff_t>(free.size()), bibs.end());
        out.problems.push_back("Pi\xF9 arrivati che stop: " + bibList(out.waiting) +
                               (out.waiting.size() == 1 ? " aspetta" : " aspettano") +
                               " uno stop.");
    }
    return out;
}

std::string stopsWithoutRunnerText(const std::vector<RaceStop>& stops, std::string_view title) {
    std::vector<int> missing;
    for (const RaceStop& stop : stops) {
        if (stop.note.empty()) {
            missing.push_back(stop.number);
        }
    }
    if (missing.empty()) {
        return {};
    }
    // bibList serves for stop numbers too: stops 2 and 5 give "gli stop 2 e 5 sono ancora senza
    // corridore" after the title.
    return std::string(title) + (missing.size() == 1 ? ": lo stop " : ": gli stop ") +
           bibList(missing) + (missing.size() == 1 ? " \xE8" : " sono") +
           " ancora senza corridore.";
}

}  // namespace zanto
