#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/command_line.h"
#include "app/day_plan_files.h"
#include "app/plan_actions.h"
#include "app/race_day_window.h"
#include "fake_timer.h"
#include "plan/day_plan.h"
#include "plan/heat_draw.h"
#include "plan/plan_file.h"
#include "plan/seed_times.h"
#include "results/race_day.h"
#include "results/start_list.h"

namespace {

constexpr int runners = 2000;
constexpr int categories = 10;
const zanto::platform::LocalTime today{2003, 3, 14, 9, 0, 0, 0};
const zanto::platform::LocalTime today1025{2003, 3, 14, 10, 25, 0, 0};

// A school's race day: 2,000 runners in ten categories, a school year's archive before it (20
// days of 60 races), and the day itself drawn into 200 heats of ten, every heat run and saved.
struct PlannedDay {
    std::filesystem::path folder;
    std::string planBytes;

    PlannedDay() {
        folder = std::filesystem::temp_directory_path() / "zanto-bench-plan";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::string entrants = "Pettorale;Cognome;Nome;Classe;Sesso;Categoria\r\n";
        for (int bib = 1; bib <= runners; ++bib) {
            entrants += std::to_string(bib) + ";Cognome" + std::to_string(bib) + ";Nome;" +
                        std::to_string(1 + bib % 3) + static_cast<char>('A' + bib % 4) + ";" +
                        (bib % 2 ? "F" : "M") + ";CAT" + std::to_string(bib % categories) + "\r\n";
        }
        write("iscritti.csv", entrants);
        const zanto::StartList list = zanto::StartList::read(entrants);
        std::mt19937 random(5);
        std::string archive;
        const auto stopLine = [](int stop, int time, int bib) {
            char line[64];
            std::snprintf(line, sizeof line, "STOP%3d]   %2d.%02d %d\r\n", stop, time / 100,
                          time % 100, bib);
            return std::string(line);
        };
        // The year before: half the runners have a time to be seeded by.
        for (int day = 1; day <= 20; ++day) {
            for (int race = 0; race < 60; ++race) {
                char start[64];
                std::snprintf(start, sizeof start, "START>%02d-02-2003 %02d:%02d:00\r\n", day,
                              8 + race / 30, race % 30 * 2);
                archive += start;
                for (int stop = 1; stop <= 10; ++stop) {
                    archive += stopLine(stop, 800 + stop * 10 + static_cast<int>(random() % 9),
                                        1 + static_cast<int>(random() % (runners / 2)));
                }
            }
            archive += "\r\n";
        }
        // The day: its heats drawn and run in order, each with its title.
        const zanto::DrawnHeats drawn = zanto::drawHeats(list, {}, {10, 1});
        for (const zanto::PlannedRace& race : drawn.plan.races()) {
            archive += "START>14-03-2003 09:00:00\r\n" + race.title + "\r\n";
            int stop = 0;
            for (const zanto::PlannedRunner& runner : race.runners) {
                ++stop;
                archive +=
                    stopLine(stop, 790 + stop * 7 + static_cast<int>(random() % 5), runner.bib);
            }
        }
        write("zanto.dat", archive + "\r\n");
        planBytes = zanto::planCsv(drawn.plan, list);
        write("programma.csv", planBytes);
    }
    ~PlannedDay() { std::filesystem::remove_all(folder); }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << bytes;
    }
};

const PlannedDay& plannedDay() {
    static const PlannedDay day;
    return day;
}

std::FILE* nowhere() {
    static std::FILE* file = std::fopen(
        (std::filesystem::temp_directory_path() / "zanto-bench-said").string().c_str(), "w");
    return file;
}

// What either command must not cost more than: the start list read, and the day's races read
// from the archive.
void startListAndTheDaysRaces(benchmark::State& state) {
    const PlannedDay& day = plannedDay();
    for (auto _ : state) {
        benchmark::DoNotOptimize(zanto::StartList::load(day.folder));
        std::map<std::string, zanto::RaceDay> races;
        benchmark::DoNotOptimize(
            zanto::readRaceDays(day.folder / "zanto.dat", {"2003-03-14"}, races));
    }
}
BENCHMARK(startListAndTheDaysRaces)->Unit(benchmark::kMillisecond);

