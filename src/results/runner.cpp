/*
 * Works out from a typed note whom a stop belongs to. runnerOf tries the first word as a bib, then
 * the whole note as a name in the list, and keeps it as plain text if both fail. The entrant
 * pointer leads into the StartList passed in, which must outlive the Runner.
 */
#include "results/runner.h"

#include "log/race_results.h"
#include "platform/windows1252.h"

namespace zanto {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::string Runner::sortName() const {
    switch (kind) {
        case Kind::entrant: {
            std::string name = entrant->surname;
            if (!name.empty() && !entrant->name.empty()) {
                name += ' ';
            }
            return name + entrant->name;
        }
        case Kind::text:
            return platform::utf8From1252(text);
        case Kind::unknownBib:
        case Kind::none:
            break;
    }
    return {};
}

std::string Runner::key() const {
    switch (kind) {
        case Kind::entrant:
        case Kind::unknownBib:
            // A runner found by name carries the list's bib, so both ways of typing give the same
            // key, such as "#12". The "=" below keeps typed text apart from these.
            return "#" + std::to_string(bib);
        case Kind::text:
            return "=" + text;
        case Kind::none:
            break;
    }
    return {};
}

Runner runnerOf(const StartList& list, std::string_view note) {
    note = withoutBlanks(note);
    Runner runner;
    if (note.empty()) {
        return runner;
    }
    std::size_t wordEnd = 0;
    while (wordEnd < note.size() && !isBlank(note[wordEnd])) {
        ++wordEnd;
    }
    // "12 caduto" gives bib 12, while "12a" is no bib and goes on to the name search.
    if (const int bib = bibOf(note.substr(0, wordEnd)); bib != 0) {
        runner.bib = bib;
        runner.note = std::string(withoutBlanks(note.substr(wordEnd)));
        runner.entrant = list.find(bib);
        runner.kind = runner.entrant ? Runner::Kind::entrant : Runner::Kind::unknownBib;
        return runner;
    }
    if (const Entrant* named = list.findByName(note)) {
        runner.kind = Runner::Kind::entrant;
        runner.entrant = named;
        runner.bib = named->bib;
        return runner;
    }
    runner.kind = Runner::Kind::text;
    runner.text = std::string(note);
    return runner;
}

}  // namespace zanto
