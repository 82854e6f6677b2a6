#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "results/markup.h"
#include "results/name_style.h"

namespace zanto {

// The lines of titolo.txt's heading (1252) that are not empty.
std::vector<std::string> headingLines(std::string_view heading);

// The heading of titolo.txt (1252) as every sheet opens with it, shown as `names` lets it: its
// first line as the title, the others under it. Nothing for an empty heading.
Markup headingMarkup(std::string_view heading, const NameStyle& names);

// A printed sheet's page up to the end of its header: the document head with `title` and
// `style`, the heading of titolo.txt, then the title in bold.
Markup sheetPageStart(const Markup& title, Markup::Literal style, std::string_view heading,
                      const NameStyle& names);

}  // namespace zanto
