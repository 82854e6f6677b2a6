#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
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

    // The timer's facts of now, taken in constant time: the server makes the pages from them
    // on its own threads, at once for the race under way and when asked for the rest.
    void update(TimerFacts facts);

    const LiveServer& server() const { return server_; }
    // With --giudice, the judge's desk; null otherwise.
    JudgeDesk* judge() { return judge_.get(); }
    const JudgeDesk* judge() const { return judge_.get(); }
    // The link that opens the judge's page with its token, for the operator's screen only:
    // «http://192.168.1.20:8765/giudice#t=...». Empty without the judge.
    std::string judgeLink() const;

  private:
    // On a server's thread: the latest facts made into what the pages show, unless that is
    // done already.
    void bringUpToDate();

    WebOptions options_;
    SnapshotMaker maker_;
    // Before the server, which answers from it while it runs.
    std::unique_ptr<JudgeDesk> judge_;
    LiveServer server_;
    std::vector<std::string> addresses_;
    std::mutex factsMutex_;
    std::shared_ptr<const TimerFacts> facts_;
    std::uint64_t factsCount_ = 0;
    bool asked_ = false;  // a server's thread will bring the pages up to date
    // Server side, one build at a time.
    std::mutex buildMutex_;
    std::uint64_t builtCount_ = 0;
    std::shared_ptr<const LiveSnapshot> shown_;
    std::shared_ptr<DayPages> day_;
    std::uint64_t dayLogVersion_ = 0;
    std::string dayDate_;
    std::uint64_t startListGeneration_ = 0;
    std::uint64_t dayStartList_ = 0;
    std::string archiveAskedFor_;
};

// The lines that tell where the results are: one «http://...:PORT/» a line, or, with no
// network, where they are on this computer.
std::string addressLines(const std::vector<std::string>& addresses, std::uint16_t port,
                         std::string_view lineEnd);

}  // namespace zanto::web
