/*
 * Runs a LiveServer on loopback and checks it from the client's side, with raw HTTP requests and
 * with what it logs. The fixture opens a server on a free port, publishes a snapshot with version
 * 3 and gathers the log lines in a list under a mutex, since they come from another thread. A test
 * that needs other limits calls open again, which replaces the server and publishes afresh.
 * Answers are checked as soon as they are read, while log lines and connection counts are polled
 * for, as they may lag behind.
 */
#include "web/live_server.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "http_exchange.h"
#include "idle_holders.h"
#include "led/font_source.h"

namespace zanto::web {
namespace {

using testing::IdleHolders;
using testing::request;
using testing::sendAndRead;
using testing::sendAndReadFrom;

// A server on this machine only, with what it logs kept.
class ServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ServerLimits limits;
        limits.connections = 4;
        // Shorter than the 3 to 5 seconds the clients of the stalled requests wait, so that it is
        // the server that ends those connections and not the client giving up.
        limits.readTimeout = std::chrono::milliseconds(1500);
        limits.logLinesPerSecond = 100;
        open(limits);
    }
    void TearDown() override {
        // A log callback waiting on unstuck_ returns only once stuck_ is false, so it is let go
        // before the server it works for is destroyed.
        release();
        server_.reset();  // before what its log writes to
    }

