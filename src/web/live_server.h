#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "web/judge_desk.h"
#include "web/live_snapshot.h"
#include "web/site.h"

namespace zanto::web {

// What one client may cost the server.
struct ServerLimits {
    int threads = 2;
    // Open at once, in all and from one client address. At either limit the oldest idle
    // connection (one waiting for a request) of the fullest address makes room; when none is
    // idle the new one is closed as it comes.
    std::size_t connections = 768;
    std::size_t connectionsPerAddress = 64;
    std::size_t headerBytes = 8 * 1024;  // request line and headers together
    std::size_t targetBytes = 1024;
    std::chrono::milliseconds readTimeout{10'000};   // for a whole request
    std::chrono::milliseconds writeTimeout{10'000};  // for a whole answer
    int logLinesPerSecond = 5;        // the rest is counted, so that a flood cannot fill a disk
    std::size_t logQueueLines = 256;  // waiting for the log's writer; more are dropped
    // A stream that has nothing to say says so this often, so that a page notices a dead
    // connection and nothing between drops a quiet one.
    std::chrono::milliseconds streamKeepAlive{15'000};
};

// The day's races and rankings of one version, made once, on the first thread that asks for
// them (a server's thread), and kept while that version is the latest.
class DayPages {
  public:
    using Make = std::function<SnapshotMaker::Day(bool withRankings)>;
    DayPages(std::uint64_t version, Make make) : version_(version), make_(std::move(make)) {}

    std::uint64_t version() const { return version_; }
    // The snapshot with the day's races (and its rankings sheet) in it.
    LiveSnapshot filled(LiveSnapshot current, bool withRankings);

  private:
    std::uint64_t version_;
    Make make_;
    std::mutex mutex_;
    std::optional<SnapshotMaker::Day> made_;
    bool withRankings_ = false;
};

// The live results server: Boost.Beast on threads of its own. It answers only from the latest
// snapshot handed to it and has no way to change the timer. publish() never waits on the
// network: it swaps pointers under a lock that requests hold only to copy them. The pages
// that hold much (the scoreboard, the races, the rankings) are made once per version and
// answered 304 to a client that has that version; the scoreboard's stream («/diretta») sends
// each change to every open page as it happens.
class LiveServer {
  public:
    // One line for each request turned away and each client cut off (a few a second at most),
    // called on a thread of the log's own, never on one that answers requests.
    using LogSink = std::function<void(const std::string&)>;

    LiveServer(Site site, ServerLimits limits = {}, LogSink log = {});
    ~LiveServer();
    LiveServer(const LiveServer&) = delete;
    LiveServer& operator=(const LiveServer&) = delete;

    // Opens the socket on the IPv4 address («0.0.0.0» for every interface, «127.0.0.1» for
    // this machine only) and starts answering; port 0 takes a free one. False, with what went
    // wrong in `problem`, when the socket cannot be had.
    bool listen(const std::string& address, std::uint16_t port, std::string& problem);
    std::uint16_t port() const;

    // The race under way; a snapshot whose version is that of the last one changes nothing
    // the pages hold. `day`, when given, makes the day's races and rankings; without it they
    // are the snapshot's own.
    void publish(std::shared_ptr<const LiveSnapshot> snapshot,
                 std::shared_ptr<DayPages> day = nullptr);
    std::shared_ptr<const LiveSnapshot> latest() const;
    // Runs the work on one of the server's threads, soon.
    void post(std::function<void()> work);
    // The judge's routes, answered by the desk (set before listen(); it outlives the server).
    // Without one, no route writes and /giudice does not exist.
    void setJudgeDesk(JudgeDesk* desk);
    // Called on the server's thread before each request is answered (set before listen()).
    void beforeEachAnswer(std::function<void()> work);

    // Closes every connection and ends the threads; the destructor does it too.
    void stop();

    // Connections open now, for tests and measurements.
    std::size_t openConnections() const;
    // Log lines dropped because the log's writer could not keep up.
    std::size_t droppedLogLines() const;

    // What the server's threads share; its connections reach it.
    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace zanto::web
