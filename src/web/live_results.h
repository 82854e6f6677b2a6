#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "led/glyph_table.h"
#include "web/live_server.h"
#include "web/live_snapshot.h"
#include "web/web_options.h"

namespace zanto::web {

// The live results as the timer sees them: the server and the making of its snapshots. The
// timer calls update() when something it shows has changed; the server's threads do the rest.
class LiveResults {
  public:
    LiveResults(const GlyphTable& glyphs, const std::filesystem::path& archive, WebOptions options,
                ServerLimits limits = {}, LiveServer::LogSink log = {});
    ~LiveResults();

    // Opens the socket; false with the reason when it cannot be had (the timer goes on
    // without it).
    bool start(std::string& problem);
    std::uint16_t port() const { return server_.port(); }
    // «http://192.168.1.20:8765/» for each network address of the machine.
    const std::vector<std::string>& addresses() const { return addresses_; }

    void update(const TimerNow& now);
    // The start list read again when its file changed; true when it did.
    bool refreshStartList() { return maker_.refreshStartList(); }

    const LiveServer& server() const { return server_; }

  private:
    WebOptions options_;
    SnapshotMaker maker_;
    LiveServer server_;
    std::vector<std::string> addresses_;
};

// The lines that tell where the results are: one «http://...:PORT/» a line, or, with no
// network, where they are on this computer.
std::string addressLines(const std::vector<std::string>& addresses, std::uint16_t port,
                         std::string_view lineEnd);

}  // namespace zanto::web
