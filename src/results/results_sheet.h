#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "results/rankings.h"

namespace zanto {

// Text for HTML, from UTF-8: the five characters that could open markup or leave an attribute
// are written as entities. Every text a sheet shows goes through here.
std::string htmlText(std::string_view utf8);

// A time as the panels show it: "12.34", "1:02.00" from a minute on.
std::string sheetTimeText(std::int64_t hundredths);

// The day's results sheet: one self-contained page (no script, no outside resource) in Italian,
// readable on a phone and printed on A4, the rankings flowing from page to page (one that fits on
// a page is kept on one, headers repeated on every page). `heading` (1252) is
// the school and the event, one or more lines; empty for none.
std::string rankingsHtml(const DayRankings& day, std::string_view heading);
// The same rankings as risultati.csv writes its rows: UTF-8 with its mark, `;`, decimal comma,
// CR LF. One row per runner per ranking.
std::string rankingsCsv(const DayRankings& day);

// The sheet of one day straight from its races and the start list.
std::string daySheetHtml(const RaceDay& day, const StartList& list, std::string_view heading);

}  // namespace zanto
