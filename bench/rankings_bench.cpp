#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "log/race_log.h"
#include "log_window.h"
#include "results/day_files.h"
#include "results/name_style.h"
#include "results/race_day.h"
#include "results/rankings.h"
#include "results/results_sheet.h"
#include "results/start_list.h"

namespace {

using namespace std::chrono;

constexpr int runners = 2000;

std::string dateOf(int day) {
    const year_month_day date{sys_days{2020y / January / 1} + days{day}};
    char text[16];
    std::snprintf(text, sizeof text, "%02u-%02u-%04d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
    return text;
}

std::string isoDateOf(int day) {
    const std::string text = dateOf(day);
    return text.substr(6, 4) + "-" + text.substr(3, 2) + "-" + text.substr(0, 2);
}

// An archive of `lines` lines as years of school race days write it: saved blocks of ten races,
// each a start line, its title and ten stops with the bib typed after the times.
struct RaceDayArchive {
    std::filesystem::path folder;
    std::filesystem::path archive;
    int days = 0;
    zanto::StartList list;

    RaceDayArchive(const char* name, long lines, int linesPerDay) {
        folder = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(folder);
        archive = folder / "zanto.dat";
        std::string entrants = "Pettorale;Cognome;Nome;Classe;Sesso;Categoria\r\n";
        for (int bib = 1; bib <= runners; ++bib) {
            entrants += std::to_string(bib) + ";Cognome" + std::to_string(bib) + ";Nome;" +
                        std::to_string(1 + bib % 3) + static_cast<char>('A' + bib % 4) + ";" +
                        (bib % 2 ? "F" : "M") + ";" + (bib % 2 ? "CADETTE" : "CADETTI") + "\r\n";
        }
        list = zanto::StartList::read(entrants);
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        std::mt19937 random(11);
        std::string block;
        long written = 0;
        int race = 0;
        for (int day = 0; written < lines; ++day) {
            days = day + 1;
            for (int dayLines = 0; dayLines < linesPerDay && written < lines; ++race) {
                char line[96];
                std::snprintf(line, sizeof line, "START>%s %02d:%02d:00\r\n60 M BATT. %d\r\n",
                              dateOf(day).c_str(), 8 + race % 600 / 60, race % 60, race % 40);
                block += line;
                int time = 800 + static_cast<int>(random() % 300);
                for (int stop = 1; stop <= 10; ++stop) {
                    const int gap = static_cast<int>(random() % 40);
                    time += gap;
                    const int bib = 1 + static_cast<int>(random() % runners);
                    if (stop == 1) {
                        std::snprintf(line, sizeof line, "STOP%3d]   %2d.%02d %d\r\n", stop,
                                      time / 100, time % 100, bib);
                    } else {
                        std::snprintf(line, sizeof line, "STOP%3d]   %2d.%02d    +%d.%02d %d\r\n",
                                      stop, time / 100, time % 100, gap / 100, gap % 100, bib);
                    }
                    block += line;
                }
                dayLines += 12;
                written += 12;
                if (race % 10 == 9) {
                    block += "\r\n";
                    ++written;
                    ++dayLines;
                }
                if (block.size() > (1u << 20)) {
                    out << block;
                    block.clear();
                }
            }
        }
        out << block;
    }
    ~RaceDayArchive() { std::filesystem::remove_all(folder); }
};

// 8 million lines, about 200 MB: twenty years of a school's race days.
const RaceDayArchive& bigArchive() {
    static const RaceDayArchive archive("zanto-bench-race-day", 8'000'000, 4000);
    return archive;
}

// What start-up costs with that archive: its list read, each line kept for the list and counted
// for the day's race numbers.
void archiveListAtStartUp(benchmark::State& state) {
    const RaceDayArchive& archive = bigArchive();
    zanto::testing::LogWindow window;
    for (auto _ : state) {
        zanto::RaceLog log(window.window, 400, 410, archive.archive);
        log.loadArchive();
        benchmark::ClobberMemory();
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(archive.archive)) / 1e6;
}
BENCHMARK(archiveListAtStartUp)->Unit(benchmark::kMillisecond)->Iterations(3);

// The rankings of one day in the middle of that archive, with a start list of 2,000 runners:
// the whole archive read, the day ranked, the sheet and the CSV written.
void rankingsOfOneDay(benchmark::State& state) {
    const RaceDayArchive& archive = bigArchive();
    const std::string day = isoDateOf(archive.days / 2);
    for (auto _ : state) {
        const zanto::DayFiles files =
            zanto::writeRankingFiles(archive.archive, {day}, archive.list);
        if (!files.failure.ok || files.written.size() != 3) {
            state.SkipWithError("the rankings were not written");
        }
    }
}
BENCHMARK(rankingsOfOneDay)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the save adds with an archive of one school year (20 days of 60 races).
void rankingsAtSaveWithAYearsArchive(benchmark::State& state) {
    static const RaceDayArchive archive("zanto-bench-race-year", 20 * 60 * 12, 60 * 12);
    const std::string day = isoDateOf(archive.days - 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(zanto::writeRankingFiles(archive.archive, {day}, archive.list));
    }
}
BENCHMARK(rankingsAtSaveWithAYearsArchive)->Unit(benchmark::kMillisecond);

// The live rankings sheet of a school day (60 races of ten, 2,000 runners in the list) in each
// name style: what --riservato adds to making the page.
void daySheetInEachStyle(benchmark::State& state) {
    static const RaceDayArchive archive("zanto-bench-race-style", 60 * 12 + 6, 60 * 12);
    const std::string day = isoDateOf(0);
    std::map<std::string, zanto::RaceDay> days;
    if (!zanto::readRaceDays(archive.archive, {day}, days).ok) {
        state.SkipWithError("the archive was not read");
        return;
    }
    const zanto::DayRankings ranked = zanto::rankDay(days[day], archive.list);
    const bool reserved = state.range(0) == 1;
    for (auto _ : state) {
        const zanto::NameStyle names =
            reserved ? zanto::NameStyle::reserved(archive.list) : zanto::NameStyle::full();
        benchmark::DoNotOptimize(zanto::rankingsHtml(ranked, "Scuola media", names));
    }
    state.SetLabel(reserved ? "reserved" : "full");
}
BENCHMARK(daySheetInEachStyle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
