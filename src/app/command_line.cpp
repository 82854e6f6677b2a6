/*
 * Turns the program's arguments into one CommandLine, and holds the help and version texts.
 * parseCommandLine walks the arguments once, each option taking its value from after an equals
 * sign or from the next argument, and checks the value's form on the spot. Rules between options
 * wait until the loop is over, so the options may come in any order. The first thing wrong ends
 * the parse with Action::mistake and an Italian message; nothing is printed here and no file is
 * touched.
 */
#include "app/command_line.h"

#include <initializer_list>

#ifndef ZANTO_VERSION
// Must be a string literal, quotes included, because versionText joins it to its neighbours at
// compile time.
#define ZANTO_VERSION "0"
#endif

namespace zanto {

namespace {

// The match is exact: case counts and shortened names are not accepted.
bool isOneOf(std::string_view argument, std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        if (argument == name) {
            return true;
        }
    }
    return false;
}

// Starts from a fresh CommandLine, so nothing parsed before the mistake reaches the caller, only
// the action and the message.
CommandLine mistake(std::string text) {
    CommandLine wrong;
    wrong.action = CommandLine::Action::mistake;
    wrong.mistake = std::move(text);
    return wrong;
}

// A single character value: ";" or ",", "," or ".".
bool readCharacter(std::string_view value, std::string_view allowed, char& out) {
    // The length is tested first, so front() is never called on an empty value. On failure `out`
    // keeps what it had.
    if (value.size() != 1 || allowed.find(value.front()) == std::string_view::npos) {
        return false;
    }
    out = value.front();
    return true;
}

// A TCP port, 1 to 65535, in decimal digits only.
bool readPort(std::string_view value, std::uint16_t& out) {
    // Five digits are at most 99999, so the sum below cannot overflow. Leading zeros pass within
    // that length: "00080" is 80.
    if (value.empty() || value.size() > 5) {
        return false;
    }
    unsigned number = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') {
            return false;
        }
        number = number * 10 + static_cast<unsigned>(c - '0');
    }
    // Refuses 0 and the five-digit numbers above the 16-bit range, such as 70000, before the cast
    // could cut them down.
    if (number < 1 || number > 65535) {
        return false;
    }
    out = static_cast<std::uint16_t>(number);
    return true;
}

// A whole number of decimal digits only, from `least` to `most`.
template <typename Number>
bool readNumber(std::string_view value, Number least, Number most, Number& out) {
    // Eighteen digits stay below 10^18, which a 64-bit number holds, so the loop needs no overflow
    // test. A sign is refused as a non-digit.
    if (value.empty() || value.size() > 18) {
        return false;
    }
    std::uint64_t number = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') {
            return false;
        }
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // The limits are compared as unsigned, so `least` must not be negative: -1 would become a huge
    // number and refuse everything. With limits 1 and 10, "12" fails here and `out` is left alone.
    if (number < static_cast<std::uint64_t>(least) || number > static_cast<std::uint64_t>(most)) {
        return false;
    }
    out = static_cast<Number>(number);
    return true;
}

// Written as the results files write a date: 2003-03-14.
bool looksLikeDay(std::string_view text) {
    // The length comes first, because the fixed positions read here and below exist only in a text
    // of ten characters.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    for (const std::size_t at : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[at] < '0' || text[at] > '9') {
            return false;
        }
    }
    return true;
}

