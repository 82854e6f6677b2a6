#pragma once

#include <filesystem>
#include <string>

namespace zanto {

// The name under which the user's state folder keeps what belongs to the working folder
// `folder` (its journal, its lock): the folder's own name and a digest of its whole path, so
// that two folders never share one.
std::string stateNameFor(const std::filesystem::path& folder);

}  // namespace zanto
