#pragma once

#include <string>
#include <string_view>

#include "results/start_list.h"

namespace zanto {

// Whom a stop belongs to, read from the note typed after its times.
struct Runner {
    enum class Kind {
        none,        // an empty note: an unassigned stop
        entrant,     // the note's first word is a bib of the start list, or the note is the
                     // name of one of its runners
        unknownBib,  // the first word is a bib, but not one of the list
        text,        // any other note: a name as typed, of no runner of the list
    };
    Kind kind = Kind::none;
    const Entrant* entrant = nullptr;  // for Kind::entrant, from the list given
    int bib = 0;                       // for Kind::entrant (the list's) and Kind::unknownBib
    std::string text;                  // for Kind::text, the whole note
    std::string note;                  // what follows the bib, for the two bib kinds

    // What equal times are listed by (UTF-8): surname and name from the list, or the typed
    // text. What the outputs show is the name style's.
    std::string sortName() const;
    // The same runner in two stops, whichever race they are in.
    std::string key() const;
};

Runner runnerOf(const StartList& list, std::string_view note);

}  // namespace zanto
