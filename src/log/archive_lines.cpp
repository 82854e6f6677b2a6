/*
 * Turns an archive's bytes into a list of lines: each piece read goes through the splitter, and
 * the lines it ends are pushed to the list. A piece may stop inside a line, as the splitter holds
 * the open part until more comes. Finishing comes last and once, since it hands over the open line
 * and moves the list out.
 */
#include "log/archive_lines.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace zanto {

void ArchiveLineCutter::expect(std::uint64_t bytes) {
    // Archive lines run to about 27 characters; a guess too high costs only address space.
    const auto characters = static_cast<std::size_t>(bytes);
    // 1600 bytes ask for 116 lines, about twice what 27 characters a line would need.
    lines_.reserve(characters, characters / 16 + 16);
}

bool ArchiveLineCutter::feed(std::string_view bytes) {
    return splitter_.feed(bytes, [this](std::string_view line, bool) { take(line); });
}

void ArchiveLineCutter::take(std::string_view line) {
    if (skipping_) {
        skipping_ = false;
    } else {
        lines_.push(line);
    }
}

platform::ItemList ArchiveLineCutter::finish() {
    splitter_.finish([this](std::string_view line, bool) { take(line); });
    return std::move(lines_);
}

ArchiveRead readArchiveLines(const std::filesystem::path& path, std::size_t width,
                             ReadLimits limits,
                             const std::function<void(std::string_view)>& onPiece) {
    ArchiveLineCutter cutter(width);
    std::error_code unknown;
    // An unknown size only loses the reservation; readFile reports the failure itself.
    if (const auto size = std::filesystem::file_size(path, unknown); !unknown) {
        cutter.expect(std::min<std::uint64_t>(size, limits.maxBytes));
    }
    ArchiveRead read{{}, true, platform::ItemList(width)};
    bool first = true;
    read.result = readFile(
        path,
        [&](std::string_view piece) {
            // readFile settles fromStart just before the first piece, so the skip cannot be set up
            // any earlier.
            if (first && !read.fromStart) {
                cutter.skipFirstLine();
            }
            first = false;
            read.bytes += piece.size();
            if (onPiece) {
                onPiece(piece);
                // The cutter's answer is ignored here, so that onPiece still gets the bytes after
                // Ctrl-Z.
                cutter.feed(piece);
                return true;
            }
            return cutter.feed(piece);
        },
        read.fromStart, limits);
    read.lineEnds = cutter.lineEnds();
    read.lines = cutter.finish();
    return read;
}

std::vector<std::string> archiveLines(std::string_view bytes) {
    ArchiveLineCutter cutter(std::numeric_limits<std::size_t>::max());
    cutter.feed(bytes);
    const platform::ItemList lines = cutter.finish();
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out.emplace_back(lines.stored(i));
    }
    return out;
}

}  // namespace zanto
