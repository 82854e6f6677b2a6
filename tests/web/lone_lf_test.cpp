// Archives with a lone LF (an editor's line end inside the log's CR LF lines): every output
// reads them through the one line splitter, so the export, risultati.csv, the day's sheet and
// the live data list the same finishers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/console_actions.h"
#include "log_window.h"
#include "results/day_files.h"
#include "results/results_file.h"
#include "web/live_snapshot.h"
#include "web/site.h"

namespace zanto {
namespace {

using Finishers = std::vector<std::string>;  // «9.12 A1», in their order

// The finishers of CSV rows: the time (decimal point) and the note, fields read as RFC 4180
// writes them.
Finishers ofCsv(const std::string& csv) {
    // One row is open from the start and each CR LF opens another, so a text that ends in CR LF
    // leaves a last row without fields, which the size check below drops.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    // The search finds the header's CR LF and reading starts just after it. On an empty text npos
    // + 2 wraps to 1, the loop does not run and the list is empty.
    for (std::size_t i = csv.find("\r\n") + 2; i < csv.size(); ++i) {  // after the header
        const char c = csv[i];
        if (quoted) {
            // Two quotes inside a quoted field stand for one, so the second is skipped here. A
            // single quote closes the field, and semicolons and line ends count as separators
            // again.
            if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            rows.back().push_back(field);
            // Only the pair ends a row. A lone LF or CR falls through to the last branch and stays
            // in its field, so one that slipped into a note would show up in the comparison.
            field.clear();
        } else if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
            rows.back().push_back(field);
            field.clear();
            rows.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    Finishers out;
    for (const auto& fields : rows) {
        // The time is the fifth field and the note the seventh, so a shorter row cannot be read
        // and is left out. A time of 9,12 with the note A1 becomes «9.12 A1».
        if (fields.size() > 6) {
            std::string time = fields[4];
            std::replace(time.begin(), time.end(), ',', '.');
            out.push_back(time + " " + fields[6]);
        }
    }
    return out;
}

// A JSON string's inside as text: the escapes the data writes.
std::string unescaped(const std::string& json) {
    std::string out;
    for (std::size_t i = 0; i < json.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept as it is.
        if (json[i] != '\\' || i + 1 == json.size()) {
            out += json[i];
            continue;
        }
        const char next = json[++i];
        if (next == 'n') {
            out += '\n';
        } else if (next == 'r') {
            out += '\r';
        } else if (next == 't') {
            out += '\t';
        } else if (next == 'u' && i + 4 < json.size()) {
            out += static_cast<char>(std::stoi(json.substr(i + 1, 4), nullptr, 16));
            i += 4;
        } else {
            out += next;
        }
    }
    return out;
}

// The finishers of the sheet's races: the time and the name cells of each race's rows.
Finishers ofSheet(const std::string& html) {
    Finishers out;
    // A sheet without the races heading counts as one with no finishers.
    const std::size_t from = html.find("<h2>Le gare</h2>");
    if (from == std::string::npos) {
        return out;
    }
    // What comes before the heading is cut off, so that rows of the same shape higher up in the
    // sheet are not counted as finishers.
    const std::string races = html.substr(from);
    // The first group is the second cell, the time, and the second group is the fifth cell, the
    // name. The two cells between them must be there but are not kept.
    const std::regex row(
        "<tr><td class=\"n\">\\d+</td><td class=\"n\">([^<]*)</td><td class=\"n wide\">[^<]*</td>"
        "<td class=\"n\">[^<]*</td><td>([^<]*)</td>");
    for (auto it = std::sregex_iterator(races.begin(), races.end(), row);
         it != std::sregex_iterator(); ++it) {
        out.push_back((*it)[1].str() + " " + (*it)[2].str());
    }
    return out;
}

// The finishers of /dati.json's races, oldest race first as the others list them.
Finishers ofData(const std::string& json) {
    std::vector<Finishers> races;
    // Inside the name a backslash takes the next character with it, so an escaped quote does not
    // end the match early.
    const std::regex finisher(
        "\"tempo\":\"([^\"]*)\",\"distacco\":\"[^\"]*\",\"nome\":\"((?:[^\"\\\\]|\\\\.)*)\"");
    const std::string opening = "\"arrivati\":[";
    for (std::size_t at = json.find(opening); at != std::string::npos;) {
        const std::size_t next = json.find(opening, at + 1);
        // Each piece runs from one race's opening to the next. For the last race next is npos, and
        // substr cuts the oversized count down to the end of the text.
        const std::string inside = json.substr(at, next - at);
        Finishers one;
        for (auto f = std::sregex_iterator(inside.begin(), inside.end(), finisher);
             f != std::sregex_iterator(); ++f) {
            one.push_back((*f)[1].str() + " " + unescaped((*f)[2].str()));
        }
        races.push_back(one);
        at = next;
    }
    Finishers out;
    // The data lists the newest race first, so the races are walked backwards, while the finishers
    // inside each race keep their order.
    for (auto it = races.rbegin(); it != races.rend(); ++it) {
        out.insert(out.end(), it->begin(), it->end());
    }
    return out;
}

std::string readAll(std::FILE* file) {
    // The stream was just written and stands at its end. The rewind goes back to the start, and C
    // also requires such a repositioning between writing and reading the same stream.
    std::rewind(file);
    std::string text;
    char piece[4096];
    while (const std::size_t got = std::fread(piece, 1, sizeof piece, file)) {
        text.append(piece, got);
    }
    return text;
}

// Each log is saved once, then the four outputs are read back into the same «time note» form and
// compared with the export. A list given in the case also pins the export itself; without one the
// test only asks for agreement.
TEST(LoneLf, TheExportTheResultsFileTheSheetAndTheDataListTheSameFinishers) {
    struct Case {
        const char* what;
        const char* log;
        Finishers expected;  // empty: whatever the export lists, as long as all agree
    };
    const Case cases[] = {
        {"an LF alone after the start line",
         "START>14-05-2026 09:00:00\r\n\nSTOP  1]     9.12 A1\r\nSTOP  2]     9.40    +0.28 A2\r\n",
         {"9.12 A1", "9.40 A2"}},
        {"an LF inside a note",
         "START>14-05-2026 09:00:00\r\nSTOP  1]     9.12 A1\nB\r\nSTOP  2]     9.40    +0.28 "
         "A2\r\n",
         {}},
        {"an LF ending a stop line",
         "START>14-05-2026 09:00:00\r\nSTOP  1]     9.12 A1\nSTOP  2]     9.40    +0.28 A2\r\n"
         "STOP  3]     9.50    +0.10 A3\r\n",
         {}},
        {"an LF between races",
         "START>14-05-2026 09:00:00\r\nSTOP  1]     9.12 A1\r\n\n\r\nSTART>14-05-2026 09:05:00"
         "\r\nSTOP  1]     8.00 B1\r\n",
         {}},
        {"an LF before a title",
         "START>14-05-2026 09:00:00\r\n\n60 M\r\nSTOP  1]     9.12 A1\r\n",
         {}},
        {"LF line ends only",
         "START>14-05-2026 09:00:00\nSTOP  1]     9.12 A1\nSTOP  2]     9.40    +0.28 A2\n",
         {}},
        {"CR LF only, for comparison",
         "START>14-05-2026 09:00:00\r\nSTOP  1]     9.12 A1\r\nSTOP  2]     9.40    +0.28 A2\r\n",
         {"9.12 A1", "9.40 A2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::LogWindow place;
        // The hook has to be in place before saveArchive below, because risultati.csv is written
        // from the finishers that the save hands over.
        place.log.afterEachSave(
            [&](std::string_view, const std::vector<FinisherRow>& finishers, SaveReport& report) {
                addSavedResults(place.archive, finishers, StartList(), report);
            });
        place.window.setText(400, c.log);
        ASSERT_TRUE(place.log.saveArchive().ok);
        // The archive must hold the log byte for byte, plus one CR LF at the end. If the save
        // changed the lone LF, the comparisons below would no longer test it.
        ASSERT_EQ(place.folder.read("zanto.dat"), std::string(c.log) + "\r\n");

        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        ASSERT_EQ(exportResults(place.archive, {}, out, err), 0);
        const Finishers exported = ofCsv(readAll(out));
        std::fclose(out);
        std::fclose(err);
        if (!c.expected.empty()) {
            EXPECT_EQ(exported, c.expected);
        }

        // A missing results file counts as an empty list, which agrees with an export that found
        // no finishers.
        const Finishers saved = std::filesystem::exists(resultsPathFor(place.archive))
                                    ? ofCsv(place.folder.read("risultati.csv"))
                                    : Finishers{};
        EXPECT_EQ(saved, exported) << "risultati.csv";

        // Every case starts its races on 14-05-2026, so this one day's sheet covers them all.
        const DayFiles files = writeRankingFiles(place.archive, {"2026-05-14"}, StartList());
        ASSERT_TRUE(files.failure.ok);
        EXPECT_EQ(ofSheet(place.folder.read("classifica-2026-05-14.html")), exported)
            << "the sheet";

        web::SnapshotMaker maker(place.archive, false);
        web::TimerFacts facts;
        // The log box is given as empty, so the races in the data have to come from the saved
        // archive.
        facts.log.read = std::make_shared<const std::string>();
        facts.log.added = std::make_shared<const std::vector<std::string>>();
        // 36000 seconds are 10:00:00, the same moment as localTime below and later than the starts
        // in the cases.
        facts.timeOfDay = 36000;
        facts.localTime = {2026, 5, 14, 10, 0, 0, 0};
        web::LiveSnapshot snapshot = maker.current(facts);
        snapshot.races = maker.day(facts, false).races;
        EXPECT_EQ(ofData(web::dataJson(snapshot, snapshot.madeAt)), exported) << "/dati.json";
    }
}

}  // namespace
}  // namespace zanto
