/*
 * Produces the ranking and podium files of the requested days in the folder that holds the
 * archive. writeRankingFiles reads the races of all the days in one go, then ranks, renders and
 * replaces the files day by day. It stops at the first read or write that fails and reports the
 * path and reason in the returned DayFiles.
 */
#include "results/day_files.h"

#include <tuple>

#include "results/podiums.h"
#include "results/race_day.h"
#include "results/rankings.h"
#include "results/results_sheet.h"
#include "results/text_file.h"

namespace zanto {

namespace {

constexpr std::size_t maxHeadingBytes = 1024;

}  // namespace

std::filesystem::path dayFilePathFor(const std::filesystem::path& archive, const char* kind,
                                     const std::string& day, const char* extension) {
    return archive.parent_path() / (std::string(kind) + "-" + day + extension);
}

std::filesystem::path rankingsPathFor(const std::filesystem::path& archive, const std::string& day,
                                      const char* extension) {
    return dayFilePathFor(archive, "classifica", day, extension);
}

// The heading is optional: a file that is missing or cannot be read gives an empty text, and the
// rankings are still written. At most maxHeadingBytes are read, so a large file put there by
// mistake is not loaded whole.
std::string loadHeading(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / headingFileName;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return {};
    }
    std::string bytes;
    if (!readFirstBytes(path, maxHeadingBytes, bytes).ok) {
        return {};
    }
    return text1252Of(bytes);
}

DayFiles writeRankingFiles(const std::filesystem::path& archive, const std::set<std::string>& days,
                           const StartList& list, const RolesOfDay& roles) {
    DayFiles files;
    std::map<std::string, RaceDay> races;
    if (const FileResult read = readRaceDays(archive, days, races); !read.ok) {
        // Nothing has been written at this point, so a failed read leaves the files of every day
        // as they were.
        files.failedPath = archive;
        files.failure = read;
        return files;
    }
    const std::string heading = loadHeading(archive.parent_path());
    for (const std::string& day : days) {
        // Indexing the map creates an empty entry for a day without races, so that day gets its
        // files too. Such an entry has no date yet, hence the next line.
        RaceDay& found = races[day];
        found.date = day;
        files.days.push_back(rankDay(found, list, roles ? roles(found) : RaceRoles{}));
        const DayRankings& ranked = files.days.back();
        // All three texts are ready before the first is written, so rendering is not mixed with
        // replacing files.
        const std::tuple<const char*, const char*, std::string> outputs[] = {
            {"classifica", ".html", rankingsHtml(ranked, heading, NameStyle::full())},
            {"classifica", ".csv", rankingsCsv(ranked)},
            {"premiazioni", ".html", podiumsHtml(ranked, heading, NameStyle::full())},
        };
        for (const auto& [kind, extension, bytes] : outputs) {
            const std::filesystem::path path = dayFilePathFor(archive, kind, day, extension);
            if (const FileResult written = replaceWholeFile(path, bytes); !written.ok) {
                // Files replaced before the failure stay replaced and are listed in `written`. The
                // day that failed is already in `days`, so the two lists may not match.
                files.failedPath = path;
                files.failure = written;
                return files;
            }
            files.written.push_back(path);
        }
    }
    return files;
}

}  // namespace zanto
