#include "web/live_server.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "http_exchange.h"
#include "led/font_source.h"

namespace zanto::web {
namespace {

using testing::request;
using testing::sendAndRead;

// A server on this machine only, with what it logs kept.
class ServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GlyphTable glyphs;
        glyphs.load(fontSource());
        ServerLimits limits;
        limits.connections = 4;
        limits.readTimeout = std::chrono::milliseconds(1500);
        limits.logLinesPerSecond = 100;
        server_ =
            std::make_unique<LiveServer>(Site(glyphs), limits, [this](const std::string& line) {
                std::lock_guard<std::mutex> lock(mutex_);
                lines_.push_back(line);
            });
        std::string problem;
        ASSERT_TRUE(server_->listen("127.0.0.1", 0, problem)) << problem;
        auto snapshot = std::make_shared<LiveSnapshot>();
        snapshot->version = 3;
        snapshot->madeAt = std::chrono::steady_clock::now();
        snapshot->lanes[0] = {false, "   12.34", NameStyle::full().typed("MARCO ROSSI")};
        server_->publish(snapshot);
    }

    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    bool logged(const std::string& part) {
        for (const std::string& line : lines()) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::uint16_t port() const { return server_->port(); }

    std::unique_ptr<LiveServer> server_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

TEST_F(ServerTest, AnswersFromTheLatestSnapshot) {
    const auto first = request(port(), "GET", "/dati.json");
    EXPECT_EQ(first.status, 200);
    EXPECT_NE(first.body.find("\"versione\":3"), std::string::npos);
    EXPECT_NE(first.headers.find("Cache-Control: no-store"), std::string::npos);
    EXPECT_NE(first.headers.find("Content-Security-Policy: default-src 'none'"), std::string::npos);

    auto next = std::make_shared<LiveSnapshot>(*server_->latest());
    next->version = 4;
    next->lanes[1] = {false, "   13.10", NameStyle::full().typed("ANNA BIANCHI")};
    server_->publish(next);
    const auto second = request(port(), "GET", "/");
    EXPECT_EQ(second.status, 200);
    EXPECT_NE(second.body.find("ANNA BIANCHI"), std::string::npos);
}

TEST_F(ServerTest, HeadHasTheLengthWithoutTheBody) {
    const auto get = request(port(), "GET", "/gare");
    const auto head = request(port(), "HEAD", "/gare");
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.empty());
    EXPECT_NE(head.headers.find("Content-Length: " + std::to_string(get.body.size())),
              std::string::npos);
}

TEST_F(ServerTest, RequestsTurnedAwayAreAnsweredAndLogged) {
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
        if (c.status == 405) {
            EXPECT_NE(reply.headers.find("Allow: GET, HEAD"), std::string::npos);
        }
    }
    // Nothing of what was sent reaches the log unless printable and short.
    for (const std::string& line : lines()) {
        EXPECT_LT(line.size(), 200U);
    }
    EXPECT_EQ(request(port(), "GET", "/dati.json").status, 200);
}

TEST_F(ServerTest, ASlowClientLosesOnlyItsOwnConnection) {
    // Half a request and then nothing: the server gives up on it after its read timeout,
    // answering everyone else meanwhile.
    std::thread slow([this] {
        const auto reply = sendAndRead(port(), "GET / HTTP/1.1\r\nHost:", std::chrono::seconds(5));
        EXPECT_TRUE(reply.closedByServer);
        EXPECT_EQ(reply.status, 0);
    });
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(request(port(), "GET", "/dati.json").status, 200);
    }
    slow.join();
    EXPECT_TRUE(logged("troppo lento"));
}

TEST_F(ServerTest, ConnectionsBeyondTheLimitAreClosed) {
    std::vector<std::thread> idle;
    for (int i = 0; i < 4; ++i) {
        idle.emplace_back([this] { sendAndRead(port(), "", std::chrono::seconds(4)); });
    }
    // Until the four are open on the server's side.
    for (int i = 0; i < 200 && server_->openConnections() < 4; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(server_->openConnections(), 4U);
    const auto refused = request(port(), "GET", "/dati.json");
    EXPECT_EQ(refused.status, 0);
    EXPECT_TRUE(refused.closedByServer);
    EXPECT_TRUE(logged("troppi collegamenti"));
    for (std::thread& thread : idle) {
        thread.join();
    }
    // Their read timeout closed them: there is room again.
    for (int i = 0; i < 200 && server_->openConnections() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(request(port(), "GET", "/dati.json").status, 200);
}

TEST_F(ServerTest, KeepsAConnectionForSeveralRequests) {
    const std::string one = "GET /dati.json HTTP/1.1\r\nHost: x\r\n\r\n";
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
