#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "results/name_style.h"
#include "results/rankings.h"

namespace zanto {

// The day's results sheet: one self-contained page (no script, no outside resource) in Italian,
// readable on a phone and printed on A4, the rankings flowing from page to page (one that fits on
// a page is kept on one, headers repeated on every page). `heading` (1252) is the school and the
// event, one or more lines; empty for none. Every name, note and title is shown as `names` lets
// it.
std::string rankingsHtml(const DayRankings& day, std::string_view heading, const NameStyle& names);
// The same rankings as risultati.csv writes its rows: UTF-8 with its mark, `;`, decimal comma,
// CR LF. One row per runner per ranking.
std::string rankingsCsv(const DayRankings& day);

// The sheet of one day straight from its races and the start list.
std::string daySheetHtml(const RaceDay& day, const StartList& list, std::string_view heading,
                         const NameStyle& names);

}  // namespace zanto
