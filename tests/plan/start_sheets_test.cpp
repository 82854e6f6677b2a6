/*
 * Checks the printable page of start sheets as text. One plan and one start list cover the
 * ordinary and the odd cases together: characters that need escaping, a race without a title, a
 * bib missing from the list and a race without runners. The page is then searched for the pieces
 * of HTML it must hold and for those it must not.
 */
#include "plan/start_sheets.h"

#include <gtest/gtest.h>

#include <string>

namespace zanto {
namespace {

// Each search starts one character after the last match, so overlapping matches would count too.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}

TEST(StartSheets, ASheetPerRaceWithAnEmptyColumnForThePen) {
    // Race 3 has no lane or bib but still gets its section and its finish column, hence the three
    // of each expected below.
    const DayPlan plan = DayPlan::read(
        "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n"
        "1;Batteria;60 M <CADETTI> BATT. 1;CADETTI;4;12\r\n1;Batteria;;;5;45\r\n"
        "2;Batteria;;CADETTE;1;99\r\n3;Finale;FINALE \"A\";CADETTI;;\r\n");
    // \xC3\xB2 is the letter o with a grave accent in UTF-8; the page must carry these bytes
    // unchanged, while the apostrophe and the ampersand are escaped.
    const StartList list = StartList::read(
        "Pettorale;Cognome;Nome;Classe\r\n12;D'Amico;Nicol\xC3\xB2;2A\r\n45;Rossi & C;Ugo;3B\r\n");
    const std::string page = startSheetsHtml(plan, list, "Scuola <Manzoni>", "2003-03-14");
    EXPECT_EQ(count(page, "<section class=\"race\">"), 3u);
    EXPECT_EQ(count(page, "<th class=\"finish\">Arrivo</th>"), 3u);
    struct Row {
        const char* what;
        std::string part;
    } rows[] = {
        {"the title, escaped", "<h2>60 M &lt;CADETTI&gt; BATT. 1</h2>"},
        {"a race without a title is named by its number", "<h2>Gara 2</h2>"},
        {"round and category under the title", "Gara 1 \xC2\xB7 Batteria \xC2\xB7 CADETTI"},
        {"lane, bib, surname and name, class, and the empty cell",
         "<tr><td class=\"n\">4</td><td class=\"n\">12</td><td>D&#39;Amico Nicol\xC3\xB2</td>"
         "<td>2A</td><td></td></tr>"},
        {"names escaped", "<td>Rossi &amp; C Ugo</td><td>3B</td>"},
        {"a bib not in the list", "<td class=\"n\">99</td><td><em>non in elenco</em></td>"},
        {"quotes escaped", "<h2>FINALE &quot;A&quot;</h2>"},
        {"the heading and the day", "<h1>Scuola &lt;Manzoni&gt;</h1>"},
        {"the day", "Batterie del 14/03/2003"},
        {"never a race split over two pages", "section.race { break-inside: avoid;"},
        {"A4", "@page { size: A4;"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_NE(page.find(row.part), std::string::npos) << page;
    }
    // The rows above prove that the escaped title is there; this proves that no raw copy of it
    // slipped in elsewhere.
    EXPECT_EQ(page.find("<CADETTI>"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("http"), std::string::npos) << "nothing from outside";
    EXPECT_EQ(startSheetsPathFor("gare", "2003-03-14"),
              std::filesystem::path("gare") / "batterie-2003-03-14.html");
    // An empty plan gives a page that says so instead of one with no sections and no explanation.
    EXPECT_NE(startSheetsHtml(DayPlan{}, list, "", "2003-03-14").find("Nessuna gara in programma"),
              std::string::npos);
}

}  // namespace
}  // namespace zanto
