#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "log/archive_lines.h"

namespace zanto {

// A start line as the log writes it, «START>14-03-2003 10:25:07», or as an operator may have
// retyped it.
struct StartLine {
    int day = 0;
    int month = 0;
    int year = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// A stop line, «STOP  2]    13.10    +0.76 » and whatever the operator typed after it.
struct StopLine {
    int number = 0;
    std::int64_t hundredths = 0;
    std::optional<std::int64_t> gapHundredths;
    std::string note;  // as in the archive, Windows-1252, without the blanks around it
};

// The text without the blanks and tabs around it.
std::string_view withoutBlanks(std::string_view text);

// Lines read only when every piece is whole: nothing is made up for a piece that is missing,
// cut short or not in the form the log writes (a time has two decimals, a gap its sign). A note
// typed right after a time, «2.36ROSSI», is read as the time and the note.
std::optional<StartLine> readStartLine(std::string_view line);
std::optional<StopLine> readStopLine(std::string_view line);
// A start line at the start of the line, or after text typed before it on the same line
// («60 M CADETTE BATT. 3START>03-01-2027 14:20:42»); `textBefore` gets what comes before it.
std::optional<StartLine> startLineIn(std::string_view line, std::string_view* textBefore = nullptr);

// What keeps a line that begins with STOP from being read as a stop, or what else keeps a line
// that begins like a start or a stop line from being placed in its race.
enum class StopLineFault {
    None,     // it reads as a stop
    NotStop,  // it does not begin with STOP
    Number,   // no finisher number from 1 up before the ]
    Bracket,  // no ] after the number
    Time,     // no time with two decimals
    Gap,      // a gap cut short or without its two decimals
    TooLong,  // longer than a reader keeps
    // Text before a whole stop line, «45STOP  2]    3.83»: typed on the log's last line
    // before the program added the stop there. The stop is read; the text is not.
    TextBefore,
    // A line that begins with START but is no start line: its race's finishers get no date.
    Start,
    // Start or stop lines parted by a lone LF, as an editor elsewhere saves them: the timer's
    // lines end with CR LF, and only the first of them is read.
    LineFeeds,
    // A stop that opens a race without a start line but is not its first finisher (stops after
    // an empty line that do not go on from the race before it): read without date or race.
    Unplaced,
};
StopLineFault readStopLine(std::string_view line, StopLine& stop);

// A line that begins like a stop line and could not be read, so that its finisher is not in the
// results, or a stop line with text typed before it (TextBefore), whose finisher is.
struct DamagedLine {
    // 1, 2, ... as an editor numbers the lines of what the reader was given (a lone LF ends a
    // line there too), so that the line can be found in zanto.dat.
    std::size_t line = 0;
    StopLineFault fault = StopLineFault::None;
    std::string text;  // its first characters, as in the archive
};

// One finisher of one race.
struct FinisherRow {
    std::string date;       // "2003-03-14"; empty for a race with no start line of its own
    std::string startTime;  // "10:25:07"; empty likewise
    // 1, 2, ... in the archive's order within the date, counting only races with a finisher; 0
    // for a race with no start line of its own.
    int raceOfDay = 0;
    StopLine stop;
    // The date of the latest dated race before it in the same saved block: a race without a
    // start line of its own belongs to that day. Empty when there is none.
    std::string blockDate;
    std::size_t race = 0;  // 1, 2, ... for every race in the archive's order
    std::string title;     // a text line right after the start line, before the first stop
};

// The races of an archive, read line by line in the archive's order. A start line opens a race;
// stop lines are its finishers. A stop numbered 1 after other stops, with no start line between
// (a stop-all, a false start or a reset restarted the timing), makes a race without a start line.
// An empty line (the end of a saved block, or an Enter typed in the log box) ends the race only
// when the next stop does not go on from it: a stop numbered one more than the race's last one
// (1 right after the start line) still belongs to it; any other makes a race without a start
// line. A text line right after a start line and before the race's first stop is the race's
// title, and so is text typed before a start line on its line. Any other line is skipped and
// counted; one that begins like a start or a stop line and cannot be placed is also handed to
// the damaged-line sink. Memory stays bounded whatever the input: a line longer than
// maxLineBytes is skipped, and only a count per date is kept.
class RaceResultsReader {
  public:
    static constexpr std::size_t maxLineBytes = 4096;
    static constexpr std::size_t damagedTextBytes = 60;
    using RowSink = std::function<void(const FinisherRow&)>;
    using DamagedSink = std::function<void(const DamagedLine&)>;

    // Where the lines that begin like a stop line but cannot be read go from now on.
    void onDamaged(DamagedSink sink) { damaged_ = std::move(sink); }

    // Archive bytes in order, piece by piece, cut into lines as the archive list cuts them.
    // False once Ctrl-Z has ended the data.
    bool feed(std::string_view bytes, const RowSink& sink);
    // The end of the bytes: a last line without its line end is read as it stands.
    void finish(const RowSink& sink);
    // One whole line. A null sink only counts the races of each day.
    void readLine(std::string_view line, const RowSink& sink);
    // The next bytes begin a line of their own, though they go on the same line of the file
    // (a file whose last line has no line end, then appended to): a line left open is read now,
    // its finisher handed to `sink`, and the next line gets its number.
    void endOpenLine(const RowSink& sink = {});
    // After Ctrl-Z has ended the data: what is fed next is read again, where the races stood.
    void readOnAfterEnd() { splitter_ = ArchiveLineSplitter(maxLineBytes); }
    bool ended() const { return splitter_.ended(); }

    std::size_t skippedLines() const { return skipped_; }
    std::size_t rows() const { return rows_; }
    // How many lines it was given.
    std::size_t lines() const { return lines_; }

  private:
    void takeLine(std::string_view line, bool whole, const RowSink& sink);
    // Numbers the line, as an editor would, before it is read.
    void countLine(std::size_t lineFeeds);
    void readText(std::string_view line, const RowSink& sink);
    void openRace(const StartLine& start, std::string_view title);
    void reportDamaged(std::string_view line, StopLineFault fault);

    std::map<std::string, int> racesOfDay_;
    FinisherRow race_;  // the race the next stop belongs to (its stop unused)
    std::string blockDate_;
    std::size_t races_ = 0;
    bool raceOpen_ = false;
    bool raceNumbered_ = false;    // its first finisher has given it its number
    bool afterEmptyLine_ = false;  // the next stop decides whether the race goes on
    int lastStop_ = 0;
    std::size_t lineNumber_ = 0;  // of the line being read, as an editor numbers it
    std::size_t lineEnds_ = 0;
    ArchiveLineSplitter splitter_{maxLineBytes};
    std::size_t skipped_ = 0;
    std::size_t rows_ = 0;
    std::size_t lines_ = 0;
    DamagedSink damaged_;
};

}  // namespace zanto
