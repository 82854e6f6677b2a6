#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zanto::testing {

// One long-lived GET to a server on this machine, whose bytes are gathered as they come (a page
// holding the scoreboard's stream).
class StreamClient {
  public:
    StreamClient(std::uint16_t port, std::string_view path, std::string_view extraHeaders = {});
    ~StreamClient();
    StreamClient(const StreamClient&) = delete;
    StreamClient& operator=(const StreamClient&) = delete;

    // Everything received so far.
    std::string received() const;
    // Waits until what was received holds `part` after byte `from`, at most `limit`; the
    // position just after it, or npos.
    std::size_t waitFor(std::string_view part, std::size_t from = 0,
                        std::chrono::milliseconds limit = std::chrono::seconds(3)) const;
    bool closed() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace zanto::testing
