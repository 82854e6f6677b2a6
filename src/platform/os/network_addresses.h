#pragma once

#include <string>
#include <vector>

namespace zanto::platform {

// This machine's IPv4 addresses on its networks («192.168.1.20»), loopback left out, in the
// order the system lists its interfaces; none when it has no network.
std::vector<std::string> networkAddresses();

}  // namespace zanto::platform
