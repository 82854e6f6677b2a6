// The start-list reader against any bytes: every runner kept has a bib of 1 to 6 digits that
// names it alone and names in composed UTF-8 without control characters, and a name that is its
// own or no one's, problems point at lines the bytes have, and the day's sheet made with the list
// (a stop for every runner, and one for a bib no one has) holds no markup from the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "platform/windows1252.h"
#include "results/name_text.h"
#include "results/rankings.h"
#include "results/results_sheet.h"
#include "results/start_list.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const zanto::StartList list = zanto::StartList::read(bytes);
    std::size_t lines = 1;
    for (const char c : bytes) {
        lines += c == '\n' || c == '\r';
    }
    for (const auto& problem : list.problems()) {
        check(problem.line <= lines);
    }
    check(list.problems().size() <= list.problemCount());
    std::set<int> bibs;
    zanto::RaceDay day{"2003-03-14", {{1, "10:00:00", "<TITOLO>", {}}}};
    for (const zanto::Entrant& entrant : list.entrants()) {
        check(entrant.bib >= 1 && entrant.bib <= 999'999);
        // Names as every output may hold them: UTF-8, composed, no control character.
        for (const std::string* text : {&entrant.surname, &entrant.name, &entrant.className,
                                        &entrant.category, &entrant.heat}) {
            check(zanto::platform::isUtf8(*text));
            check(zanto::composedLatin(*text) == *text);
            for (const char c : *text) {
                check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
            }
        }
        check(bibs.insert(entrant.bib).second);
        check(list.find(entrant.bib) == &entrant);
        // A runner's own name typed in the log, in either order, is that runner or (shared) no
        // one; a name the log's code page cannot hold cannot be typed.
        for (const std::string& name :
             {entrant.surname + " " + entrant.name, entrant.name + " " + entrant.surname}) {
            const std::string typed = zanto::platform::text1252FromUtf8(name);
            if (zanto::platform::utf8From1252(typed) == name) {
                const zanto::Entrant* named = list.findByName(typed);
                check(named == nullptr || named == &entrant);
            }
        }
        zanto::StopLine stop;
        stop.number = static_cast<int>(day.races[0].stops.size()) + 1;
        stop.hundredths = 1000 + stop.number % 7;
        stop.note = std::to_string(entrant.bib) + " <X>";
        day.races[0].stops.push_back(stop);
    }
    day.races[0].stops.push_back({static_cast<int>(bibs.size()) + 1, 999, {}, "0 1000000"});
    const zanto::DayRankings ranked = zanto::rankDay(day, list);
    for (const zanto::Ranking& ranking : ranked.rankings) {
        for (std::size_t i = 1; i < ranking.rows.size(); ++i) {
            check(ranking.rows[i - 1].best <= ranking.rows[i].best);
            check(ranking.rows[i].place >= ranking.rows[i - 1].place);
        }
    }
    for (const zanto::NameStyle& names :
         {zanto::NameStyle::full(), zanto::NameStyle::reserved(list)}) {
        const std::string html = zanto::rankingsHtml(ranked, bytes.substr(0, 64), names);
        check(html.find("<X>") == std::string::npos && html.find("<TITOLO>") == std::string::npos);
        check(html.find("<script") == std::string::npos);
    }
    return 0;
}
