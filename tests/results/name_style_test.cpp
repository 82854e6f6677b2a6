/*
 * Checks what a page shows of a runner under the full and the reserved name style. The reserved
 * style is made from a start list, because it needs the list's surnames to shorten them in typed
 * notes and in titles. A shared list serves the first tests, and the later ones read small lists
 * of their own for the odd cases: a whole name in one column, a column of blanks, and a first name
 * that is also somebody's surname.
 */
#include "results/name_style.h"

#include <gtest/gtest.h>

#include "results/live_races.h"

namespace zanto {
namespace {

// Texts in Windows-1252 as the log and the list hold them; shown texts in UTF-8.
const StartList& list() {
    // Read at the first call and kept until the program ends, so entries and styles taken from it
    // in one statement stay valid in the next ones.
    static const StartList read = StartList::read(
        "Pettorale;Cognome;Nome;Classe\r\n"
        "1;ROSSI;Marco;2A\r\n"
        "2;Conti;Zo\xEB;2A\r\n"
        "3;De Luca;Anna Maria;3B\r\n"
        "4;Greco;Pietro;3B\r\n");
    return read;
}

TEST(NameStyle, FullNamesReadNameThenSurname) {
    const NameStyle names = NameStyle::full();
    EXPECT_FALSE(names.isReserved());
    EXPECT_EQ(names.entrant(*list().find(1)).utf8(), "Marco ROSSI");
    EXPECT_EQ(names.entrant(*list().find(2)).utf8(), "Zo\xC3\xAB Conti");
    EXPECT_EQ(names.typed("CONTI ZO\xCB").utf8(), "CONTI ZO\xC3\x8B") << "typed, as typed";
    EXPECT_EQ(names.text("60 M ROSSI").utf8(), "60 M ROSSI");
    // The bib decides the runner, and the word typed after it does not become part of the name. A
    // bib the list does not have gives an empty name here, not the number.
    EXPECT_EQ(names.runner(runnerOf(list(), "1 CADUTO")).utf8(), "Marco ROSSI");
    EXPECT_EQ(names.runner(runnerOf(list(), "99")).utf8(), "") << "a bib not in the list";
}

TEST(NameStyle, ReservedShowsNameAndInitialOrInitialsOnly) {
    const NameStyle names = NameStyle::reserved(list());
    struct Case {
        const char* what;
        ShownText shown;
        const char* expected;
    };
    // The shown texts are computed while this table is built, before the loop starts: a crash in
    // one of them carries no trace of its row. In titles a surname of some length is found inside
    // other words, as LUCA in DELUCA, which leaves "DEL.". The short DE counts only as a word of
    // its own: "CADETTE DE" becomes "CADETTE D.", though CADETTE contains those two letters too.
    const Case cases[] = {
        {"a runner of the list", names.entrant(*list().find(1)), "Marco R."},
        {"an accented name", names.entrant(*list().find(2)), "Zo\xC3\xAB C."},
        {"a surname of two words", names.entrant(*list().find(3)), "Anna Maria D."},
        {"the runner by bib", names.runner(runnerOf(list(), "4")), "Pietro G."},
        {"a typed runner, surname first", names.typed("CONTI ZO\xCB"), "Zo\xC3\xAB C."},
        {"a typed runner, name first, small letters", names.typed("zoe conti"), "Zo\xC3\xAB C."},
        {"a typed runner, three words", names.typed("anna maria de luca"), "Anna Maria D."},
        {"a typed surname alone", names.typed("GRECO"), "G."},
        {"a typed name not in the list", names.typed("MARIO BIANCHI"), "M. B."},
        {"typed with blanks around", names.typed("  MARIO   BIANCHI "), "M. B."},
        {"a note of words", names.typed("CADUTA ROVINOSA"), "C. R."},
        {"no letters stay", names.typed("2.36 +0.5"), "2.36 +0.5"},
        {"glued to a number", names.typed("2.36ROSSI"), "R."},
        {"a title keeps its words", names.text("60 M CADETTE BATT. 3"), "60 M CADETTE BATT. 3"},
        {"a surname in a title", names.text("FINALE ROSSI"), "FINALE R."},
        {"a surname glued in a title", names.text("GARA3ROSSI-CONTI"), "GARA3R.-C."},
        {"any case and accents", names.text("rossi, CONT\xCC, greco"), "r., C., g."},
        {"a surname of two words", names.text("PREMIO DE LUCA"), "PREMIO D."},
        {"one word of it, glued or not", names.text("LUCA? no: DELUCA"), "L.? no: DEL."},
        {"a short word alone only", names.text("CADETTE DE"), "CADETTE D."},
        {"a class", names.listText("2A"), "2A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.shown.utf8(), c.expected);
    }
}

TEST(NameStyle, TheLivePagesNameEachStopAsTheStyleSays) {
    struct Case {
        const char* note;
        const char* full;
        const char* reserved;
    };
    const Case cases[] = {
        {"1", "Marco ROSSI", "Marco R."},
        {"1 CADUTO", "Marco ROSSI", "Marco R."},
        {"5 COLOMBO", "5 COLOMBO", "5 C."},  // a bib the list does not have: as typed
        {"CONTI ZO\xCB", "Zo\xC3\xAB Conti", "Zo\xC3\xAB C."},  // a typed runner is that runner
        {"", "", ""},
    };
    const NameStyle full = NameStyle::full();
    const NameStyle reserved = NameStyle::reserved(list());
    // Each note goes through both styles. "5 COLOMBO" has a bib outside the list, so it falls back
    // to the typed text, and only the reserved style shortens the name in it; the number stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(shownRunner(c.note, list(), full).utf8(), c.full);
        EXPECT_EQ(shownRunner(c.note, list(), reserved).utf8(), c.reserved);
    }
}

TEST(NameStyle, AWholeNameInOneColumnShowsOnlyItsInitials) {
    // The column's header makes no difference: with only one name column nothing tells the surname
    // from the first name, so both words are reduced, in the order in which they stand. The typed
    // "MARCO ROSSI" therefore gives "M. R.", not "R. M.".
    for (const char* header : {"Pettorale;Nome\r\n", "Pettorale;Cognome\r\n"}) {
        SCOPED_TRACE(header);
        const StartList one = StartList::read(std::string(header) + "5;ROSSI MARCO\r\n");
        const NameStyle names = NameStyle::reserved(one);
        EXPECT_EQ(names.entrant(*one.find(5)).utf8(), "R. M.");
        EXPECT_EQ(names.typed("rossi marco").utf8(), "R. M.") << "the same runner";
        EXPECT_EQ(names.typed("MARCO ROSSI").utf8(), "M. R.") << "initials all the same";
        EXPECT_EQ(names.text("GARA DI ROSSI E MARCO").utf8(), "GARA DI R. E M.")
            << "either word may be the surname";
    }
}

TEST(NameStyle, AColumnOfBlanksIsNoName) {
    // Control characters are dropped after the blanks around a field: blanks may be all that
    // is left.
    const StartList blanks =
        StartList::read("Pettorale;Cognome;Nome\r\n1;\x01 \x01;Marco\r\n2;Rossi;\x01\t\x02\r\n");
    const NameStyle names = NameStyle::reserved(blanks);
    // With the surname blank, the first name is the only name left and is reduced to its initial,
    // as in a list with one column. No stray initial or full stop may come from the blank.
    EXPECT_EQ(names.entrant(*blanks.find(1)).utf8(), "M.");
    EXPECT_EQ(names.entrant(*blanks.find(2)).utf8(), "R.");
}

TEST(NameStyle, AFirstNameThatIsSomeonesSurnameIsHiddenToo) {
    const StartList both =
        StartList::read("Pettorale;Cognome;Nome\r\n1;Rossi;Marino\r\n2;Marino;Paolo\r\n");
    const NameStyle names = NameStyle::reserved(both);
    // Marino is the first name of bib 1 and the surname of bib 2. "Marino R." would show a surname
    // of the list in full, so the first name is reduced as well. Paolo is nobody's surname and
    // stays.
    EXPECT_EQ(names.entrant(*both.find(1)).utf8(), "M. R.");
    EXPECT_EQ(names.entrant(*both.find(2)).utf8(), "Paolo M.");
}

}  // namespace
}  // namespace zanto
