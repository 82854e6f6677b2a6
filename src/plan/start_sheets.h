#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "plan/day_plan.h"
#include "results/start_list.h"

namespace zanto {

// batterie-2003-03-14.html in `folder`.
std::filesystem::path startSheetsPathFor(const std::filesystem::path& folder,
                                         const std::string& day);

// The start sheets of the day's plan: one self-contained page (no script, no outside resource),
// a sheet per race in the day's order (title, then lane, bib, surname and name, class and an
// empty "Arrivo" column for the judge's pen), in large type, as many races to an A4 page as fit,
// none split over two. `heading` (1252) is titolo.txt's; `day` is "2003-03-14".
std::string startSheetsHtml(const DayPlan& plan, const StartList& list, std::string_view heading,
                            const std::string& day);

}  // namespace zanto
