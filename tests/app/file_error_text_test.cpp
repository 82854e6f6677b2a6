/*
 * Checks the Italian wording shown when files cannot be written. One test takes the bare reason
 * for each listed FileError; the other builds a SaveReport, turns it into text and looks for the
 * parts that matter. The expected strings pin the encoding too: fileErrorText and saveReportText
 * give one byte per accented letter, while saveReportForConsole gives UTF-8.
 */
#include "log/file_error_text.h"
#include "app/save_report_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zanto {
namespace {

TEST(FileErrorText, EveryFailureHasItsOwnItalianWords) {
    using platform::FileError;
    std::set<std::string> texts;
    for (const FileError error :
         {FileError::Missing, FileError::InUse, FileError::NotRegular, FileError::Denied,
          FileError::DiskFull, FileError::TooLarge, FileError::Other}) {
        SCOPED_TRACE(static_cast<int>(error));
        const std::string text = fileErrorText(error);
        EXPECT_FALSE(text.empty());
        // Catches the wording of system messages such as "No such file or directory".
        EXPECT_EQ(text.find("file or"), std::string::npos) << "no system text in English";
        // insert gives false in second when the same text came from an earlier error, so two
        // failures sharing a sentence fail here.
        EXPECT_TRUE(texts.insert(text).second) << "told apart from the others: " << text;
    }
    EXPECT_EQ(fileErrorText(FileError::DiskFull), "il disco \xE8 pieno");
}

TEST(SaveReportText, SaysWhichFileAndWhyAndWhatBecomesOfItsRows) {
    using platform::FileError;
    struct Row {
        FileError error;
        // Chooses the promise about the missing rows: true with InUse says the next save writes
        // them, false with DiskFull says the next start.
        bool kept;
        std::string says;
    } rows[] = {
        {FileError::InUse, true,
         "non si pu\xF2 scrivere \"risultati.csv\": \xE8 aperto in un altro programma? Chiuderlo: "
         "ci\xF2 che manca viene scritto al prossimo salvataggio."},
        {FileError::Denied, true,
         "\"risultati.csv\": accesso negato (\xE8 aperto in un altro programma, o \xE8 di sola "
         "lettura?)"},
        {FileError::DiskFull, false,
         "\"risultati.csv\": il disco \xE8 pieno. Ci\xF2 che manca: al prossimo avvio "},
        {FileError::NotRegular, true,
         "\"risultati.csv\": non \xE8 un file normale. Ci\xF2 che manca viene scritto al "
         "prossimo salvataggio che potr\xE0 farlo."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.says);
        SaveReport report;
        // A full path goes in, but the expected sentences quote only "risultati.csv".
        report.fileNotWritten("/a/folder/risultati.csv", row.error, row.kept);
        const std::string text = saveReportText(report, "zanto.dat");
        EXPECT_TRUE(text.starts_with("Il log \xE8 salvato in zanto.dat, ma:")) << text;
        EXPECT_NE(text.find(row.says), std::string::npos) << text;
    }
    // A report with nothing in it gives an empty string, without even the "Il log" opening line.
    EXPECT_EQ(saveReportText({}, "zanto.dat"), "");
    // What the teacher can do there: no command line to type on Windows.
#ifdef _WIN32
    EXPECT_NE(remakeAdvice().find("\"Cronometro Zanto\" dal menu Start (o di \""),
              std::string::npos)
        << remakeAdvice();
    EXPECT_NE(remakeAdvice().find(".exe\")"), std::string::npos) << remakeAdvice();
#else
    EXPECT_NE(remakeAdvice().find("\"zanto --classifica\" in un terminale"), std::string::npos)
        << remakeAdvice();
#endif
    EXPECT_EQ(remakeAdvice().find("--esporta >"), std::string::npos);
    EXPECT_EQ(saveReportForConsole({}, "zanto.dat"), "");

    SaveReport many;
    for (std::size_t line = 1; line <= 20; ++line) {
        many.damagedLines.push_back({line, StopLineFault::Gap, "STOP  2]    13.10    +0.7"});
    }
    const std::string text = saveReportText(many, "zanto.dat");
    EXPECT_NE(text.find("\r\nriga 15: \xABSTOP  2]    13.10    +0.7\xBB (il distacco"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("riga 16"), std::string::npos) << "a box that fits the screen";
    EXPECT_NE(text.find("e altre 5 righe"), std::string::npos) << text;
    const std::string console = saveReportForConsole(many, "zanto.dat");
    // The console form breaks lines with a bare \n, and the opening quote mark \xAB becomes the
    // two bytes \xC2\xAB.
    EXPECT_EQ(console.find('\r'), std::string::npos);
    EXPECT_NE(console.find("\nriga 15: \xC2\xABSTOP"), std::string::npos) << console;
}

}  // namespace
}  // namespace zanto
