#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "log/race_results.h"
#include "results/name_style.h"
#include "results/start_list.h"

namespace zanto {

// The day's races as the live pages list them: texts in UTF-8, every runner as the name style
// shows it.
struct FinisherNow {
    int position = 0;
    std::string time;  // «12.34», «1:12.34»
    std::string gap;   // «0.76»; empty for the first
    ShownText name;
};

struct RaceNow {
    std::string date;       // «2003-03-14»; empty for a race with no start line
    std::string startTime;  // «10:25:07»
    int raceOfDay = 0;
    std::vector<FinisherNow> finishers;
    ShownText title;  // the title line typed or written after its start line
};

// The runner a stop's note names, as the pages show it.
ShownText shownRunner(std::string_view note, const StartList& list, const NameStyle& names);

// The races of the day's finishers, in the order given, newest first.
std::vector<RaceNow> racesNow(const std::vector<const FinisherRow*>& dayRows, const StartList& list,
                              const NameStyle& names);

}  // namespace zanto
