/*
 * Describes in one line a finisher that the rankings leave out: the race, its arrivals with their
 * times and, after a colon, the reason. stopToCheckText joins these three parts, and whyText words
 * the reason from the fields that go with it. The text is Windows-1252, so accents and quotation
 * marks are single bytes.
 */
#include "app/stops_to_check_text.h"

#include "results/result_texts.h"

namespace zanto {

namespace {

using StopToCheck = SaveReport::StopToCheck;

std::string raceText(const StopToCheck& stop) {
    // Race 0 has no start, so there is no number or time to give.
    if (stop.race == 0) {
        return "gara senza partenza";
    }
    std::string text = "gara " + std::to_string(stop.race);
    if (!stop.startTime.empty()) {
        text += " (partenza " + stop.startTime + ")";
    }
    return text;
}

// «arrivo 4 (9.31)», «arrivi 2 (9.40) e 5 (9.60)».
std::string finishesText(const StopToCheck& stop) {
    std::string text = stop.finishes.size() == 1 ? "arrivo " : "arrivi ";
    for (std::size_t i = 0; i < stop.finishes.size(); ++i) {
        if (i > 0) {
            // Three arrivals are joined as "a, b e c", two as "a e b".
            text += i + 1 == stop.finishes.size() ? " e " : ", ";
        }
        text += std::to_string(stop.finishes[i].number) + " (" +
                timeText(stop.finishes[i].hundredths) + ")";
    }
    return text;
}

// A bib of 0 or less means none was recognised, and the typed text is quoted instead.
std::string runnerText(const StopToCheck& stop) {
    return stop.bib > 0 ? "il pettorale " + std::to_string(stop.bib) : "\xAB" + stop.typed + "\xBB";
}

std::string timesText(std::size_t count) {
    switch (count) {
        case 2:
            return "due volte";
        case 3:
            return "tre volte";
        default:
            return std::to_string(count) + " volte";
    }
}

std::string whyText(const StopToCheck& stop) {
    switch (stop.why) {
        case StopToCheck::Why::UnknownBib:
            return runnerText(stop) + " non \xE8 in elenco";
        case StopToCheck::Why::NoRunner:
            // With nothing typed, runnerText would quote an empty name.
            return stop.typed.empty() ? std::string("senza pettorale")
                                      : runnerText(stop) + " non \xE8 un nome dell'elenco";
        case StopToCheck::Why::Twice:
            return runnerText(stop) + " \xE8 dato " + timesText(stop.finishes.size());
        case StopToCheck::Why::OtherCategory:
            return runnerText(stop) + " \xE8 della categoria " + stop.runnerCategory +
                   ", la gara di " + stop.raceCategory;
    }
    return {};
}

}  // namespace

std::string stopToCheckText(const StopToCheck& stop) {
    return raceText(stop) + ", " + finishesText(stop) + ": " + whyText(stop);
}

}  // namespace zanto
