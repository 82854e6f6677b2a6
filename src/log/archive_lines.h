#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <filesystem>
#include <functional>

#include "log/archive_file.h"
#include "platform/item_list.h"

namespace zanto {

// Ctrl-Z: nothing after it is archive data.
inline constexpr char endOfData = 26;

// Cuts the bytes of an archive file into its lines as they are read, piece by piece, keeping
// the first `keep` bytes of each. Every reader of the archive cuts it here, so the results and
// the list see the same lines. Line rules: a line ends at CR (one LF right after it belongs to
// the line end), a lone LF is part of the line, Ctrl-Z ends the data, the last line needs no
// end. The box the log comes from ends its lines with CR LF, so a lone LF only comes from an
// editor elsewhere, and shows in the list inside its line.
class ArchiveLineSplitter {
  public:
    explicit ArchiveLineSplitter(std::size_t keep) : keep_(keep) {}

    // The next bytes; `onLine(kept, whole)` for each line they end, `whole` false for a line
    // longer than what was kept. False once Ctrl-Z has ended the data.
    template <typename OnLine>
    bool feed(std::string_view bytes, OnLine&& onLine);
    // The end of the bytes: a last line without its line end.
    template <typename OnLine>
    void finish(OnLine&& onLine) {
        if (lineOpen_) {
            endLine(onLine);
        }
    }
    bool ended() const { return ended_; }
    // Bytes of a line have come that no line end has ended yet.
    bool lineOpen() const { return lineOpen_; }
    // Inside `onLine`: the lone LFs of the line being handed over, each a line end to an
    // editor, so that a line can be named by the number an editor shows.
    std::size_t lineFeedsInLine() const { return lineFeeds_; }
    // Line ends so far as an editor counts them: CR LF, CR and lone LF alike.
    std::uint64_t lineEnds() const { return lineEnds_; }

  private:
    template <typename OnLine>
    void endLine(OnLine& onLine) {
        onLine(std::string_view(current_), !cut_);
        current_.clear();
        lineOpen_ = false;
        cut_ = false;
        lineFeeds_ = 0;
    }

    std::size_t keep_;
    std::string current_;
    bool lineOpen_ = false;  // bytes of a line have come since the last line end
    bool cut_ = false;       // the line had more bytes than are kept
    bool afterCr_ = false;   // the last byte was a CR: an LF now belongs to the line end
    bool ended_ = false;
    std::size_t lineFeeds_ = 0;
    std::uint64_t lineEnds_ = 0;
};

template <typename OnLine>
bool ArchiveLineSplitter::feed(std::string_view bytes, OnLine&& onLine) {
    if (ended_) {
        return false;
    }
    if (const auto end = bytes.find(endOfData); end != std::string_view::npos) {
        bytes = bytes.substr(0, end);
        ended_ = true;
    }
    if (afterCr_ && !bytes.empty()) {
        afterCr_ = false;
        if (bytes.front() == '\n') {
            bytes.remove_prefix(1);
        }
    }
    while (!bytes.empty()) {
        const std::size_t cr = bytes.find('\r');
        const std::size_t length = cr == std::string_view::npos ? bytes.size() : cr;
        const std::size_t room = keep_ - current_.size();
        const std::string_view part = bytes.substr(0, length);
        const auto feeds = static_cast<std::size_t>(std::count(part.begin(), part.end(), '\n'));
        lineFeeds_ += feeds;
        lineEnds_ += feeds;
        current_.append(part.substr(0, std::min(length, room)));
        cut_ = cut_ || length > room;
        lineOpen_ = lineOpen_ || length > 0;
        if (cr == std::string_view::npos) {
            break;
        }
        ++lineEnds_;
        endLine(onLine);
        bytes.remove_prefix(length + 1);
        if (bytes.empty()) {
            afterCr_ = true;
        } else if (bytes.front() == '\n') {
            bytes.remove_prefix(1);
        }
    }
    return !ended_;
}

// The lines of an archive file as the archive list holds them, each cut to `width`.
class ArchiveLineCutter {
  public:
    explicit ArchiveLineCutter(std::size_t width) : splitter_(width), lines_(width) {}

    // A hint of how many bytes will come.
    void expect(std::uint64_t bytes);
    // The next bytes of the file. False once Ctrl-Z has ended the data: nothing more is needed.
    bool feed(std::string_view bytes);
    // The bytes up to the first line end are the tail of a line that began before the part of
    // the file being read, and are no line of their own.
    void skipFirstLine() { skipping_ = true; }
    // The lines, once every byte has been fed.
    platform::ItemList finish();
    // Line ends fed so far, as an editor counts them.
    std::uint64_t lineEnds() const { return splitter_.lineEnds(); }

  private:
    void take(std::string_view line);

    ArchiveLineSplitter splitter_;
    platform::ItemList lines_;
    bool skipping_ = false;
};

// The lines of an archive file, each cut to `width`, read within the limits. When the limits
// leave out the start of the file, the line the read began inside is left out too. `onPiece`,
// when given, sees every byte read, in order, before Ctrl-Z or after it.
struct ArchiveRead {
    FileResult result;
    bool fromStart = true;
    platform::ItemList lines;
    std::uint64_t bytes = 0;     // read, all of them
    std::uint64_t lineEnds = 0;  // before Ctrl-Z, as an editor counts them
};
ArchiveRead readArchiveLines(const std::filesystem::path& path, std::size_t width,
                             ReadLimits limits = {},
                             const std::function<void(std::string_view)>& onPiece = {});

// Every line of the bytes, whole.
std::vector<std::string> archiveLines(std::string_view bytes);

}  // namespace zanto
