#pragma once

#include <string>

namespace zanto::web {

// /giudice: the judge's page, for a phone held upright at the finish line. The same bytes for
// everyone: it holds no token and no name; it reads the race from /giudice/stato.
std::string judgePage();

}  // namespace zanto::web
