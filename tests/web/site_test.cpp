/*
 * Asks the site for its answers directly, without a server or a timer. Each test builds a snapshot
 * by hand and passes it with a method, a target and the moment of the answer, then searches the
 * returned body or status. One helper makes the snapshot around a typed name, which it puts both
 * in the first lane and in a past race, so one text can be followed through several pages.
 */
#include "web/site.h"

#include <gtest/gtest.h>

#include "led/font_source.h"

namespace zanto::web {
namespace {

using Clock = std::chrono::steady_clock;

GlyphTable loadedGlyphs() {
    GlyphTable glyphs;
    glyphs.load(fontSource());
    return glyphs;
}

// A name as the pages' full name style shows a typed one.
ShownText shown(const std::string& typed) {
    return NameStyle::full().typed(typed);
}

// The numbers agree with each other: 37527 seconds are 10:25:27, which is 20 seconds after the
// start at 10:25:07. Lane 1 has stopped and the others run, so both kinds of lane are in the data.
LiveSnapshot raceWith(const std::string& typed) {
    const ShownText name = shown(typed);
    LiveSnapshot snapshot;
    snapshot.version = 7;
    snapshot.heading = NameStyle::full().text("PARTENZA ORE 10:25:07");
    snapshot.madeAt = Clock::now();
    snapshot.elapsed = 20;
    snapshot.timeOfDay = 37527;
    snapshot.lanes[0] = {false, "   12.34", name};
    for (std::size_t lane = 1; lane < snapshot.lanes.size(); ++lane) {
        snapshot.lanes[lane].running = true;
    }
    snapshot.anyRunning = true;
    // Newest first, the order the pages are expected to keep.
    snapshot.races = {
        RaceNow{"2003-03-14", "10:25:07", 2, {FinisherNow{1, "12.34", "", name}}},
        RaceNow{"2003-03-14", "09:10:00", 1, {FinisherNow{1, "13.00", "", shown("X")}}}};
    snapshot.addresses = {"http://192.168.1.20:8765/"};
    return snapshot;
}

TEST(Site, PagesAndDataHoldTheRace) {
    const Site site(loadedGlyphs());
    const LiveSnapshot snapshot = raceWith("MARCO ROSSI");
    // The answer is asked for 1.5 seconds after the snapshot was made, to show that the time is
    // worked out at the answer and not copied from the snapshot.
    const auto now = snapshot.madeAt + std::chrono::milliseconds(1500);

    const Answer data = site.answer("GET", "/dati.json", snapshot, now);
    EXPECT_EQ(data.status, 200);
    EXPECT_EQ(data.contentType, "application/json; charset=utf-8");
    EXPECT_NE(data.body.find("\"versione\":7"), std::string::npos);
    // The running time counts on from the snapshot: 20 s then, 21.5 s at the answer.
    EXPECT_NE(data.body.find("\"tempo\":21.500"), std::string::npos) << data.body;
    EXPECT_NE(data.body.find("{\"corsia\":1,\"corre\":false,\"tempo\":\"   12.34\","
                             "\"nome\":\"MARCO ROSSI\"}"),
              std::string::npos);
    EXPECT_NE(data.body.find("\"indirizzi\":[\"http://192.168.1.20:8765/\"]"), std::string::npos);
    // Newest first, as they came.
    EXPECT_LT(data.body.find("10:25:07"), data.body.find("09:10:00"));

    const Answer board = site.answer("GET", "/?tabellone", snapshot, now);
    EXPECT_EQ(board.status, 200);
    EXPECT_NE(board.body.find("<span class=\"nome\">MARCO ROSSI</span>"), std::string::npos);
    EXPECT_NE(board.body.find("<span class=\"tempo\">   12.34</span>"), std::string::npos);
    EXPECT_NE(board.body.find("http://192.168.1.20:8765/"), std::string::npos);
    EXPECT_NE(board.body.find("var qrcode = function"), std::string::npos);
    EXPECT_NE(board.body.find("Schermo intero"), std::string::npos);
    // Nothing from outside: no address the page would fetch besides its own data.
    EXPECT_EQ(board.body.find("src=\"http"), std::string::npos);
    EXPECT_EQ(board.body.find("href=\"http"), std::string::npos);

    const Answer races = site.answer("GET", "/gare", snapshot, now);
    // The date is kept as 2003-03-14 and shown with the day first.
    EXPECT_NE(races.body.find("Gara 2 del 14/03/2003, partenza ore 10:25:07"), std::string::npos);
    EXPECT_LT(races.body.find("Gara 2 del"), races.body.find("Gara 1 del"));
}

TEST(Site, GlyphsAreTheProgramsOwn) {
    const GlyphTable glyphs = loadedGlyphs();
    const std::string json = glyphJson(glyphs);
    // «!» (33) is a column of dots in the middle with a gap: rows 0-4 and 6 lit, 5 not.
    std::string expected = "[0,0," + std::to_string(0b1011111) + ",0,0]";
    std::size_t at = 0;
    // Each pass finds the end of the current glyph and moves 2 characters on, past the bracket and
    // comma, to the opening bracket of the next. From code 0, 33 passes arrive at code 33.
    for (int code = 0; code < 33; ++code) {
        at = json.find("],[", at) + 2;
    }
    EXPECT_EQ(json.substr(at, expected.size()), expected);
}

TEST(Site, TypedMarkupStaysText) {
    const Site site(loadedGlyphs());
    // The note holds all five characters that matter in HTML: the two angle brackets, both quotes
    // and the ampersand.
    const std::string note = "<SCRIPT>ALERT(\"X\")</SCRIPT> ' & \"";
    LiveSnapshot snapshot = raceWith(note);
    snapshot.rankingsHtml.clear();
    for (const char* path : {"/", "/dati.json", "/gare", "/classifica"}) {
        SCOPED_TRACE(path);
        const Answer answer = site.answer("GET", path, snapshot, snapshot.madeAt);
        EXPECT_EQ(answer.body.find("<SCRIPT>"), std::string::npos);
        EXPECT_EQ(answer.body.find("ALERT(\"X\")"), std::string::npos);
    }
    // In HTML each of the five becomes an entity, the apostrophe as &#39;.
    EXPECT_NE(
        site.answer("GET", "/gare", snapshot, snapshot.madeAt)
            .body.find("&lt;SCRIPT&gt;ALERT(&quot;X&quot;)&lt;/SCRIPT&gt; &#39; &amp; &quot;"),
        std::string::npos);
    EXPECT_NE(site.answer("GET", "/dati.json", snapshot, snapshot.madeAt)
                  .body.find("\\u003cSCRIPT\\u003eALERT(\\\"X\\\")\\u003c/SCRIPT\\u003e ' "
                             "\\u0026 \\\""),
              std::string::npos);
}

TEST(Site, OnlyGetAndHeadOnKnownPaths) {
    const Site site(loadedGlyphs());
    const LiveSnapshot snapshot = raceWith("A");
    struct Case {
        const char* method;
        const char* target;
        int status;
    };
    // A query after the path does not change the status. Methods are compared with their case, so
    // «get» is refused with 405, while an unknown path, the archive's name or an empty target
    // gives 404.
    const Case cases[] = {
        {"GET", "/", 200},          {"HEAD", "/dati.json", 200},
        {"GET", "/gare?x=1", 200},  {"GET", "/classifica", 200},
        {"POST", "/", 405},         {"PUT", "/dati.json", 405},
        {"DELETE", "/gare", 405},   {"get", "/", 405},
        {"GET", "/zanto.dat", 404}, {"GET", "/../zanto.dat", 404},
        {"GET", "", 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.target);
        EXPECT_EQ(site.answer(c.method, c.target, snapshot, snapshot.madeAt).status, c.status);
    }
}

TEST(Site, RankingsSheetOrItsAbsence) {
    const Site site(loadedGlyphs());
    LiveSnapshot snapshot = raceWith("A");
    // The snapshot's rankings are still empty here, so the page answers with a notice that they
    // are not available yet.
    EXPECT_NE(site.answer("GET", "/classifica", snapshot, snapshot.madeAt)
                  .body.find("non \xC3\xA8 ancora disponibile"),
              std::string::npos);
    // The rankings go into the page as markup, unlike typed names, which are escaped. Whatever
    // fills this field must therefore have escaped the names in it already.
    snapshot.rankingsHtml = "<table class=\"classifica\"></table>";
    EXPECT_NE(site.answer("GET", "/classifica", snapshot, snapshot.madeAt)
                  .body.find("<table class=\"classifica\"></table>"),
              std::string::npos);
}

}  // namespace
}  // namespace zanto::web
