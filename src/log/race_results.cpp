#include "log/race_results.h"

#include <algorithm>
#include <cstdio>

#include "log/clock_texts.h"

namespace zanto {

namespace {

// Nine digits at most, 999999999, fit an int, so the narrowing in the int form of number() loses
// nothing, and minutes turned into hundredths stay far inside 64 bits.
constexpr int maxNumberDigits = 9;

// A lone LF stays inside its line (the archive list shows it there): it parts words as a blank.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Reads a line from left to right; every step either takes what it expects or takes nothing.
class Cursor {
  public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool atEnd() const { return text_.empty(); }
    std::string_view rest() const { return text_; }

    // Blanks, how many were there.
    std::size_t blanks() {
        std::size_t count = 0;
        while (!text_.empty() && isBlank(text_.front())) {
            text_.remove_prefix(1);
            ++count;
        }
        return count;
    }
    // Only the text's letters are raised to upper case, so `expected` must be given in capitals:
    // "Stop" in a line matches "STOP".
    bool word(std::string_view expected) {
        if (text_.size() < expected.size()) {
            return false;
        }
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const char c = text_[i];
            const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
            if (upper != expected[i]) {
                return false;
            }
        }
        text_.remove_prefix(expected.size());
        return true;
    }
    bool character(char expected) {
        if (text_.empty() || text_.front() != expected) {
            return false;
        }
        text_.remove_prefix(1);
        return true;
    }
    // A run of digits, at least `minDigits` and at most `maxDigits` of them.
    bool number(int minDigits, int maxDigits, std::int64_t& value) {
        int digits = 0;
        value = 0;
        while (digits < static_cast<int>(text_.size()) && isDigit(text_[digits])) {
            // One digit too many fails the whole number instead of splitting it: with a maximum of
            // 2, "123" is refused and nothing is taken. `value` has been overwritten by then, so
            // it counts only when the result is true.
            if (digits == maxDigits) {
                return false;
            }
            value = value * 10 + (text_[digits] - '0');
            ++digits;
        }
        if (digits < minDigits) {
            return false;
        }
        text_.remove_prefix(static_cast<std::size_t>(digits));
        return true;
    }
    bool number(int minDigits, int maxDigits, int& value) {
        std::int64_t wide = 0;
        if (!number(minDigits, maxDigits, wide)) {
            return false;
        }
        value = static_cast<int>(wide);
        return true;
    }