    // A server with these limits in place of the one running.
    void open(const ServerLimits& limits) {
        // The old server goes before the new one is made, but lines_ is not emptied: logged() can
        // still find what an earlier server wrote in the same test.
        server_.reset();
        GlyphTable glyphs;
        glyphs.load(fontSource());
        server_ =
            std::make_unique<LiveServer>(Site(glyphs), limits, [this](const std::string& line) {
                // A unique_lock because the wait below gives the mutex up while it blocks;
                // otherwise release() could never get in to clear stuck_.
                std::unique_lock<std::mutex> lock(mutex_);
                // A standard error that takes nothing while it is stuck.
                unstuck_.wait(lock, [this] { return !stuck_; });
                lines_.push_back(line);
            });
        std::string problem;
        // Port 0 lets the system pick a free one, which port() then reports. A failed assertion
        // here leaves open() only, not the test that called it.
        ASSERT_TRUE(server_->listen("127.0.0.1", 0, problem)) << problem;
        auto snapshot = std::make_shared<LiveSnapshot>();
        snapshot->version = 3;
        snapshot->madeAt = std::chrono::steady_clock::now();
        snapshot->lanes[0] = {false, "   12.34", NameStyle::full().typed("MARCO ROSSI")};
        server_->publish(snapshot);
    }
    void stick() {
        std::lock_guard<std::mutex> lock(mutex_);
        stuck_ = true;
    }
    // The flag changes under the mutex the waiter checks it with, so the wake-up cannot fall
    // between its check and its sleep.
    void release() {
        std::lock_guard<std::mutex> lock(mutex_);
        stuck_ = false;
        unstuck_.notify_all();
    }
    // Polls for up to 3 seconds (300 turns of 10 ms) and returns either way, so a caller that
    // depends on the count asserts it afterwards.
    void waitForOpen(std::size_t count) {
        for (int i = 0; i < 300 && server_->openConnections() < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Hands out a copy, so a test can walk the lines while the log's thread appends more.
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    // The log is written by a thread of its own: a line may take a moment to arrive.
    bool logged(const std::string& part) {
        // Gives up after 200 turns of 10 ms, about 2 seconds. Each turn searches all the lines
        // kept so far, so a part that an earlier step also logged is found at once.
        for (int i = 0; i < 200; ++i) {
            for (const std::string& line : lines()) {
                if (line.find(part) != std::string::npos) {
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    std::uint16_t port() const { return server_->port(); }

    // Declared first and so destroyed last, after the mutex and the list its callback uses: this
    // is why TearDown resets it by hand.
    std::unique_ptr<LiveServer> server_;
    std::mutex mutex_;
    std::condition_variable unstuck_;
    bool stuck_ = false;
    std::vector<std::string> lines_;
};

TEST_F(ServerTest, AnswersFromTheLatestSnapshot) {
    const auto first = request(port(), "GET", "/dati.json");
    EXPECT_EQ(first.status, 200);
    EXPECT_NE(first.body.find("\"versione\":3"), std::string::npos);
    EXPECT_NE(first.headers.find("Cache-Control: no-store"), std::string::npos);
    EXPECT_NE(first.headers.find("Content-Security-Policy: default-src 'none'"), std::string::npos);

    // The change is made on a copy with a higher version, and the snapshot already published is
    // left as it was for whoever still holds it.
    auto next = std::make_shared<LiveSnapshot>(*server_->latest());
    next->version = 4;
    next->lanes[1] = {false, "   13.10", NameStyle::full().typed("ANNA BIANCHI")};
    server_->publish(next);
    const auto second = request(port(), "GET", "/");
    EXPECT_EQ(second.status, 200);
    EXPECT_NE(second.body.find("ANNA BIANCHI"), std::string::npos);
}

// The length is compared with the body of a GET for the same page, which holds because no snapshot
// is published between the two requests.
TEST_F(ServerTest, HeadHasTheLengthWithoutTheBody) {
    const auto get = request(port(), "GET", "/gare");
    const auto head = request(port(), "HEAD", "/gare");
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.empty());
    EXPECT_NE(head.headers.find("Content-Length: " + std::to_string(get.body.size())),
              std::string::npos);
}

TEST_F(ServerTest, RequestsTurnedAwayAreAnsweredAndLogged) {
    // `logs` is a piece of the expected log line: mostly the status, but for DELETE the method and
    // path, to see that the line names the request.
    struct Case {
        const char* what;
        std::string bytes;
        int status;
        const char* logs;
    };
    const Case cases[] = {
        {"POST", "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", 405, "405"},
        {"DELETE", "DELETE /dati.json HTTP/1.1\r\nHost: x\r\n\r\n", 405, "DELETE /dati.json"},
        {"unknown path", "GET /zanto.dat HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 404,
         "404"},
        {"nonsense", "NOT HTTP AT ALL\r\n\r\n", 400, "400"},
        {"huge header",
         "GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(20'000, 'a') + "\r\n\r\n", 431,
         "431"},
        {"long target", "GET /" + std::string(3000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", 414,
         "414"},
        {"body", "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello", 413, "413"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto reply = sendAndRead(port(), c.bytes, std::chrono::seconds(3));
        EXPECT_EQ(reply.status, c.status) << reply.raw.substr(0, 200);
        EXPECT_TRUE(logged(c.logs));
        // HTTP wants a 405 to list the methods that are allowed, here GET and HEAD.
        if (c.status == 405) {
            EXPECT_NE(reply.headers.find("Allow: GET, HEAD"), std::string::npos);
        }
    }
    // Nothing of what was sent reaches the log unless printable and short.
    for (const std::string& line : lines()) {
        // The cases above sent a target of 3000 letters and a header of 20,000, so a line that
        // copied either one whole would break this bound.
        EXPECT_LT(line.size(), 200U);
    }
    // After all the refusals an ordinary request still has to be served.
    EXPECT_EQ(request(port(), "GET", "/dati.json").status, 200);
}

TEST_F(ServerTest, ASlowClientLosesOnlyItsOwnConnection) {
    // Half a request and then nothing: the server gives up on it after its read timeout,
    // answering everyone else meanwhile.
    std::thread slow([this] {
        // The header stops after "Host:", so the request never becomes complete. The client would
        // wait 5 seconds, and the server's 1.5 second timeout comes first.
        const auto reply = sendAndRead(port(), "GET / HTTP/1.1\r\nHost:", std::chrono::seconds(5));
        EXPECT_TRUE(reply.closedByServer);
        // Status 0 goes with a connection closed without any HTTP answer.
        EXPECT_EQ(reply.status, 0);
    });
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(request(port(), "GET", "/dati.json").status, 200);
    }
    // Joined before the log is searched, since by then the server has closed the slow connection.
    slow.join();
    EXPECT_TRUE(logged("troppo lento"));
}

TEST_F(ServerTest, ConnectionsBeyondTheLimitAreClosed) {
    // Four connections in the middle of a request: none of them is idle, so none makes room.
    std::vector<std::thread> busy;
    // Four is the limit SetUp gives, so these take every place.
    for (int i = 0; i < 4; ++i) {
        busy.emplace_back(
            [this] { sendAndRead(port(), "GET / HTTP/1.1\r\nHost:", std::chrono::seconds(4)); });
    }
    // The threads connect in their own time. Without this wait the request below could arrive
    // while a place is still free and be answered.
    waitForOpen(4);
    ASSERT_EQ(server_->openConnections(), 4U);
    const auto refused = request(port(), "GET", "/dati.json");
    EXPECT_EQ(refused.status, 0);
    EXPECT_TRUE(refused.closedByServer);
    EXPECT_TRUE(logged("troppi collegamenti"));
    for (std::thread& thread : busy) {
        thread.join();
    }
    // Their read timeout closed them: there is room again.
    for (int i = 0; i < 200 && server_->openConnections() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(request(port(), "GET", "/dati.json").status, 200);
}

TEST_F(ServerTest, AnIdleConnectionMakesRoomForANewOne) {
    struct Case {
        const char* what;
        std::size_t total;
        std::size_t perAddress;
        const char* holder;  // holds two idle connections
        const char* asker;
    };
    // In the first case two connections fill the share of one address while 14 of 16 places are
    // free. In the second they fill the whole server, and the asker has no connection of its own
    // to give up.
    const Case cases[] = {
        {"the asker's own address is full", 16, 2, "127.0.0.2", "127.0.0.2"},
        {"the server is full", 2, 16, "127.0.0.2", "127.0.0.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServerLimits limits;
        limits.connections = c.total;
        limits.connectionsPerAddress = c.perAddress;
        limits.logLinesPerSecond = 100;
        open(limits);
        std::vector<std::thread> idle;
        for (int i = 0; i < 2; ++i) {
            // The lambda refers to the loop's own `c`, which is sound because the threads are
            // joined before the next case begins.
            idle.emplace_back(
                [&] { sendAndReadFrom(c.holder, port(), "", std::chrono::seconds(3)); });
        }
        waitForOpen(2);
        ASSERT_EQ(server_->openConnections(), 2U);
        const auto reply = sendAndReadFrom(
            c.asker, port(), "GET /dati.json HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
            std::chrono::seconds(2));
        // With both places taken, a 200 for the third connection means that an idle one gave way.
        EXPECT_EQ(reply.status, 200);
        for (std::thread& thread : idle) {
            thread.join();
        }
    }
}

TEST_F(ServerTest, OneAddressHoldingHundredsOfIdleConnectionsLocksNobodyOut) {
    ServerLimits limits;  // as the program has them
    limits.logLinesPerSecond = 100;
    open(limits);
    // Different loopback addresses let one machine play several devices: this one floods, the
    // others below ask.
    IdleHolders flood("127.0.0.2", port(), 512);
    for (int i = 0; i < 300 && flood.connected() < 512; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A few more while the closes that made room are on their way.
    EXPECT_LE(server_->openConnections(), limits.connectionsPerAddress + 16);
    // Asked from other devices while the flood goes on, each answered well within a second.
    for (const char* asker : {"127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.3", "127.0.0.4"}) {
        SCOPED_TRACE(asker);
        const auto reply = sendAndReadFrom(
            asker, port(), "GET /dati.json HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
            std::chrono::seconds(1));
        EXPECT_EQ(reply.status, 200);
        EXPECT_TRUE(reply.closedByServer);
    }
    // The limit per address must have been kept by closing connections of the flood.
    EXPECT_GT(flood.closedByServer(), 0);
    EXPECT_TRUE(logged("inattivo di 127.0.0.2 chiuso per far posto"));
}

TEST_F(ServerTest, AStuckLogHoldsUpNoAnswer) {
    ServerLimits limits;
    // The rate is set far above the 200 lines to come, so that the queue of 8 is what runs out and
    // not the allowance per second.
    limits.logLinesPerSecond = 10'000;
    limits.logQueueLines = 8;
    open(limits);
    stick();
    // Every one of these is logged; the log's writer takes none of them.
    std::string bad;
    // All the requests go down one connection in a single send, and the closing one after them
    // shows that the server got through the lot.
    for (int i = 0; i < 200; ++i) {
        bad += "GET /nessuna HTTP/1.1\r\nHost: x\r\n\r\n";
    }
    const auto turnedAway = sendAndRead(port(), bad +
                                                    "GET /dati.json HTTP/1.1\r\nHost: x\r\n"
                                                    "Connection: close\r\n\r\n");
    EXPECT_TRUE(turnedAway.closedByServer);
    EXPECT_NE(turnedAway.raw.find("\"versione\":3"), std::string::npos);
    EXPECT_EQ(request(port(), "GET", "/dati.json").status, 200);
    // Of 200 lines the queue keeps 8 and the stuck callback holds one, which leaves about 191
    // lost; 190 allows for one more.
    EXPECT_GE(server_->droppedLogLines(), 190U);
    release();
    // Once the log takes lines again it says how many it lost.
    for (int i = 0; i < 200 && !logged("righe del registro perse"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(logged("righe del registro perse"));
}

TEST_F(ServerTest, KeepsAConnectionForSeveralRequests) {
    const std::string one = "GET /dati.json HTTP/1.1\r\nHost: x\r\n\r\n";
    // The three requests arrive together, and only the last asks for the connection to be closed.
    // Three answers followed by a close show that the first two left it open.
    const auto reply =
        sendAndRead(port(), one + one + "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    std::size_t answers = 0;
    for (std::size_t at = reply.raw.find("HTTP/1.1 200"); at != std::string::npos;
         at = reply.raw.find("HTTP/1.1 200", at + 1)) {
        ++answers;
    }
    EXPECT_EQ(answers, 3U);
    EXPECT_TRUE(reply.closedByServer);
}

}  // namespace
}  // namespace zanto::web
