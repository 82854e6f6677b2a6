// The day's plan reader against any bytes: races come in the day's order with numbers from 1 to
// 9999, at most ten runners each with lanes from 0 to 10 given once and bibs given once, problems
// point at lines the bytes have; the plan written back reads as the same plan, and its start
// sheets hold no markup from the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "plan/day_plan.h"
#include "plan/plan_file.h"
#include "plan/start_sheets.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A plan as one text, to compare two of them.
std::string textOf(const zanto::DayPlan& plan) {
    std::string out;
    for (const zanto::PlannedRace& race : plan.races()) {
        out += std::to_string(race.number) + zanto::roundName(race.round) + race.title + "|" +
               race.category + "|";
        for (const zanto::PlannedRunner& runner : race.runners) {
            out += std::to_string(runner.lane) + ":" + std::to_string(runner.bib) + " ";
        }
        out += "\n";
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const zanto::DayPlan plan = zanto::DayPlan::read(bytes);
    std::size_t lines = 1;
    for (const char c : bytes) {
        lines += c == '\n' || c == '\r';
    }
    for (const zanto::PlanProblem& problem : plan.problems()) {
        check(problem.line <= lines);
    }
    int previous = 0;
    for (const zanto::PlannedRace& race : plan.races()) {
        check(race.number > previous && race.number <= zanto::DayPlan::maxRaceNumber);
        previous = race.number;
        check(race.runners.size() <= static_cast<std::size_t>(zanto::DayPlan::maxLanes));
        std::set<int> lanes;
        std::set<int> bibs;
        for (const zanto::PlannedRunner& runner : race.runners) {
            check(runner.lane >= 0 && runner.lane <= zanto::DayPlan::maxLanes);
            check(runner.lane == 0 || lanes.insert(runner.lane).second);
            check(bibs.insert(runner.bib).second && runner.bib > 0 && runner.bib <= 999999);
            check(plan.race(race.number) == &race && race.withBib(runner.bib) == &runner);
        }
    }
    const zanto::StartList list;
    const zanto::DayPlan again = zanto::DayPlan::read(zanto::planCsv(plan, list));
    check(textOf(again) == textOf(plan));
    const std::string sheets = zanto::startSheetsHtml(plan, list, "", "2003-03-14");
    check(sheets.find("<script") == std::string::npos);
    check(sheets.find("<img") == std::string::npos);
    return 0;
}
