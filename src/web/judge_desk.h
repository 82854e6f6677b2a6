#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zanto::web {

// What the judge's phone shows of the race: made on the timer's thread each time the entry
// takes an order or the race changes, shared and never changed after. Texts in UTF-8.
struct JudgeView {
    bool plan = false;  // a race of the day's plan, else the race under way and its stops
    int race = 0;
    std::string title;
    bool byLane = false;  // the order is taken as lanes
    struct Runner {
        int lane = 0;  // 0 without a plan
        int bib = 0;   // 0 for a stop without a runner
        std::string name;
        int arrival = 0;  // its stop, 0 before it has one
    };
    std::vector<Runner> runners;
    std::string order;                  // the order as it stands in the window's entry
    std::vector<std::string> problems;  // the window's checks, Italian
};

// The judge's desk at the server: who may write (a token of 160 random bits and a PIN of six
// digits, both made at each start and made anew on the operator's demand), what the judge may
// send, how often, and the orders waiting for the timer. Safe to call from any thread; the
// timer only takes the orders and hands over the view, in constant time when nothing waits.
class JudgeDesk {
  public:
    static constexpr std::size_t maxBodyBytes = 1024;
    static constexpr std::size_t waitingOrders = 32;
    static constexpr int pinDigits = 6;
    // Wrong PINs from all addresses together before the PIN stops working until a new one.
    static constexpr int wrongPinsAllowed = 20;
    using Clock = std::chrono::steady_clock;

    // A desk whose access is not made yet: nothing gets in until renew() succeeds.
    JudgeDesk() = default;

    // A new token and PIN from the OS's secure source; the old ones stop working at once.
    // False when the source gave nothing: then no token works at all.
    bool renew();
    // For the operator's screen only.
    std::string token() const;
    std::string pin() const;

    struct Reply {
        int status = 200;
        std::string contentType = "text/plain; charset=utf-8";
        std::string body;
        // For the server's log, without anything the client sent: why it was turned away.
        std::string refusal;
    };
    // POST /giudice/ordine (Authorization: Bearer TOKEN, the order as plain text) and
    // POST /giudice/accesso (the PIN as plain text, the token in the answer).
    Reply post(std::string_view path, std::string_view authorization, std::string_view contentType,
               std::string_view body, const std::string& peer,
               Clock::time_point now = Clock::now());
    // GET /giudice/stato (Authorization: Bearer TOKEN): the view as JSON.
    Reply state(std::string_view authorization, const std::string& peer,
                Clock::time_point now = Clock::now());
    // The routes the desk answers.
    static bool isJudgePath(std::string_view path);

    // The timer's side: whether an order waits, and the orders in the order they came.
    bool hasOrders() const { return waiting_.load(std::memory_order_acquire); }
    std::vector<std::string> takeOrders();
    void setView(std::shared_ptr<const JudgeView> view);

  private:
    // A bucket per client address: a few at once, then two a second.
    bool allowed(const std::string& peer, Clock::time_point now);
    bool tokenMatches(std::string_view authorization) const;

    mutable std::mutex mutex_;
    std::string token_;
    std::string pin_;
    int wrongPins_ = 0;
    struct Bucket {
        double tokens = 0;
        Clock::time_point last;
    };
    std::map<std::string, Bucket> buckets_;
    std::deque<std::string> orders_;
    std::atomic<bool> waiting_{false};
    std::shared_ptr<const JudgeView> view_;
};

// The view as the judge's page reads it.
std::string judgeViewJson(const JudgeView& view);

}  // namespace zanto::web