  private:
    std::string_view text_;
};

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` must already be 1 to 12, as it indexes the table.
int daysInMonth(int month, int year) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Seconds with exactly two decimals, "12.34", or minutes and seconds, "01:12.34", as hundredths.
bool readTime(Cursor& in, std::int64_t& hundredths) {
    const bool negative = in.character('-');
    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    if (!in.number(1, maxNumberDigits, whole)) {
        return false;
    }
    // A negative time has no minutes form: "-1:12.34" stops at the colon, where a point is
    // required.
    if (!negative && in.character(':')) {
        std::int64_t seconds = 0;
        if (!in.number(2, 2, seconds) || seconds >= 60) {
            return false;
        }
        whole = whole * 60 + seconds;
    }
    if (!in.character('.') || !in.number(2, 2, fraction)) {
        return false;
    }
    // The sign goes on last, over whole and fraction together: "-1.50" gives -150, and "-0.05"
    // gives -5 although its whole part is 0. "01:12.34" becomes 72 seconds, then 7234.
    hundredths = (whole * 100 + fraction) * (negative ? -1 : 1);
    return true;
}

}  // namespace

std::string_view withoutBlanks(std::string_view text) {
    return trimmed(text);
}

std::optional<StartLine> readStartLine(std::string_view line) {
    Cursor in(trimmed(line));
    StartLine start;
    if (!in.word("START")) {
        return std::nullopt;
    }
    in.blanks();
    if (!in.character('>')) {
        return std::nullopt;
    }
    in.blanks();
    // The date as the log writes it, day first: 14-03-2003 (or with / or . between).
    if (!in.number(1, 2, start.day)) {
        return std::nullopt;
    }
    // Whichever separator follows the day must also follow the month, so "14/03-2003" is refused.
    // A line that ends after the day yields '\0', which is none of the three.
    const char separator = in.rest().empty() ? '\0' : in.rest().front();
    if ((separator != '-' && separator != '/' && separator != '.') || !in.character(separator) ||
        !in.number(1, 2, start.month) || !in.character(separator) || !in.number(4, 4, start.year)) {
        return std::nullopt;
    }
    if (in.blanks() == 0 || !in.number(1, 2, start.hour) || !in.character(':') ||
        !in.number(2, 2, start.minute) || !in.character(':') || !in.number(2, 2, start.second)) {
        return std::nullopt;
    }
    // A remark the operator typed after the time leaves the line readable.
    if (!in.atEnd() && in.blanks() == 0) {
        return std::nullopt;
    }
    // The month is tested before the day because daysInMonth relies on it. 29-02-2004 passes;
    // 29-02-2003 does not, February having 28 days that year.
    if (start.month < 1 || start.month > 12 || start.day < 1 ||
        start.day > daysInMonth(start.month, start.year) || start.hour > 23 || start.minute > 59 ||
        start.second > 59) {
        return std::nullopt;
    }
    return start;
}

namespace {

// Blanks may follow a time, or a note at once, «2.36ROSSI», but not what reads as more of the
// time. `spaced` tells whether blanks came.
bool endsTime(Cursor& in, bool& spaced) {
    spaced = in.blanks() > 0;
    if (in.atEnd() || spaced) {
        return true;
    }
    const char next = in.rest().front();
    return !isDigit(next) && next != '.' && next != ',' && next != ':';
}

// The stop line inside a line that does not begin with one, as the log box makes it when the
// operator typed on its last line and the program then added a stop after the typing.
std::optional<StopLine> stopAfterText(std::string_view line) {
    for (std::size_t at = line.find_first_of("Ss", 1); at != std::string_view::npos;
         at = line.find_first_of("Ss", at + 1)) {
        StopLine stop;
        if (readStopLine(line.substr(at), stop) == StopLineFault::None) {
            return stop;
        }
    }
    return std::nullopt;
}

}  // namespace

StopLineFault readStopLine(std::string_view line, StopLine& stop) {
    Cursor in(trimmed(line));
    stop = StopLine{};
    if (!in.word("STOP")) {
        return StopLineFault::NotStop;
    }
    in.blanks();
    if (!in.number(1, maxNumberDigits, stop.number) || stop.number < 1) {
        return StopLineFault::Number;
    }
    in.blanks();
    if (!in.character(']')) {
        return StopLineFault::Bracket;
    }
    in.blanks();
    bool spaced = false;
    if (!readTime(in, stop.hundredths) || !endsTime(in, spaced)) {
        return StopLineFault::Time;
    }
    // A signed number after the time and its blanks is the gap, and must be whole.
    const std::string_view rest = in.rest();
    if (spaced && rest.size() >= 2 && (rest.front() == '+' || rest.front() == '-') &&
        isDigit(rest[1])) {
        const bool negative = in.character('-');
        in.character('+');
        std::int64_t gap = 0;
        if (!readTime(in, gap) || !endsTime(in, spaced)) {
            return StopLineFault::Gap;
        }
        stop.gapHundredths = negative ? -gap : gap;
    }
    stop.note = std::string(in.rest());
    return StopLineFault::None;
}

std::optional<StopLine> readStopLine(std::string_view line) {
    StopLine stop;
    if (readStopLine(line, stop) != StopLineFault::None) {
        return std::nullopt;
    }
    return stop;
}

namespace {

bool beginsWith(std::string_view text, std::string_view word) {
    return Cursor(trimmed(text)).word(word);
}

bool beginsLikeStartOrStop(std::string_view text) {
    return beginsWith(text, "STOP") || beginsWith(text, "START");
}

// A lone LF inside a line that parts it from a start or a stop line.
bool partsLinesAtLineFeed(std::string_view line) {
    for (std::size_t at = line.find('\n'); at != std::string_view::npos;
         at = line.find('\n', at + 1)) {
        if (beginsLikeStartOrStop(line.substr(at + 1))) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<StartLine> startLineIn(std::string_view line, std::string_view* textBefore) {
    if (textBefore) {
        *textBefore = {};
    }
    if (auto start = readStartLine(line)) {
        return start;
    }
    // Every start line has its >: a line without one costs a single look.
    if (line.find('>') == std::string_view::npos) {
        return std::nullopt;
    }
    line = trimmed(line);
    for (std::size_t at = line.find_first_of("Ss", 1); at != std::string_view::npos;
         at = line.find_first_of("Ss", at + 1)) {
        if (auto start = readStartLine(line.substr(at))) {
            if (textBefore) {
                *textBefore = trimmed(line.substr(0, at));
            }
            return start;
        }
    }
    return std::nullopt;
}

bool RaceResultsReader::feed(std::string_view bytes, const RowSink& sink) {
    const auto take = [&](std::string_view line, bool whole) { takeLine(line, whole, sink); };
    if (!splitter_.feed(bytes, take)) {
        splitter_.finish(take);
        return false;
    }
    return true;
}

void RaceResultsReader::finish(const RowSink& sink) {
    splitter_.finish([&](std::string_view line, bool whole) { takeLine(line, whole, sink); });
}

void RaceResultsReader::endOpenLine(const RowSink& sink) {
    if (splitter_.lineOpen()) {
        finish(sink);
        --lineEnds_;
    }
}

void RaceResultsReader::countLine(std::size_t lineFeeds) {
    ++lines_;
    lineNumber_ = lineEnds_ + 1;
    lineEnds_ += 1 + lineFeeds;
}

void RaceResultsReader::takeLine(std::string_view line, bool whole, const RowSink& sink) {
    countLine(splitter_.lineFeedsInLine());
    if (whole) {
        readText(line, sink);
        return;
    }
    ++skipped_;
    if (splitter_.lineFeedsInLine() > 0 && partsLinesAtLineFeed(line)) {
        reportDamaged(line, StopLineFault::LineFeeds);
    } else if (beginsLikeStartOrStop(line)) {
        reportDamaged(line, StopLineFault::TooLong);
    }
}

void RaceResultsReader::reportDamaged(std::string_view line, StopLineFault fault) {
    if (damaged_) {
        const std::string_view text = trimmed(line);
        // The line as an editor shows it, up to its first line end, and nothing a terminal
        // would take for a command.
        std::string shown;
        for (const char c : text.substr(0, std::min(text.find('\n'), damagedTextBytes))) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '\t') {
                shown += ' ';
            } else if (byte >= 0x20 && byte != 0x7F && byte != 0x81 && byte != 0x8D &&
                       byte != 0x8F && byte != 0x90 && byte != 0x9D) {
                shown += c;
            }
        }
        damaged_({lineNumber_, fault, std::move(shown)});
    }
}

void RaceResultsReader::readLine(std::string_view line, const RowSink& sink) {
    countLine(static_cast<std::size_t>(std::count(line.begin(), line.end(), '\n')));
    readText(line, sink);
}

void RaceResultsReader::openRace(const StartLine& start, std::string_view title) {
    race_.date = isoDateText(start.year, start.month, start.day);
    race_.startTime = clockText(start.hour, start.minute, start.second);
    // Numbered by its first finisher: a reset or false start before any uses no number.
    race_.raceOfDay = 0;
    raceNumbered_ = false;
    race_.blockDate = blockDate_ = race_.date;
    race_.race = ++races_;
    race_.title = std::string(title);
    raceOpen_ = true;
    afterEmptyLine_ = false;
    lastStop_ = 0;
}

void RaceResultsReader::readText(std::string_view line, const RowSink& sink) {
    if (trimmed(line).empty()) {
        afterEmptyLine_ = true;
        return;
    }
    if (lineNumber_ > 0 && partsLinesAtLineFeed(line)) {
        reportDamaged(line, StopLineFault::LineFeeds);
    }
    std::string_view textBefore;
    if (const auto start = startLineIn(line, &textBefore)) {
        // What was typed before it is the new race's title, unless it is a line of its own
        // whose line end was lost (a file edited without one at its end, then appended to).
        if (beginsLikeStartOrStop(textBefore) || stopAfterText(textBefore)) {
            readText(textBefore, sink);
            textBefore = {};
        }
        openRace(*start, textBefore);
        return;
    }
    StopLine stop;
    StopLineFault fault = readStopLine(line, stop);
    if (fault == StopLineFault::NotStop) {
        if (auto glued = stopAfterText(trimmed(line))) {
            stop = std::move(*glued);
            fault = StopLineFault::None;
            reportDamaged(line, StopLineFault::TextBefore);
        }
    }
    if (fault != StopLineFault::None) {
        // A damaged start or stop line is no title.
        if (fault == StopLineFault::NotStop && raceOpen_ && lastStop_ == 0 && !race_.date.empty() &&
            race_.title.empty() && !beginsLikeStartOrStop(line)) {
            race_.title = std::string(trimmed(line));
            return;
        }
        ++skipped_;
        if (fault != StopLineFault::NotStop) {
            reportDamaged(line, fault);
        } else if (beginsWith(line, "START")) {
            reportDamaged(line, StopLineFault::Start);
        }
        return;
    }
    if (afterEmptyLine_) {
        afterEmptyLine_ = false;
        if (!raceOpen_ || stop.number != lastStop_ + 1) {
            raceOpen_ = false;
            blockDate_.clear();
        }
    }
    if (!raceOpen_ || (stop.number == 1 && lastStop_ > 0)) {
        race_ = FinisherRow{};
        race_.blockDate = blockDate_;
        race_.race = ++races_;
        raceOpen_ = true;
        raceNumbered_ = true;
        if (stop.number != 1) {
            reportDamaged(line, StopLineFault::Unplaced);
        }
    }
    if (!raceNumbered_) {
        race_.raceOfDay = ++racesOfDay_[race_.date];
        raceNumbered_ = true;
    }
    lastStop_ = stop.number;
    ++rows_;
    if (sink) {
        race_.stop = std::move(stop);
        sink(race_);
    }
}

}  // namespace zanto
