#pragma once

#include <cstdint>
#include <string>

namespace zanto::web {

// How the timer serves its results on the network (zanto --rete [PORTA] [--riservato]).
struct WebOptions {
    static constexpr std::uint16_t defaultPort = 8765;
    std::uint16_t port = defaultPort;  // 0: any free port (tests)
    // Names as first name and initial, «Marco R.», in every page and in the data.
    bool privateNames = false;
    // Every interface; tests keep to this machine with «127.0.0.1».
    std::string bindAddress = "0.0.0.0";
    // The judge's page, /giudice, and its one write route, behind a token made at each start
    // (zanto --rete --giudice). Without it nothing on the network writes.
    bool judge = false;
};

}  // namespace zanto::web
