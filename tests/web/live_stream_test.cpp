// The pages hear of changes as they happen: the scoreboard's stream, versions answered 304,
// the big pages compressed. The whole timer on the fake backend, its server on loopback.
#include <gtest/gtest.h>

#include <string>

#include "fake_timer.h"
#include "http_exchange.h"
#include "stream_client.h"
#include "web/gzip.h"
#include "web/live_results.h"

namespace zanto {
namespace {

using testing::FakeTimer;
using testing::sendAndRead;
using testing::StreamClient;

// The timer runs on a simulated clock that moves only with runUntil, while its web server answers
// on real sockets. The tests call startUp before they ask for the port or a page.
struct StreamTimer {
    StreamTimer() : timer({2003, 3, 14, 10, 25, 0, 0}, settings()) {}
    // Static because it is called while `timer` is being constructed, before there is a complete
    // object to call it on.
    static TimerSettings settings() {
        TimerSettings s = testing::withoutStartSplash();
        s.web = web::WebOptions{0, false, "127.0.0.1"};
        s.webLog = [](const std::string&) {};
        return s;
    }
    std::uint16_t port() { return timer.app.liveResults()->port(); }
    // Each extra header must bring its own line end. The closing header is added last, so the
    // server ends the connection and the read does not have to time out.
    testing::HttpReply get(const std::string& path, const std::string& headers = {}) {
        return sendAndRead(port(), "GET " + path + " HTTP/1.1\r\nHost: x\r\n" + headers +
                                       "Connection: close\r\n\r\n");
    }
    FakeTimer timer;
};

// Finds a header by its exact spelling and returns an empty string when it is missing. The line
// break put before the name keeps it from matching in the middle of another header's name.
std::string headerValue(const testing::HttpReply& reply, const std::string& name) {
    const std::size_t at = reply.headers.find("\r\n" + name + ": ");
    if (at == std::string::npos) {
        return {};
    }
    // The 4 covers the line break before the name and the colon and space after it: for ETag the
    // value begins 8 characters past `at`. If no line break follows, substr stops at the end of
    // the text.
    const std::size_t begin = at + name.size() + 4;
    return reply.headers.substr(begin, reply.headers.find("\r\n", begin) - begin);
}

// Moves on by one character after each match, so overlapping ones count too: "aa" is found twice
// in "aaa".
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(LiveStream, EachStopOfAScriptedRaceReachesTheStreamBeforeTheNext) {
    StreamTimer web;
    ASSERT_TRUE(web.timer.startUp());
    ASSERT_TRUE(web.timer.runUntil(500));
    StreamClient page(web.port(), "/diretta");
    // `at` is carried from wait to wait, so each text must come after the one before it, and an
    // early event cannot satisfy a later check.
    std::size_t at = page.waitFor("text/event-stream");
    ASSERT_NE(at, std::string::npos) << page.received();
    // The whole scoreboard first.
    at = page.waitFor("\"intero\":true", at);
    ASSERT_NE(at, std::string::npos) << page.received();

    web.timer.key(1'000, 'V');
    ASSERT_TRUE(web.timer.runUntil(1'500));
    at = page.waitFor("\"corre\":true", at);
    ASSERT_NE(at, std::string::npos) << page.received();
    at = page.waitFor("\n\n", at);  // the end of the start's event
    // The start was at 1,000 ms, so the key at 13,340 shows 12.34, the one at 14,100 shows 13.10
    // and the one at 15,000 shows 14.00.
    const struct {
        std::int64_t ms;
        const char* shown;
    } stops[] = {
        {13'340, "{\"corsia\":1,\"corre\":false,\"tempo\":\"   12.34\""},
        {14'100, "{\"corsia\":2,\"corre\":false,\"tempo\":\"   13.10\""},
        {15'000, "{\"corsia\":3,\"corre\":false,\"tempo\":\"   14.00\""},
    };
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.shown);
        web.timer.key(stop.ms, 'S');
        // The clock goes only 200 ms past the stop, and the next key is not pressed until this
        // stop has been read from the stream.
        ASSERT_TRUE(web.timer.runUntil(stop.ms + 200));
        const std::size_t before = at;
        at = page.waitFor(stop.shown, at);
        ASSERT_NE(at, std::string::npos) << page.received().substr(before);
        // A stop sends the lane that changed, not the whole board.
        const std::string event = page.received().substr(before, at - before);
        EXPECT_EQ(event.find("\"intero\""), std::string::npos) << event;
        EXPECT_EQ(count(event, "\"corsia\":"), 1U) << event;
    }
    // Each event says which version it brings, for a page that comes back.
    EXPECT_NE(page.received().find("\nid: "), std::string::npos);
}

TEST(LiveStream, NothingIsSentWhileNothingChanges) {
    StreamTimer web;
    ASSERT_TRUE(web.timer.startUp());
    web.timer.key(0, 'V');
    web.timer.key(5'000, 'S');
    ASSERT_TRUE(web.timer.runUntil(6'000));
    StreamClient page(web.port(), "/diretta");
    const std::size_t at = page.waitFor("\"intero\":true");
    ASSERT_NE(at, std::string::npos);
    // Turns of the loop, the typing looked at, time passing: the scoreboard stays as it was.
    ASSERT_TRUE(web.timer.runUntil(9'000));
    // Here npos is the good outcome: 400 ms go by with no new event after the first full board.
    EXPECT_EQ(page.waitFor("event: ora", at, std::chrono::milliseconds(400)), std::string::npos)
        << page.received().substr(at);

    // A page that comes back with the id it last had is sent nothing until a change.
    const std::string text = page.received();
    // Takes the last id received, skipping the 4 characters of "id: ", up to the end of its line.
    const std::size_t idAt = text.rfind("id: ") + 4;
    const std::string id = text.substr(idAt, text.find('\n', idAt) - idAt);
    StreamClient back(web.port(), "/diretta", "Last-Event-ID: " + id + "\r\n");
    // Waiting for the stream's opening first makes the silence below mean something: the
    // connection is known to be up.
    const std::size_t header = back.waitFor("retry:");
    ASSERT_NE(header, std::string::npos);
    EXPECT_EQ(back.waitFor("event: ora", header, std::chrono::milliseconds(400)),
              std::string::npos);
    // The stop at 5,000 took lane 1, so this one is lane 2. It shows that the returning page was
    // quiet and not cut off.
    web.timer.key(10'000, 'S');
    ASSERT_TRUE(web.timer.runUntil(10'500));
    EXPECT_NE(back.waitFor("\"corsia\":2,\"corre\":false", header), std::string::npos)
        << back.received();
}

TEST(LiveStream, AVersionAlreadyHeldIsAnswered304) {
    StreamTimer web;
    ASSERT_TRUE(web.timer.startUp());
    web.timer.key(0, 'V');
    web.timer.key(5'000, 'S');
    ASSERT_TRUE(web.timer.runUntil(6'000));
    for (const char* path : {"/", "/gare", "/classifica"}) {
        SCOPED_TRACE(path);
        const auto first = web.get(path);
        ASSERT_EQ(first.status, 200);
        const std::string tag = headerValue(first, "ETag");
        ASSERT_FALSE(tag.empty()) << first.headers;
        const auto again = web.get(path, "If-None-Match: " + tag + "\r\n");
        EXPECT_EQ(again.status, 304);
        EXPECT_TRUE(again.body.empty());
        EXPECT_EQ(headerValue(again, "ETag"), tag);
        // A tag the server never gave must bring the whole page again.
        EXPECT_EQ(web.get(path, "If-None-Match: \"altro\"\r\n").status, 200);
    }
    // A stop is a new version of every one of them.
    const std::string races = headerValue(web.get("/gare"), "ETag");
    const std::string board = headerValue(web.get("/"), "ETag");
    web.timer.key(7'000, 'S');
    ASSERT_TRUE(web.timer.runUntil(8'000));
    const auto changed = web.get("/gare", "If-None-Match: " + races + "\r\n");
    EXPECT_EQ(changed.status, 200);
    // The race started at 0, so the stop at 7,000 ms reads 7.00.
    EXPECT_NE(changed.body.find("7.00"), std::string::npos);
    EXPECT_NE(headerValue(changed, "ETag"), races);
    EXPECT_EQ(web.get("/", "If-None-Match: " + board + "\r\n").status, 200);
}

TEST(LiveStream, GzipAnswersHoldTheSameBytes) {
    StreamTimer web;
    ASSERT_TRUE(web.timer.startUp());
    web.timer.key(0, 'V');
    web.timer.key(5'000, 'S');
    web.timer.key(6'000, 'S');
    ASSERT_TRUE(web.timer.runUntil(7'000));
    // A coding with q=0 is refused by the client, so the third case must get plain bytes although
    // it names gzip. In the second gzip is accepted, if less liked than br.
    const struct {
        const char* header;
        bool gzip;
    } asks[] = {
        {"Accept-Encoding: gzip, deflate, br\r\n", true},
        {"Accept-Encoding: br;q=1.0, gzip;q=0.5\r\n", true},
        {"Accept-Encoding: gzip;q=0\r\n", false},
        {"Accept-Encoding: identity\r\n", false},
        {"", false},
    };
    for (const char* path : {"/", "/gare", "/classifica"}) {
        const auto plain = web.get(path);
        ASSERT_EQ(plain.status, 200);
        for (const auto& ask : asks) {
            SCOPED_TRACE(std::string(path) + " " + ask.header);
            const auto reply = web.get(path, ask.header);
            ASSERT_EQ(reply.status, 200);
            EXPECT_EQ(headerValue(reply, "Content-Encoding"), ask.gzip ? "gzip" : "");
            // Expected on plain answers too: a cache has to know that the same address can give
            // either form.
            EXPECT_EQ(headerValue(reply, "Vary"), "Accept-Encoding");
            EXPECT_EQ(ask.gzip ? web::gunzipped(reply.body) : reply.body, plain.body);
            // Each representation has a validator of its own, answered 304 when held.
            const std::string tag = headerValue(reply, "ETag");
            // The tag equals the plain page's exactly when the answer is not compressed.
            EXPECT_EQ(tag == headerValue(plain, "ETag"), !ask.gzip);
            // The same Accept-Encoding goes with the tag, as the tag belongs to that form of the
            // page.
            EXPECT_EQ(
                web.get(path, std::string(ask.header) + "If-None-Match: " + tag + "\r\n").status,
                304);
            if (ask.gzip) {
                EXPECT_LT(reply.body.size(), plain.body.size());
            }
        }
    }
}

TEST(Gzip, RoundTripsAndRefusesWhatIsNotGzip) {
    // No bytes, a single one, a long run that packs well, and text with UTF-8 and control
    // characters.
    const std::string texts[] = {"", "a", std::string(100'000, 'x'), "\xC3\xA8 \x01\x02 <b>"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        const std::string packed = web::gzipped(text);
        // A gzip member has a header of at least 10 bytes and a trailer of 8, even around empty
        // text. It opens with the two bytes checked next.
        ASSERT_GE(packed.size(), 18U);
        EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1F);
        EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x8B);
        EXPECT_EQ(web::gunzipped(packed), text);
    }
    // Refused input gives an empty string, as a packed empty text does, so the result alone does
    // not tell the two apart.
    EXPECT_EQ(web::gunzipped("not gzip at all"), "");
}

}  // namespace
}  // namespace zanto