// A day of the calendar (2026-02-31 is none), for a text that looks like one.
bool dayExists(std::string_view text) {
    // Reads `count` digits from position `at` without checking them; looksLikeDay must have
    // accepted the text before.
    const auto digits = [&](std::size_t at, std::size_t count) {
        int value = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const int year = digits(0, 4);
    const int month = digits(5, 2);
    const int day = digits(8, 2);
    // The month must be within 1 to 12 before it serves as an index into monthDays.
    if (month < 1 || month > 12 || day < 1) {
        return false;
    }
    // 2004 and 2000 are leap years, 1900 is not: a century counts only when 400 divides it.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2026-02-31 fails as 31 > 28, while 2004-02-29 passes as 29 <= 28 + 1.
    return day <= monthDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments) {
    CommandLine command;
    // These flags remember that an option was given, even with its default value: --posti 8
    // without --finale is still a mistake. privateNames and judge wait here because --riservato or
    // --giudice may come before --rete has made the web options.
    bool formatGiven = false;
    bool privateNames = false;
    bool perHeatGiven = false;
    bool placesGiven = false;
    bool judge = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view option = arguments[i];
        // --name=value is --name value.
        std::optional<std::string_view> inlineValue;
        if (option.starts_with("--")) {
            // Cuts at the first equals sign, so a value may hold others: --cartella=a=b names the
            // folder a=b.
            if (const auto equals = option.find('='); equals != std::string_view::npos) {
                inlineValue = option.substr(equals + 1);
                option = option.substr(0, equals);
            }
        }
        // Call it at most once for each option: without an inline value it moves `i` on, so that
        // the loop does not read the value again as an option. No value at all gives nullopt,
        // while "--name=" gives an empty text.
        const auto value = [&]() -> std::optional<std::string_view> {
            if (inlineValue) {
                return inlineValue;
            }
            if (i + 1 < arguments.size()) {
                return arguments[++i];
            }
            return std::nullopt;
        };
        // Both names of each option that reads a value must stand here. One left out would still
        // work as "--name value" but be refused as "--name=value".
        const bool takesValue = isOneOf(
            option,
            {"--cartella", "--folder", "--separatore",   "--separator", "--decimale", "--decimal",
             "--esporta",  "--export", "--classifica",   "--ranking",   "--data",     "--date",
             "--rete",     "--web",    "--per-batteria", "--per-heat",  "--seme",     "--seed",
             "--finale",   "--final",  "--posti",        "--places",    "--primi",    "--first"});
        if (inlineValue && !takesValue) {
            return mistake("l'opzione " + std::string(option) + " non vuole un valore");
        }

        // Help and version return at once: later arguments are not looked at and the rules after
        // the loop are skipped. A mistake before them still wins, since the loop would have
        // returned already.
        if (isOneOf(option, {"-h", "--aiuto", "--help"})) {
            command.action = CommandLine::Action::help;
            return command;
        }
        if (isOneOf(option, {"--versione", "--version"})) {
            command.action = CommandLine::Action::version;
            return command;
        }
        if (isOneOf(option, {"--cartella", "--folder"})) {
            const auto folder = value();
            if (!folder || folder->empty()) {
                return mistake("manca la cartella dopo " + std::string(option));
            }
            // Refuses a second --cartella as well as --cartella together with --documenti, in
            // either order; the other branch makes the same test.
            if (command.folder || command.documentsFolder) {
                return mistake("una sola cartella di lavoro, per favore");
            }
            command.folder = std::filesystem::path(*folder);
        } else if (isOneOf(option, {"--documenti", "--documents"})) {
            if (command.folder || command.documentsFolder) {
                return mistake("una sola cartella di lavoro, per favore");
            }
            command.documentsFolder = true;
        } else if (isOneOf(option, {"--esporta", "--export", "--classifica", "--ranking"})) {
            // The two actions share this branch because both take an optional archive.
            const auto action = isOneOf(option, {"--esporta", "--export"})
                                    ? CommandLine::Action::exportResults
                                    : CommandLine::Action::rankings;
            // Action::run stands for "no action yet", so any other value means one was already
            // chosen. "--esporta --export" is reported as given twice, "--esporta --classifica" as
            // two actions.
            if (command.action != CommandLine::Action::run) {
                return mistake(command.action == action ? std::string(option) + " due volte"
                                                        : "una sola azione alla volta, per favore");
            }
            command.action = action;
            // The archive is optional: the next argument, unless it is an option.
            if (inlineValue) {
                // An equals sign with nothing after it is refused, because an empty archive path
                // already means zanto.dat of the folder.
                if (inlineValue->empty()) {
                    return mistake("manca l'archivio dopo " + std::string(option) + "=");
                }
                command.archive = std::filesystem::path(*inlineValue);
            } else if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("-")) {
                command.archive = std::filesystem::path(arguments[++i]);
            }
        } else if (isOneOf(option, {"--iscritti", "--entrants"})) {
            if (command.action != CommandLine::Action::run) {
                return mistake("una sola azione alla volta, per favore");
            }
            command.action = CommandLine::Action::entrants;
        } else if (isOneOf(option, {"--programma", "--plan"})) {
            if (command.action != CommandLine::Action::run) {
                return mistake("una sola azione alla volta, per favore");
            }
            command.action = CommandLine::Action::plan;
        } else if (isOneOf(option, {"--batterie", "--heats"})) {
            if (command.action != CommandLine::Action::run) {
                return mistake("una sola azione alla volta, per favore");
            }
            command.action = CommandLine::Action::drawHeats;
        } else if (isOneOf(option, {"--finale", "--final"})) {
            if (command.action != CommandLine::Action::run) {
                return mistake("una sola azione alla volta, per favore");
            }
            const auto category = value();
            // A leading dash is refused so that "--finale --posti 6" reports the missing category
            // instead of taking --posti for its name.
            if (!category || category->empty() || category->starts_with("-")) {
                return mistake(std::string(option) +
                               " vuole la categoria, per esempio --finale CADETTI");
            }
            command.action = CommandLine::Action::drawFinal;
            command.finalCategory = std::string(*category);
        } else if (isOneOf(option, {"--per-batteria", "--per-heat", "--posti", "--places"})) {
            const auto given = value();
            // Both options have the same range, so one branch serves them and the reference picks
            // the field. readNumber writes it only on success, and a repeated option replaces the
            // earlier number.
            int& number =
                isOneOf(option, {"--posti", "--places"}) ? command.places : command.perHeat;
            if (!given || !readNumber(*given, 1, 10, number)) {
                return mistake(std::string(option) + " vuole un numero da 1 a 10 (le corsie)");
            }
            (isOneOf(option, {"--posti", "--places"}) ? placesGiven : perHeatGiven) = true;
        } else if (isOneOf(option, {"--primi", "--first"})) {
            const auto given = value();
            int first = 0;
            // Zero is a real answer here, all places by time, so the number goes into an optional:
            // 0 given differs from nothing given.
            if (!given || !readNumber(*given, 0, 10, first)) {
                return mistake(std::string(option) + " vuole un numero da 0 a 10");
            }
            command.firstOfEach = first;
        } else if (isOneOf(option, {"--seme", "--seed"})) {
            const auto given = value();
            std::uint64_t seed = 0;
            // The limits are spelled as std::uint64_t because readNumber takes one type for both
            // limits and the result; plain int literals would not match `seed`.
            if (!given ||
                !readNumber(*given, std::uint64_t{1}, std::uint64_t{999999999999}, seed)) {
                return mistake(std::string(option) +
                               " vuole il numero stampato dal sorteggio, per esempio 123456");
            }
            command.seed = seed;
        } else if (isOneOf(option, {"--sovrascrivi", "--overwrite"})) {
            command.overwrite = true;
        } else if (isOneOf(option, {"--data", "--date"})) {
            const auto given = value();
            // The form is checked before the calendar, since dayExists reads the digits unchecked.
            // It also gives two messages: "14/03/2003" is badly written, "2026-02-31" does not
            // exist.
            if (!given || !looksLikeDay(*given)) {
                return mistake(std::string(option) + " vuole una data AAAA-MM-GG, per esempio " +
                               "2003-03-14");
            }
            if (!dayExists(*given)) {
                return mistake(std::string(option) + ": il giorno " + std::string(*given) +
                               " non esiste");
            }
            command.day = std::string(*given);
        } else if (isOneOf(option, {"--separatore", "--separator"})) {
            const auto given = value();
            // Writes straight into the format. Whether the two characters clash is known only
            // after the loop, when both options have been seen.
            if (!given || !readCharacter(*given, ";,", command.format.separator)) {
                return mistake(std::string(option) + " vuole \";\" oppure \",\"");
            }
            formatGiven = true;
        } else if (isOneOf(option, {"--decimale", "--decimal"})) {
            const auto given = value();
            if (!given || !readCharacter(*given, ",.", command.format.decimal)) {
                return mistake(std::string(option) + " vuole \",\" oppure \".\"");
            }
            formatGiven = true;
        } else if (isOneOf(option, {"--rete", "--web"})) {
            if (command.web) {
                return mistake(std::string(option) + " due volte");
            }
            // Makes the options with their own default port, which stays when no number follows.
            // From here on command.web also tells that --rete was given.
            command.web.emplace();
            // The port is optional: the next argument, when it is a number.
            std::optional<std::string_view> port = inlineValue;
            // An argument without a leading dash is taken as the port whatever it holds, so
            // "--rete abc" is reported as a bad port and not as an unexpected argument.
            if (!port && i + 1 < arguments.size() && !arguments[i + 1].starts_with("-")) {
                port = arguments[++i];
            }
            if (port && !readPort(*port, command.web->port)) {
                return mistake(std::string(option) + " vuole una porta da 1 a 65535, non \"" +
                               std::string(*port) + "\"");
            }
        } else if (isOneOf(option, {"--riservato", "--private"})) {
            privateNames = true;
        } else if (isOneOf(option, {"--giudice", "--judge"})) {
            // Comes after the known names, so what still begins with a dash is unknown. A lone "-"
            // goes on to the last branch as an unexpected argument.
            judge = true;
        } else if (option.starts_with("-") && option != "-") {
            return mistake("opzione sconosciuta: " + std::string(arguments[i]));
        } else {
            return mistake("argomento inatteso: " + std::string(option));
        }
    }
    // From here on the rules join several options. They run in a fixed order and the first one
    // broken gives the message.
    if (privateNames && !command.web) {
        return mistake("--riservato vale solo con --rete");
    }
    if (judge && !command.web) {
        return mistake("--giudice vale solo con --rete");
    }
    if (command.web) {
        // The console actions end at once: no one would see the pages.
        if (command.action != CommandLine::Action::run) {
            return mistake(
                "--rete vale solo aprendo il cronometro, non con --esporta, "
                "--classifica, --iscritti, --programma, --batterie o --finale");
        }
        command.web->privateNames = privateNames;
        command.web->judge = judge;
    }
    // An empty day means --data was not given, since the loop stores only dates that passed both
    // checks.
    if (!command.day.empty() && command.action != CommandLine::Action::rankings &&
        command.action != CommandLine::Action::drawFinal) {
        return mistake("--data vale solo con --classifica o --finale");
    }
    // The seed is an optional, so this asks whether it was given; perHeat always holds a number
    // and needs its flag.
    if ((perHeatGiven || command.seed) && command.action != CommandLine::Action::drawHeats) {
        return mistake("--per-batteria e --seme valgono solo con --batterie");
    }
    // Tests that --primi was given, not its value: "--primi 0" without --finale is refused too.
    if ((placesGiven || command.firstOfEach) && command.action != CommandLine::Action::drawFinal) {
        return mistake("--posti e --primi valgono solo con --finale");
    }
    if (command.overwrite && command.action != CommandLine::Action::drawHeats) {
        return mistake("--sovrascrivi vale solo con --batterie");
    }
    // A flag is needed because a format typed with the default characters looks the same as one
    // never given.
    if (formatGiven && command.action != CommandLine::Action::exportResults) {
        return mistake("--separatore e --decimale valgono solo con --esporta");
    }
    // Equal characters would make the fields impossible to tell apart. One option can be enough to
    // cause it: "--separatore ," meets the default decimal comma, so it needs "--decimale ."
    // beside it.
    if (command.format.separator == command.format.decimal) {
        return mistake("il separatore dei campi e quello decimale devono essere diversi");
    }
    return command;
}

