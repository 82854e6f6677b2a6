#pragma once

#include <string>
#include <string_view>

#include "results/name_style.h"
#include "results/rankings.h"

namespace zanto {

// The podiums of the day, premiazioni-2003-03-14.html: for each category (or sex, as the
// rankings group; the whole day where there are neither) its first three places as a list to
// read out, third place first, then a certificate for each of them (A5 landscape, two to an A4
// page): the heading (1252, titolo.txt), name, class, category, place, time and date. One
// self-contained page like the results sheet; every name and text shown as `names` lets it.
std::string podiumsHtml(const DayRankings& day, std::string_view heading, const NameStyle& names);

}  // namespace zanto
