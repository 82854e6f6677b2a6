#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "results/results_csv.h"
#include "web/web_options.h"

namespace zanto {

// What the command line asks for. Every option has an Italian name and an English one.
struct CommandLine {
    enum class Action {
        run,
        help,
        version,
        exportResults,
        rankings,
        entrants,
        plan,
        drawHeats,
        drawFinal,
        mistake
    };
    Action action = Action::run;
    // --cartella DIR: the working folder, made if missing.
    std::optional<std::filesystem::path> folder;
    // --documenti: the folder Zanto in the user's documents, as the applications menu starts it.
    bool documentsFolder = false;
    // --esporta [ARCHIVIO] and --classifica [ARCHIVIO]: the archive to read; empty for zanto.dat
    // of the folder.
    std::filesystem::path archive;
    // --data AAAA-MM-GG with --classifica: the day; empty for the latest day of the archive.
    // With --finale: the day whose races are the heats; empty for today.
    std::string day;
    // --batterie [--per-batteria N] [--seme N]: runners a heat (the lanes in use), and the draw's
    // seed when it is to be made again.
    int perHeat = 8;
    std::optional<std::uint64_t> seed;
    // --finale CATEGORIA [--posti N] [--primi Q].
    std::string finalCategory;
    int places = 8;
    std::optional<int> firstOfEach;
    // --sovrascrivi: --batterie replaces programma.csv.
    bool overwrite = false;
    CsvFormat format;
    // --rete [PORTA]: the live results on the network; --riservato shortens the names there.
    std::optional<web::WebOptions> web;
    // What is wrong, for Action::mistake.
    std::string mistake;
};

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments);
CommandLine parseCommandLine(int argc, char* argv[]);

std::string usageText();
std::string versionText();

}  // namespace zanto