// zanto --batterie --sovrascrivi for 2,000 runners: the list, every best time in the archive,
// the draw, programma.csv and the start sheets written.
void heatsForTwoThousandRunners(benchmark::State& state) {
    const PlannedDay& day = plannedDay();
    const zanto::CommandLine command =
        zanto::parseCommandLine({"--batterie", "--sovrascrivi", "--per-batteria", "8"});
    for (auto _ : state) {
        if (zanto::drawHeatsCommand(day.folder, command, today, nowhere(), nowhere()) != 0) {
            state.SkipWithError("the heats were not drawn");
        }
    }
    day.write("programma.csv", day.planBytes);
}
BENCHMARK(heatsForTwoThousandRunners)->Unit(benchmark::kMillisecond);

// The draw alone, from a list already read.
void drawOfTwoThousandRunners(benchmark::State& state) {
    const zanto::StartList list = zanto::StartList::load(plannedDay().folder);
    zanto::SeedTimes times;
    for (int bib = 1; bib <= runners; bib += 2) {
        times[bib] = 800 + bib % 97;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(zanto::drawHeats(list, times, {8, 7}));
    }
}
BENCHMARK(drawOfTwoThousandRunners)->Unit(benchmark::kMillisecond);

// What both commands write: programma.csv and the start sheets of 200 races, each replaced whole
// (a scratch file written and flushed to the disk, then renamed).
void planAndStartSheetsWritten(benchmark::State& state) {
    const PlannedDay& day = plannedDay();
    const zanto::StartList list = zanto::StartList::load(day.folder);
    const zanto::DayPlan plan = zanto::DayPlan::load(day.folder);
    for (auto _ : state) {
        benchmark::DoNotOptimize(zanto::savePlan(day.folder, plan, list));
        benchmark::DoNotOptimize(zanto::writeStartSheets(day.folder, plan, list, "2003-03-14"));
    }
}
BENCHMARK(planAndStartSheetsWritten)->Unit(benchmark::kMillisecond);

// zanto --finale on a day of 200 races: the plan, the list and the day's races read, the races
// matched to the plan, the round drawn (semifinals: twenty heats), the plan and its sheets
// written again.
void finalOnADayOfTwoHundredRaces(benchmark::State& state) {
    const PlannedDay& day = plannedDay();
    const zanto::CommandLine command = zanto::parseCommandLine({"--finale", "CAT3"});
    for (auto _ : state) {
        state.PauseTiming();
        day.write("programma.csv", day.planBytes);
        state.ResumeTiming();
        if (zanto::drawFinalCommand(day.folder, command, today, nowhere(), nowhere()) != 0) {
            state.SkipWithError("the final was not drawn");
        }
    }
    day.write("programma.csv", day.planBytes);
}
BENCHMARK(finalOnADayOfTwoHundredRaces)->Unit(benchmark::kMillisecond);

// A fresh folder of that name with the day's start list and plan.
std::filesystem::path folderWithThePlan(const PlannedDay& day, const char* name) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* file : {"iscritti.csv", "programma.csv"}) {
        std::filesystem::copy_file(day.folder / file, folder / file);
    }
    return folder;
}

