/*
 * Carries out the command-line actions on the day's plan: listing it, drawing the heats and
 * drawing a final. The two draws check their input files first and stop with a message on err
 * before anything is written; after that they print the races and the paths of the files. All
 * three return 0 for success and 1 otherwise. File access goes through the plan, start list and
 * archive readers, and both draws end in saidWritten, which settles the exit code.
 */
#include "app/plan_actions.h"

#include <string>

#include "app/day_plan_files.h"
#include "app/next_round.h"
#include "app/timer_app.h"
#include "log/file_error_text.h"
#include "plan/finals.h"
#include "plan/heat_draw.h"
#include "plan/plan_file.h"
#include "plan/plan_results.h"
#include "plan/seed_times.h"
#include "plan/start_sheets.h"
#include "platform/windows1252.h"
#include "race/time_text.h"
#include "results/race_day.h"
#include "results/result_texts.h"
#include "results/results_sheet.h"

namespace zanto {

namespace {

// The messages here are UTF-8 literals, while the error texts come in Windows-1252; unconverted,
// their accented letters would come out wrong.
std::string utf8(std::string_view text1252) {
    return platform::utf8From1252(text1252);
}

void sayNotWritten(std::FILE* err, const std::filesystem::path& path, const FileResult& result) {
    std::fprintf(err, "zanto: %s non si pu\xC3\xB2 scrivere: %s.\n",
                 platform::pathText(path).c_str(), utf8(fileErrorText(result.error)).c_str());
}

std::string nameOf(const StartList& list, int bib) {
    const Entrant* entrant = list.find(bib);
    if (!entrant) {
        return "(non in elenco)";
    }
    // The space goes in only after a surname, so an entrant without one is printed as the bare
    // name.
    return entrant->surname + (entrant->surname.empty() ? "" : " ") + entrant->name;
}

// One line per runner: lane, bib, name.
void printRace(std::FILE* out, const PlannedRace& race, const StartList& list) {
    std::fprintf(out, "Gara %d  %s  (%zu)\n", race.number, race.title.c_str(), race.runners.size());
    for (const PlannedRunner& runner : race.runners) {
        std::fprintf(out, "  corsia %2d  pett. %6d  %s\n", runner.lane, runner.bib,
                     nameOf(list, runner.bib).c_str());
    }
}

// Says what was written of the plan and its sheets, or what could not be.
bool saidWritten(const DayFiles& files, std::FILE* out, std::FILE* err) {
    // Files already written are listed even when a later one failed, so the user knows what has
    // changed on disk.
    for (const std::filesystem::path& path : files.written) {
        std::fprintf(out, "%s\n", platform::pathText(path).c_str());
    }
    if (!files.failure.ok) {
        sayNotWritten(err, files.failedPath, files.failure);
    }
    return files.failure.ok;
}

// Only a missing or empty list stops the draw. Rows that could not be used bring a warning with
// their number, and the draw goes on without them.
bool startListUsable(const std::filesystem::path& folder, const StartList& list, std::FILE* err) {
    if (!list.found() || list.entrants().empty()) {
        std::fprintf(err, "zanto: %s non c'\xC3\xA8 o non ha iscritti: niente batterie.\n",
                     platform::pathText(folder / StartList::fileName).c_str());
        return false;
    }
    if (list.problemCount() > 0) {
        const bool one = list.problemCount() == 1;
        std::fprintf(err, "zanto: %zu %s di %s %s; \"zanto --iscritti\" %s.\n", list.problemCount(),
                     one ? "riga" : "righe", StartList::fileName,
                     one ? "lasciata fuori" : "lasciate fuori", one ? "la elenca" : "le elenca");
    }
    return true;
}

}  // namespace

std::uint64_t seedFromClock(const platform::LocalTime& now) {
    // The day is widened before multiplying, because milliseconds since the start of the month can
    // pass 2,600 million, more than a 32-bit int holds.
    const std::uint64_t ms =
        ((static_cast<std::uint64_t>(now.day) * 24 + now.hour) * 60 + now.minute) * 60000 +
        static_cast<std::uint64_t>(now.second) * 1000 + now.millisecond;
    // The remainder runs from 0 to 999998, so adding 1 keeps the seed off 0. On day 1 at
    // 00:00:01.500 the count is 86401500, the remainder 401586 and the seed 401587.
    return ms % 999999 + 1;
}

// A plan with problems is still listed in full, but the result is 1, as it is when there is no
// plan.
int reportPlan(const std::filesystem::path& folder, std::FILE* out) {
    const DayPlan plan = DayPlan::load(folder);
    const std::string path = platform::pathText(folder / DayPlan::fileName);
    if (!plan.found()) {
        std::fprintf(out, "Cercato %s: non c'\xC3\xA8, nessuna gara.\n", path.c_str());
        return 1;
    }
    const StartList list = StartList::load(folder);
    std::size_t runners = 0;
    for (const PlannedRace& race : plan.races()) {
        runners += race.runners.size();
    }
    std::fprintf(out, "%s: %zu gare, %zu corridori\n", path.c_str(), plan.races().size(), runners);
    for (const PlannedRace& race : plan.races()) {
        std::fprintf(out, "Gara %d  %s  %s  %s\n", race.number, roundName(race.round),
                     race.category.empty() ? "(tutti)" : race.category.c_str(), race.title.c_str());
        for (const PlannedRunner& runner : race.runners) {
            // A runner without a lane, stored as 0 or less, shows "-". The string from to_string
            // lives until the end of the whole call, so its c_str() stays valid while fprintf
            // reads it.
            std::fprintf(out, "  corsia %2s  pett. %6d  %s\n",
                         runner.lane > 0 ? std::to_string(runner.lane).c_str() : "-", runner.bib,
                         nameOf(list, runner.bib).c_str());
        }
    }
    if (plan.problemCount() == 0) {
        std::fputs("Nessun problema.\n", out);
        return 0;
    }
    std::fputs(rowProblemsText(plan.problems(), plan.problemCount()).c_str(), out);
    return 1;
}

// The checks run in order: usable start list, no plan in the way, readable archive. Each returns 1
// before the draw, so a refusal leaves an existing plan as it was.
int drawHeatsCommand(const std::filesystem::path& folder, const CommandLine& command,
                     const platform::LocalTime& now, std::FILE* out, std::FILE* err) {
    const StartList list = StartList::load(folder);
    if (!startListUsable(folder, list, err)) {
        return 1;
    }
    std::error_code error;
    // An existing plan may hold finals or corrections made by hand, so it is replaced only when
    // the command asks for it.
    if (std::filesystem::exists(folder / DayPlan::fileName, error) && !command.overwrite) {
        std::fprintf(err,
                     "zanto: %s c'\xC3\xA8 gi\xC3\xA0: non lo cambio. Per rifare le batterie "
                     "da capo: zanto --batterie --sovrascrivi\n",
                     platform::pathText(folder / DayPlan::fileName).c_str());
        return 1;
    }
    SeedTimes times;
    const std::filesystem::path archive = folder / TimerApp::archiveFileName;
    if (const FileResult read = readSeedTimes(archive, list, times); !read.ok) {
        std::fprintf(err, "zanto: l'archivio %s non si pu\xC3\xB2 leggere: %s.\n",
                     platform::pathText(archive).c_str(), utf8(fileErrorText(read.error)).c_str());
        return 1;
    }
    // A seed given on the command line wins over the clock. It is printed below in either case, so
    // that the draw can be repeated.
    const std::uint64_t seed = command.seed.value_or(seedFromClock(now));
    const DrawnHeats drawn = drawHeats(list, times, {command.perHeat, seed});
    for (const PlannedRace& race : drawn.plan.races()) {
        printRace(out, race, list);
    }
    std::size_t timed = 0;
    // Entrants without a time in the archive add nothing, which leaves the printed number as those
    // seeded by time; the rest are drawn by lot.
    for (const Entrant& entrant : list.entrants()) {
        timed += times.count(entrant.bib);
    }
    std::fprintf(out,
                 "%zu batterie, %zu iscritti: %zu con un tempo in archivio (i migliori divisi "
                 "tra le batterie), gli altri a sorteggio.\n"
                 "Seme del sorteggio: %llu (zanto --batterie --sovrascrivi --seme %llu lo "
                 "rif\xC3\xA0 uguale).\n",
                 drawn.plan.races().size(), list.entrants().size(), timed,
                 static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
    // These problems are only reported; the plan is written all the same.
    for (const std::string& problem : drawn.problems) {
        std::fprintf(err, "zanto: %s.\n", problem.c_str());
    }
    return saidWritten(writePlanFiles(folder, drawn.plan, list, isoDateText(now)), out, err) ? 0
                                                                                             : 1;
}

// Two days can be in play: command.day picks the races the final is drawn from, while the start
// sheets are always written for the day of now.
int drawFinalCommand(const std::filesystem::path& folder, const CommandLine& command,
                     const platform::LocalTime& now, std::FILE* out, std::FILE* err) {
    const StartList list = StartList::load(folder);
    DayPlan plan = DayPlan::load(folder);
    // Covers both a missing plan and one without races, since neither has results to draw from.
    if (plan.empty()) {
        std::fprintf(err, "zanto: %s non c'\xC3\xA8 o non ha gare: prima \"zanto --batterie\".\n",
                     platform::pathText(folder / DayPlan::fileName).c_str());
        return 1;
    }
    if (plan.problemCount() > 0) {
        // Written again with the final, the plan would lose the rows it could not read.
        std::fprintf(err, "zanto: %zu righe di %s non lette:\n", plan.problemCount(),
                     DayPlan::fileName);
        for (const PlanProblem& problem : plan.problems()) {
            std::fprintf(err, "  riga %zu: %s\n", problem.line, problem.text.c_str());
        }
        std::fprintf(err, "zanto: nessuna finale: corregger%s in %s, poi di nuovo.\n",
                     plan.problemCount() == 1 ? "la" : "le", DayPlan::fileName);
        return 1;
    }
    const std::string day = command.day.empty() ? isoDateText(now) : command.day;
    RaceDay races;
    // No unsaved log is passed, so only races already in the archive count.
    if (const FileResult read = readDayRaces(folder, day, {}, races); !read.ok) {
        std::fprintf(err, "zanto: l'archivio %s non si pu\xC3\xB2 leggere: %s.\n",
                     platform::pathText(folder / TimerApp::archiveFileName).c_str(),
                     utf8(fileErrorText(read.error)).c_str());
        return 1;
    }
    // The results are worked out before the call, from the plan as it stands without the new
    // races. When it returns, a successful draw has already tried to write its files; the code
    // below only reports.
    const NextRound round = addNextRound(folder, plan, list, command.finalCategory,
                                         {command.places, command.firstOfEach},
                                         plannedResults(plan, races, list), isoDateText(now));
    const FinalDraw& draw = round.draw;
    // Notes come before the failure check, because they can matter for a draw that failed too.
    for (const std::string& note : draw.notes) {
        std::fprintf(out, "Attenzione: %s.\n", note.c_str());
    }
    if (!draw.failure.empty()) {
        std::fprintf(err, "zanto: %s%s.\n", draw.failure.c_str(),
                     draw.notRun ? " in zanto.dat (corsa e salvata con F?)" : "");
        return 1;
    }
    if (draw.firstOfEach == 1) {
        std::fputs("Passa il primo di ogni gara, poi i tempi migliori:\n", out);
    } else if (draw.firstOfEach > 1) {
        std::fprintf(out, "Passano i primi %d di ogni gara, poi i tempi migliori:\n",
                     draw.firstOfEach);
    } else {
        std::fputs("Passano i tempi migliori:\n", out);
    }
    // Shows how each runner got through: on place gives "arrivo 1 della gara 2", on time gives
    // "tempo, arrivo 3 della gara 2".
    for (const Qualifier& qualifier : draw.qualifiers) {
        std::fprintf(out, "  pett. %6d  %-28s %8s  %s %d della gara %d\n", qualifier.bib,
                     nameOf(list, qualifier.bib).c_str(), timeText(qualifier.hundredths).c_str(),
                     qualifier.onPlace ? "arrivo" : "tempo, arrivo", qualifier.place,
                     qualifier.race);
    }
    for (const PlannedRace& race : draw.races) {
        printRace(out, race, list);
    }
    return saidWritten(round.files, out, err) ? 0 : 1;
}

}  // namespace zanto
