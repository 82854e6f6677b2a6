#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "led/glyph_table.h"
#include "web/live_snapshot.h"

namespace zanto::web {

// One answer of the server, made without a network so that it can be tested as it is.
struct Answer {
    int status = 200;
    std::string contentType;
    std::string body;
    // Whether the page changes from one moment to the next (no cache then).
    bool live = true;
    // The answer of one version of the data, «"5f3a-g12"»: a client that has it gets 304.
    std::string etag;
    bool gzip = false;  // the body is gzip-compressed
};

// The stream of the scoreboard's changes, «/diretta» (Server-Sent Events).
constexpr std::string_view streamPath = "/diretta";
// The pages answered from a cache per version, compressed for the clients that take gzip.
bool isCachedPage(std::string_view path);
// Whether the page is made from the day's races (its version is the day's), not from the
// race under way alone.
bool isDayPage(std::string_view path);

// The pages, built into the program: the scoreboard «/» (also «/?tabellone» for a projector),
// the day's races «/gare», the rankings «/classifica» and the data «/dati.json».
class Site {
  public:
    // The scoreboard draws its panels from the program's own glyphs.
    explicit Site(const GlyphTable& glyphs);

    // GET and HEAD only; a HEAD answer has the body a GET would have (the server leaves it out).
    Answer answer(std::string_view method, std::string_view target, const LiveSnapshot& snapshot,
                  std::chrono::steady_clock::time_point now) const;

  private:
    std::string scoreboardHead_;  // the page up to its data
    std::string scoreboardTail_;  // the page after its data
};

// The data of /dati.json at the moment `now` of the server's clock.
std::string dataJson(const LiveSnapshot& snapshot, std::chrono::steady_clock::time_point now);
// The scoreboard's data: the race under way without the day's races, «"intero":true».
std::string currentJson(const LiveSnapshot& snapshot, std::chrono::steady_clock::time_point now);
// What changed from `before` to `snapshot`, for a page that holds `before`: the clock always,
// the title, the addresses and each lane only when they changed.
std::string currentChange(const LiveSnapshot& snapshot, const LiveSnapshot& before,
                          std::chrono::steady_clock::time_point now);
// Whether the scoreboard would show the two the same (the clock aside).
bool sameOnScoreboard(const LiveSnapshot& a, const LiveSnapshot& b);
std::string racesPage(const LiveSnapshot& snapshot);
std::string rankingsPage(const LiveSnapshot& snapshot);
// The glyphs as the page reads them: for each code, the five column masks (bit r is row r).
std::string glyphJson(const GlyphTable& glyphs);

}  // namespace zanto::web
