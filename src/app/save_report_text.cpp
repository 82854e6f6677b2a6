/*
 * Turns the report of a save into Italian text for the operator. saveReportText builds the box
 * from up to three parts, in this order: files not written, damaged log lines, finishers left out
 * of the rankings. Each part brings its own remedy, and remakeAdvice words the one that makes the
 * files again from the archive. saveReportForConsole takes the finished box text and changes only
 * its line ends, encoding and prefix, so the two say the same thing.
 */
#include "app/save_report_text.h"

#include "app/stops_to_check_text.h"
#include "log/file_error_text.h"
#include "platform/os/user_folders.h"
#include "platform/windows1252.h"
#include "results/results_csv.h"

namespace zanto {

namespace {

// A box taller than the screen hides its button: the rest is only counted.
constexpr std::size_t linesListed = 15;

const char* faultText(StopLineFault fault) {
    switch (fault) {
        case StopLineFault::Number:
            return "manca il numero dell'arrivato";
        case StopLineFault::Bracket:
            return "manca la ] dopo il numero";
        case StopLineFault::Time:
            return "il tempo non \xE8 scritto come 12.34 o 01:12.34";
        case StopLineFault::Gap:
            return "il distacco non \xE8 scritto come +0.76";
        case StopLineFault::TooLong:
            return "la riga \xE8 troppo lunga";
        case StopLineFault::TextBefore:
            return "c'\xE8 del testo prima di STOP";
        case StopLineFault::Start:
            return "la partenza non \xE8 scritta come START>14-03-2003 10:25:07";
        case StopLineFault::LineFeeds:
            return "le righe finiscono con LF e non con CR LF, come le salva un editor: il "
                   "programma vede una riga sola";
        case StopLineFault::Unplaced:
            return "non segue l'arrivato prima: una riga vuota o una riga di STOP mancante?";
        // Neither of these names a fault to describe, so both leave the switch for the general
        // sentence below.
        case StopLineFault::None:
        case StopLineFault::NotStop:
            break;
    }
    return "la riga non si legge";
}

// The errors for which whyNotWritten suggests another program; saveReportText then asks for the
// file to be closed.
bool mayBeOpenElsewhere(FileError error) {
    return error == FileError::InUse || error == FileError::Denied;
}

// A spreadsheet holding the file is the likely cause: the operator is asked about it.
std::string whyNotWritten(FileError error) {
    switch (error) {
        case FileError::InUse:
            return "\xE8 aperto in un altro programma?";
        case FileError::Denied:
            return fileErrorText(error) +
                   " (\xE8 aperto in un altro programma, o \xE8 di sola lettura?)";
        default:
            return fileErrorText(error) + ".";
    }
}

}  // namespace

std::string remakeAdvice() {
#ifdef _WIN32
    // An empty path leaves the Start menu entry as the one way named.
    const std::filesystem::path program = platform::programFile();
    return "al prossimo avvio di \"Cronometro Zanto\" dal menu Start" +
           (program.empty() ? std::string() : " (o di \"" + platform::pathText(program) + "\")") +
           " risultati.csv e le classifiche vengono rifatti da zanto.dat.";
#else
    return "al prossimo avvio del cronometro risultati.csv e le classifiche vengono rifatti da "
           "zanto.dat (subito: \"zanto --classifica\" in un terminale).";
#endif
}

std::string damagedLineText(const DamagedLine& line) {
    // What the results still hold in spite of the fault. Text before STOP costs only that text, a
    // bad START costs the race its date and number, and the faults that fall to the default cost
    // the finisher.
    const auto outcome = [&] {
        switch (line.fault) {
            case StopLineFault::TextBefore:
                return "l'arrivato \xE8 nei risultati, quel testo no";
            case StopLineFault::Start:
                return "la gara che segue \xE8 nei risultati senza data n\xE9 numero";
            case StopLineFault::LineFeeds:
                return "nessun arrivato nei risultati dopo la prima riga";
            case StopLineFault::Unplaced:
                return "l'arrivato \xE8 nei risultati senza data n\xE9 gara";
            default:
                return "nessun arrivato nei risultati";
        }
    };
    return "riga " + std::to_string(line.line) + ": \xAB" + line.text + "\xBB (" +
           faultText(line.fault) + "), " + outcome();
}

std::string saveReportText(const SaveReport& report, const std::string& archiveName) {
    // An empty text means there is nothing to tell; saveReportForConsole passes it on as it is.
    if (report.empty()) {
        return {};
    }
    std::string text = "Il log \xE8 salvato in " + archiveName + ", ma:";
    for (const SaveReport::UnwrittenFile& file : report.files) {
        text += "\r\n\r\nnon si pu\xF2 scrivere \"" + platform::pathText(file.file.filename()) +
                "\": " + whyNotWritten(file.error);
        // Rows that were not kept cannot be written by a later save, so only a remake from the
        // archive brings them back. Kept rows wait for the next save, and closing the file is
        // asked only where another program may be holding it.
        if (!file.kept) {
            text += " Ci\xF2 che manca: " + remakeAdvice();
        } else if (mayBeOpenElsewhere(file.error)) {
            text += " Chiuderlo: ci\xF2 che manca viene scritto al prossimo salvataggio.";
        } else {
            text += " Ci\xF2 che manca viene scritto al prossimo salvataggio che potr\xE0 farlo.";
        }
    }
    if (!report.damagedLines.empty()) {
        text += "\r\n\r\nqueste righe di " + archiveName +
                " sembrano di START o di STOP ma non trovano posto in una gara. Correggerle in " +
                archiveName + " (i numeri sono le sue righe): " + remakeAdvice();
        // Of 18 damaged lines, the first 15 are written out and the sentence below counts the
        // other 3.
        for (std::size_t i = 0; i < report.damagedLines.size() && i < linesListed; ++i) {
            text += "\r\n" + damagedLineText(report.damagedLines[i]);
        }
        if (report.damagedLines.size() > linesListed) {
            text += "\r\n... e altre " + std::to_string(report.damagedLines.size() - linesListed) +
                    " righe.";
        }
    }
    if (!report.stopsToCheck.empty()) {
        text +=
            "\r\n\r\nnelle gare appena salvate questi arrivi non sono in classifica. Correggere "
            "il pettorale dopo la riga dell'arrivo in " +
            archiveName + ": " + remakeAdvice();
        // This list has its own limit, so with the damaged lines the box can hold thirty entries
        // besides the headings and the files.
        for (std::size_t i = 0; i < report.stopsToCheck.size() && i < linesListed; ++i) {
            text += "\r\n" + stopToCheckText(report.stopsToCheck[i]);
        }
        if (report.stopsToCheck.size() > linesListed) {
            text += "\r\n... e altri " + std::to_string(report.stopsToCheck.size() - linesListed) +
                    " arrivi.";
        }
    }
    return text;
}

std::string saveReportForConsole(const SaveReport& report, const std::string& archiveName) {
    const std::string box = saveReportText(report, archiveName);
    std::string text;
    for (std::size_t at = 0; at < box.size(); ++at) {
        // Only a CR with an LF right after it is dropped, and the LF is copied on the next pass. A
        // CR on its own stays in the text.
        if (box[at] == '\r' && at + 1 < box.size() && box[at + 1] == '\n') {
            continue;
        }
        text += box[at];
    }
    // The prefix and the last line end are added only to a text with something in it.
    return text.empty() ? text : "zanto: " + platform::utf8From1252(text) + "\n";
}

}  // namespace zanto