// Starts at 1 to leave out the program's name. The views point into argv and copy nothing; the
// CommandLine keeps its own strings and paths, so it does not depend on them afterwards.
CommandLine parseCommandLine(int argc, char* argv[]) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return parseCommandLine(arguments);
}

// The accented letters are UTF-8 bytes, unlike the Windows-1252 text of mendText. A hex escape
// runs on through any hex digit after it, so a letter from a to f right behind one needs the
// literal split. The defaults and ranges are typed in by hand: a change to perHeat, places or the
// limits in parseCommandLine must be repeated here.
std::string usageText() {
    return "Uso: zanto [--cartella CARTELLA | --documenti] [--rete [PORTA] [--riservato]\n"
           "           [--giudice]]\n"
           "     zanto --esporta [ARCHIVIO] [--separatore ;|,] [--decimale ,|.]\n"
           "     zanto --classifica [ARCHIVIO] [--data AAAA-MM-GG]\n"
           "     zanto --iscritti\n"
           "     zanto --programma\n"
           "     zanto --batterie [--per-batteria N] [--seme N] [--sovrascrivi]\n"
           "     zanto --finale CATEGORIA [--posti N] [--primi Q] [--data AAAA-MM-GG]\n"
           "\n"
           "Cronometro per gare di velocit\xC3\xA0: apre la finestra del cronometro.\n"
           "Il log di ogni sessione si aggiunge a zanto.dat nella cartella di lavoro,\n"
           "i tempi degli arrivati a risultati.csv nella stessa cartella.\n"
           "\n"
           "Opzioni (tra parentesi il nome inglese):\n"
           "  --cartella CARTELLA   (--folder) lavora in CARTELLA, creata se manca;\n"
           "                        senza, nella cartella corrente\n"
           "  --documenti           (--documents) lavora nella cartella Zanto dei documenti\n"
           "                        (la cartella Documenti di Windows o di XDG, altrimenti\n"
           "                        ~/Zanto), come quando parte dal menu delle\n"
           "                        applicazioni o dal menu Start\n"
           "  --esporta [ARCHIVIO]  (--export) scrive tutte le gare dell'archivio (zanto.dat\n"
           "                        della cartella di lavoro se non indicato) come CSV\n"
           "                        sull'uscita standard, senza aprire finestre\n"
           "  --classifica [ARCHIVIO]\n"
           "                        (--ranking) scrive accanto all'archivio le classifiche\n"
           "                        del giorno, classifica-AAAA-MM-GG.html e .csv, e dei\n"
           "                        giorni cambiati, rif\xC3\xA0 risultati.csv e ne stampa\n"
           "                        i percorsi\n"
           "  --data AAAA-MM-GG     (--date) il giorno delle classifiche; senza, l'ultimo\n"
           "                        giorno dell'archivio (con --finale: oggi)\n"
           "  --iscritti            (--entrants) legge iscritti.csv della cartella di lavoro\n"
           "                        e dice quanti iscritti per categoria, sesso e classe,\n"
           "                        elenca ogni iscritto come letto e ogni problema con il\n"
           "                        numero della riga\n"
           "  --programma           (--plan) legge programma.csv della cartella di lavoro,\n"
           "                        elenca ogni gara come letta e ogni problema con il\n"
           "                        numero della riga\n"
           "  --batterie            (--heats) fa le batterie di ogni categoria da\n"
           "                        iscritti.csv (i migliori tempi dell'archivio divisi tra\n"
           "                        le batterie, gli altri a sorteggio) e scrive\n"
           "                        programma.csv e i fogli di partenza\n"
           "                        batterie-AAAA-MM-GG.html\n"
           "  --per-batteria N      (--per-heat) al massimo N corridori per batteria, le\n"
           "                        corsie (predefinito 8, da 1 a 10)\n"
           "  --seme N              (--seed) rif\xC3\xA0 il sorteggio stampato con quel seme\n"
           "  --sovrascrivi         (--overwrite) con --batterie rif\xC3\xA0 programma.csv se "
           "c'\xC3\xA8\n"
           "  --finale CATEGORIA    (--final) aggiunge a programma.csv la finale della\n"
           "                        categoria dalle sue batterie corse (o le semifinali,\n"
           "                        se le batterie sono pi\xC3\xB9 dei posti) e rif\xC3\xA0 i "
           "fogli\n"
           "                        di partenza\n"
           "  --posti N             (--places) corridori in finale (predefinito 8)\n"
           "  --primi Q             (--first) i primi Q di ogni batteria vanno in finale,\n"
           "                        gli altri posti ai tempi migliori; 0 solo i tempi\n"
           "  --separatore C        (--separator) separatore dei campi del CSV: ; (il\n"
           "                        predefinito) oppure ,\n"
           "  --decimale C          (--decimal) separatore decimale: , (il predefinito)\n"
           "                        oppure .\n"
           "  --rete [PORTA]        (--web) mostra i risultati in diretta sulla rete locale\n"
           "                        (tabellone, gare e classifica per proiettore e\n"
           "                        telefoni), sulla porta PORTA (predefinita 8765); gli\n"
           "                        indirizzi da aprire sono scritti all'avvio\n"
           "  --riservato           (--private) con --rete mostra i nomi solo come nome e\n"
           "                        iniziale del cognome (Marco R.); i file restano come\n"
           "                        scritti\n"
           "  --giudice             (--judge) con --rete apre la pagina del giudice d'arrivo,\n"
           "                        /giudice, da cui un telefono manda l'ordine d'arrivo;\n"
           "                        vi si entra dal collegamento (codice QR nella finestra\n"
           "                        Giornata, scritto anche all'avvio) o con il PIN\n"
           "  -h, --aiuto           (--help) mostra questo aiuto ed esce\n"
           "  --versione            (--version) mostra la versione ed esce\n";
}

std::string versionText() {
    return "zanto " ZANTO_VERSION "\n";
}

}  // namespace zanto
