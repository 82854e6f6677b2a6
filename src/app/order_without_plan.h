#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/finish_order.h"
#include "log/race_log.h"
#include "results/name_style.h"
#include "web/judge_desk.h"

namespace zanto {

// The judge's order on a day without a plan: bibs for the race of the log's last start line,
// written on its stop lines by the same rules as the race-day window's entry. A new start
// line begins a new order.
class OrderWithoutPlan {
  public:
    explicit OrderWithoutPlan(RaceLog& log) : log_(log) {}

    // Adds the judge's words to the order and writes what it can.
    void take(std::string_view words, const StartList& list);
    // After a stop: bibs waiting for one take it.
    void stopped(const StartList& list);
    // The race under way and its stops, for the judge's phone.
    std::shared_ptr<const web::JudgeView> view(const StartList& list, const NameStyle& names) const;

  private:
    void apply(const StartList& list);
    // Follows the log's last start line; a new race starts a new order.
    void followRace();

    RaceLog& log_;
    DayPlan noPlan_;
    std::string startLine_;
    std::string typed_;
    std::map<int, WrittenStop> written_;
    std::vector<int> waiting_;
    std::vector<std::string> problems_;
};

}  // namespace zanto