// "crea finale" in the race-day window on the same day run in one session: the school year in
// zanto.dat, the day's 200 heats still in the log box. The plan, the archive and the log read,
// the round of the race shown's category drawn, programma.csv and the start sheets written, on
// the timer's thread: what a click on the button holds it for.
void finalButtonOnADayOfTwoHundredRaces(benchmark::State& state) {
    const PlannedDay& day = plannedDay();
    const std::filesystem::path folder = folderWithThePlan(day, "zanto-bench-final-button");
    std::ifstream in(day.folder / "zanto.dat", std::ios::binary);
    const std::string archive((std::istreambuf_iterator<char>(in)), {});
    const std::size_t today = archive.find("START>14-03-2003");
    std::ofstream(folder / "zanto.dat", std::ios::binary) << archive.substr(0, today) << "\r\n";
    {
        zanto::testing::FakeTimer timer(folder, today1025);
        timer.startUp();
        timer.app.mainWindow().setText(400, archive.substr(today));
        zanto::RaceDayWindow& window = *timer.app.raceDay();
        for (auto _ : state) {
            state.PauseTiming();
            day.write("programma.csv", day.planBytes);
            std::filesystem::copy_file(day.folder / "programma.csv", folder / "programma.csv",
                                       std::filesystem::copy_options::overwrite_existing);
            state.ResumeTiming();
            window.makeFinal();
            if (window.finalSaid().empty() ||
                window.finalSaid().front().rfind("In programma", 0) != 0) {
                state.SkipWithError("the final was not drawn");
            }
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(finalButtonOnADayOfTwoHundredRaces)->Unit(benchmark::kMillisecond);

// The race-day window's look at programma.csv and iscritti.csv, once a second on the timer's
// thread, on the same day run in one session: with both files as they were (two looks at their
// stamps), and with the plan of 200 heats saved again with a race added or taken away (the look
// that finds it and the one that reads it, takes it and checks the race shown again).
void planFileLook(benchmark::State& state) {
    const bool saved = state.range(0) != 0;
    const PlannedDay& day = plannedDay();
    const std::filesystem::path folder = folderWithThePlan(day, "zanto-bench-plan-look");
    for (const char* name : {"iscritti.csv", "programma.csv"}) {
        // Older than the look's doubt about recent times.
        std::filesystem::last_write_time(
            folder / name, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }
    // The same plan with a race added at its end.
    const std::string moved = day.planBytes + "999;Batteria;PROVA;;1;1\r\n";
    {
        zanto::testing::FakeTimer timer(folder, today1025);
        timer.startUp();
        zanto::RaceDayWindow& window = *timer.app.raceDay();
        bool other = false;
        for (auto _ : state) {
            if (saved) {
                state.PauseTiming();
                other = !other;
                std::ofstream(folder / "programma.csv", std::ios::binary)
                    << (other ? moved : day.planBytes);
                state.ResumeTiming();
            }
            window.lookAtFiles();
            window.lookAtFiles();
        }
        if (saved && (window.plan().race(999) != nullptr) != other) {
            state.SkipWithError("the plan saved again was not taken");
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(planFileLook)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The parts of both commands, to see where their time goes.
void startListRead(benchmark::State& state) {
    const PlannedDay& day = plannedDay();
    for (auto _ : state) {
        benchmark::DoNotOptimize(zanto::StartList::load(day.folder));
    }
}
BENCHMARK(startListRead)->Unit(benchmark::kMillisecond);

void daysRacesRead(benchmark::State& state) {
    const PlannedDay& day = plannedDay();
    for (auto _ : state) {
        std::map<std::string, zanto::RaceDay> races;
        benchmark::DoNotOptimize(
            zanto::readRaceDays(day.folder / "zanto.dat", {"2003-03-14"}, races));
    }
}
BENCHMARK(daysRacesRead)->Unit(benchmark::kMillisecond);

void bestTimesOfTheArchive(benchmark::State& state) {
    const PlannedDay& day = plannedDay();
    const zanto::StartList list = zanto::StartList::load(day.folder);
    for (auto _ : state) {
        zanto::SeedTimes times;
        benchmark::DoNotOptimize(zanto::readSeedTimes(day.folder / "zanto.dat", list, times));
    }
}
BENCHMARK(bestTimesOfTheArchive)->Unit(benchmark::kMillisecond);

void planRead(benchmark::State& state) {
    const PlannedDay& day = plannedDay();
    for (auto _ : state) {
        benchmark::DoNotOptimize(zanto::DayPlan::load(day.folder));
    }
}
BENCHMARK(planRead)->Unit(benchmark::kMillisecond);

}  // namespace
