#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/race_day_window_layout.h"
#include "fake_timer.h"
#include "temp_folder.h"

namespace zanto::testing {
namespace {

const platform::LocalTime morning{2003, 3, 14, 11, 0, 0, 0};

// The final of a planned day run on the virtual clock and saved by F: the save ranks the
// category by the final, writes the podium, and makes the start sheets of the changed plan.
TEST(PlannedDay, TheFinalRunAndSavedRanksItsCategoryAndGivesThePodium) {
    TempFolder place;
    place.write("iscritti.csv",
                "Pettorale;Cognome;Nome;Classe;Categoria\r\n1;Villa;Marco;2A;CADETTI\r\n"
                "2;Conti;Luca;2B;CADETTI\r\n3;Cattaneo;Ugo;2A;CADETTI\r\n");
    place.write("programma.csv",
                "Gara;Turno;Titolo;Categoria;Corsia;Pettorale\r\n"
                "1;Batteria;CADETTI BATT. 1;CADETTI;4;1\r\n1;;;;5;2\r\n1;;;;3;3\r\n"
                "2;Finale;CADETTI FINALE;CADETTI;4;1\r\n2;;;;5;3\r\n2;;;;3;2\r\n");
    // The heat, saved earlier in the morning: Villa fastest.
    place.write("zanto.dat",
                "START>14-03-2003 10:00:00\r\nCADETTI BATT. 1\r\nSTOP  1]     1.10 1\r\n"
                "STOP  2]     1.30    +0.20 3\r\nSTOP  3]     1.50    +0.20 2\r\n\r\n");
    FakeTimer timer(place.path(), morning);
    timer.startUp();
    // The race-day window opens on the plan's first race: the operator moves it to the final,
    // whose title V then writes.
    timer.click(50, dayControl::nextButton);
    timer.key(80, '\x1b');  // the keys back to S
    timer.key(100, 'v');
    timer.key(1300, 's');
    timer.key(1500, 's');
    timer.key(1800, 's');
    ASSERT_TRUE(timer.runUntil(2500));
    // The finish order typed after the stops, as a bib typed by hand.
    std::string log = timer.logText();
    for (const auto& [stop, bib] :
         {std::pair{"STOP  1]", " 3"}, {"STOP  2]", " 1"}, {"STOP  3]", " 2"}}) {
        log.insert(log.find("\r\n", log.find(stop)), bib);
    }
    timer.app.mainWindow().setText(400, log);
    timer.key(3000, 'f');
    ASSERT_TRUE(timer.runToEnd());

    EXPECT_NE(place.read("zanto.dat").find(":00\r\nCADETTI FINALE\r\nSTOP  1]"), std::string::npos)
        << "V wrote the final's title";
    const std::string sheet = place.read("classifica-2003-03-14.html");
    const auto category = sheet.find("Categoria CADETTI");
    ASSERT_NE(category, std::string::npos);
    EXPECT_LT(sheet.find("Cattaneo", category), sheet.find("Villa", category))
        << "the final's winner first, though Villa ran the fastest heat";
    const std::string podium = place.read("premiazioni-2003-03-14.html");
    EXPECT_LT(podium.find("<p class=\"name\">Ugo Cattaneo</p>"),
              podium.find("<p class=\"name\">Marco Villa</p>"));
    EXPECT_NE(podium.find("<p class=\"name\">Luca Conti</p>"), std::string::npos);
    // The plan had no start sheets yet: the save made them.
    EXPECT_NE(place.read("batterie-2003-03-14.html").find("CADETTI FINALE"), std::string::npos);
}

}  // namespace
}  // namespace zanto::testing
