#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace zanto::web {

// The server's log lines on their way out: a bounded queue drained by a thread of its own, so
// that a standard error nobody reads (a full pipe, a stopped terminal) holds that thread alone
// and never a request. A line that finds the queue full is dropped and counted; the count is
// written as a line of its own once there is room again.
class LogQueue {
  public:
    using Sink = std::function<void(const std::string&)>;

    LogQueue(Sink sink, std::size_t capacity);
    // Writes what is queued unless the sink stays blocked, in which case the writer is left
    // to end with the program.
    ~LogQueue();
    LogQueue(const LogQueue&) = delete;
    LogQueue& operator=(const LogQueue&) = delete;

    // Never waits.
    void push(std::string line);
    // Lines dropped so far because the queue was full.
    std::size_t dropped() const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace zanto::web
