// What the live results cost the timer: the timer thread's time for one stop with --rete, with
// a session of 1, 60 and 200 races on a day of 600 finishers, and with a day of 40,000 races
// in the archive; and the time from a stop to the data the pages are given.
//
// Boost 1.74's Asio uses std::exchange without including <utility> in C++20 mode.
#include <utility>

#include <benchmark/benchmark.h>

#include <array>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "fake_timer.h"

namespace {

using zanto::testing::FakeTimer;
using Clock = std::chrono::steady_clock;
constexpr int logBox = 400;

// `races` heats of ten finishers as the log holds them, starting at `hour` o'clock.
std::string racesText(int races, const char* date, int hour) {
    std::string text;
    char line[96];
    for (int r = 0; r < races; ++r) {
        const int minutes = hour * 60 + r;
        std::snprintf(line, sizeof line, "START>%s %02d:%02d:%02d\r\n", date, (minutes / 60) % 24,
                      minutes % 60, r % 60);
        text += line;
        for (int stop = 1; stop <= 10; ++stop) {
            std::snprintf(line, sizeof line, "STOP %2d]     %d.%02d%s %d\r\n", stop, 9 + stop / 4,
                          (stop * 7) % 100, stop == 1 ? "" : "    +0.07", 100 + stop);
            text += line;
        }
    }
    return text;
}

// The timer on the fake backend with --rete on loopback, the archive holding `archiveRaces`
// heats of its day and the log box `sessionRaces` more.
struct LiveTimer {
    LiveTimer(int sessionRaces, int archiveRaces) : timer({2003, 3, 14, 10, 0, 0, 0}, settings()) {
        std::ofstream(timer.working / "zanto.dat", std::ios::binary)
            << racesText(archiveRaces, "14-03-2003", 7) << "\r\n";
        timer.startUp();
        timer.app.mainWindow().setText(logBox, racesText(sessionRaces, "14-03-2003", 10));
        // The typing looked at: the server has the whole log before the stops begin.
        timer.runUntil(2'000);
    }
    static zanto::TimerSettings settings() {
        zanto::TimerSettings s = zanto::testing::withoutStartSplash();
        s.web = zanto::web::WebOptions{0, false, "127.0.0.1"};
        s.webLog = [](const std::string&) {};
        return s;
    }
    // One stop as the operator's key makes it, and the loop's turn that follows it.
    void stop() {
        timer.app.race().stopNextLane();
        timer.app.turn();
    }
    void newRaceWhenDone() {
        if (!timer.app.race().anyLaneRunning()) {
            timer.app.race().startRace();
            timer.app.turn();
        }
    }
    FakeTimer timer;
};

void stopWithLiveResults(benchmark::State& state) {
    LiveTimer live(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        live.newRaceWhenDone();
        state.ResumeTiming();
        live.stop();
    }
}
BENCHMARK(stopWithLiveResults)
    ->ArgNames({"session", "archive"})
    ->Args({1, 60})
    ->Args({60, 60})
    ->Args({200, 60})
    ->Args({1, 40'000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

// The same stop without --rete, for comparison.
void stopWithoutLiveResults(benchmark::State& state) {
    FakeTimer timer({2003, 3, 14, 10, 0, 0, 0});
    timer.startUp();
    timer.app.mainWindow().setText(logBox,
                                   racesText(static_cast<int>(state.range(0)), "14-03-2003", 10));
    timer.runUntil(2'000);
    for (auto _ : state) {
        state.PauseTiming();
        if (!timer.app.race().anyLaneRunning()) {
            timer.app.race().startRace();
            timer.app.turn();
        }
        state.ResumeTiming();
        timer.app.race().stopNextLane();
        timer.app.turn();
    }
}
BENCHMARK(stopWithoutLiveResults)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(50);

namespace net = boost::asio;
using tcp = net::ip::tcp;

// The body of one GET on a fresh connection.
std::string get(std::uint16_t port, const std::string& path) {
    net::io_context io;
    tcp::socket socket(io);
    socket.connect(tcp::endpoint(net::ip::make_address_v4("127.0.0.1"), port));
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    net::write(socket, net::buffer(request));
    std::string reply;
    boost::system::error_code ec;
    std::array<char, 64 * 1024> piece{};
    for (;;) {
        const std::size_t got = socket.read_some(net::buffer(piece), ec);
        reply.append(piece.data(), got);
        if (ec) {
            break;
        }
    }
    return reply;
}

// From the key's stop to the moment /dati.json, the data the pages are given, shows the lane
// stopped (the lane's own text, «"corsia":N,"corre":false»).
void stopToData(benchmark::State& state) {
    LiveTimer live(1, static_cast<int>(state.range(0)));
    const std::uint16_t port = live.timer.app.liveResults()->port();
    for (auto _ : state) {
        state.PauseTiming();
        live.newRaceWhenDone();
        const int lane = live.timer.app.raceState().lastStopped + 2;
        const std::string shown = "\"corsia\":" + std::to_string(lane) + ",\"corre\":false";
        state.ResumeTiming();
        const auto start = Clock::now();
        live.stop();
        while (get(port, "/dati.json").find(shown) == std::string::npos) {
            if (Clock::now() - start > std::chrono::seconds(30)) {
                state.SkipWithError("the stop never reached the data");
                return;
            }
        }
    }
}
BENCHMARK(stopToData)
    ->ArgName("archive")
    ->Arg(60)
    ->Arg(40'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

#if __has_include("web/live_facts.h")
// From the key's stop to the moment the scoreboard's stream, held open as a page holds it,
// brings the lane stopped.
void stopToStream(benchmark::State& state) {
    LiveTimer live(1, static_cast<int>(state.range(0)));
    const std::uint16_t port = live.timer.app.liveResults()->port();
    net::io_context io;
    tcp::socket socket(io);
    socket.connect(tcp::endpoint(net::ip::make_address_v4("127.0.0.1"), port));
    net::write(socket, net::buffer(std::string("GET /diretta HTTP/1.1\r\nHost: x\r\n\r\n")));
    std::string received;
    std::array<char, 16 * 1024> piece{};
    for (auto _ : state) {
        state.PauseTiming();
        live.newRaceWhenDone();
        const int lane = live.timer.app.raceState().lastStopped + 2;
        const std::string shown = "\"corsia\":" + std::to_string(lane) + ",\"corre\":false";
        received.clear();
        state.ResumeTiming();
        live.stop();
        while (received.find(shown) == std::string::npos) {
            received.append(piece.data(), socket.read_some(net::buffer(piece)));
        }
    }
}
BENCHMARK(stopToStream)
    ->ArgName("archive")
    ->Arg(60)
    ->Arg(40'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);
#endif

}  // namespace
