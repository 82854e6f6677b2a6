/*
 * Passes log lines to a sink on a detached thread, so that callers of push() don't wait for the
 * sink. push() and drain() meet in State under one mutex: push() adds a line or counts it as
 * dropped, and drain() takes lines in order. The destructor sets ending, and the writer finishes
 * the queue before it sets ended.
 */
#include "web/log_queue.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace zanto::web {

// Shared with the writer thread, which may outlive the queue while its sink is blocked.
struct LogQueue::State {
    Sink sink;
    std::size_t capacity = 0;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::string> lines;
    std::size_t dropped = 0;  // in all
    std::size_t untold = 0;   // dropped and not yet said
    bool ending = false;
    bool ended = false;
};

namespace {

void drain(const std::shared_ptr<LogQueue::State>& state) {
    std::unique_lock<std::mutex> lock(state->mutex);
    for (;;) {
        state->wake.wait(lock, [&] { return state->ending || !state->lines.empty(); });
        // Woken with nothing queued means ending is set; lines still queued are written first.
        if (state->lines.empty()) {
            break;
        }
        std::string line = std::move(state->lines.front());
        state->lines.pop_front();
        std::string told;
        // The loss is told after the last queued line: with 3 drops and 2 lines waiting, the
        // second carries the notice.
        if (state->untold > 0 && state->lines.empty()) {
            told = "zanto: rete: " + std::to_string(state->untold) +
                   " righe del registro perse (errore standard pieno)";
            state->untold = 0;
        }
        // The sink runs unlocked, so a blocked one can't hold up push().
        lock.unlock();
        state->sink(line);
        if (!told.empty()) {
            state->sink(told);
        }
        lock.lock();
    }
    state->ended = true;
    state->idle.notify_all();
}

}  // namespace

LogQueue::LogQueue(Sink sink, std::size_t capacity) : state_(std::make_shared<State>()) {
    state_->sink = std::move(sink);
    state_->capacity = capacity;
    // The thread's own pointer keeps State alive after the queue is gone, so whatever the sink
    // refers to must last as long.
    std::thread([state = state_] { drain(state); }).detach();
}

LogQueue::~LogQueue() {
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->ending = true;
    state_->wake.notify_all();
    // A sink that writes is given a moment; one that is stuck is not waited for.
    state_->idle.wait_for(lock, std::chrono::seconds(1), [&] { return state_->ended; });
}

void LogQueue::push(std::string line) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->ending) {
        return;
    }
    if (state_->lines.size() >= state_->capacity) {
        ++state_->dropped;
        ++state_->untold;
        return;
    }
    state_->lines.push_back(std::move(line));
    state_->wake.notify_one();
}

std::size_t LogQueue::dropped() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->dropped;
}

}  // namespace zanto::web
