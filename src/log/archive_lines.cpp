/*
 * Cuts archive bytes into lines, carrying its state from one piece to the next so that a piece may
 * end anywhere, even between CR and LF. readArchiveLines feeds the cutter from a file and
 * archiveLines from memory; both end with finish, which moves the lines out, so a cutter serves
 * for one run.
 */
#include "log/archive_lines.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace zanto {

namespace {
constexpr char endOfData = 26;
}  // namespace

void ArchiveLineCutter::expect(std::uint64_t bytes) {
    // Archive lines run to about 27 characters; a guess too high costs only address space.
    const auto characters = static_cast<std::size_t>(bytes);
    // The second number is the guess at the line count: 1600 bytes reserve 116 lines.
    lines_.reserve(characters, characters / 16 + 16);
}

bool ArchiveLineCutter::feed(std::string_view bytes) {
    if (ended_) {
        return false;
    }
    if (const auto end = bytes.find(endOfData); end != std::string_view::npos) {
        // What stands before Ctrl-Z still goes through the loop below; later calls return at once.
        bytes = bytes.substr(0, end);
        ended_ = true;
    }
    // An empty piece leaves the flag set, since the LF may come with the next one.
    if (afterCr_ && !bytes.empty()) {
        afterCr_ = false;
        if (bytes.front() == '\n') {
            bytes.remove_prefix(1);
        }
    }
    while (!bytes.empty()) {
        const auto* cr = static_cast<const char*>(std::memchr(bytes.data(), '\r', bytes.size()));
        const std::size_t length = cr ? static_cast<std::size_t>(cr - bytes.data()) : bytes.size();
        // Characters beyond the width are dropped, but the search for CR goes on: at width 5 with
        // 4 kept, a run of 3 adds one.
        if (current_.size() < lines_.width()) {
            current_.append(bytes.substr(0, std::min(length, lines_.width() - current_.size())));
        }
        // current_ cannot tell this, as it stays empty at width 0.
        lineOpen_ = lineOpen_ || length > 0;
        if (cr == nullptr) {
            break;
        }
        endLine();
        bytes.remove_prefix(length + 1);
        if (bytes.empty()) {
            afterCr_ = true;
        } else if (bytes.front() == '\n') {
            bytes.remove_prefix(1);
        }
    }
    return !ended_;
}

void ArchiveLineCutter::endLine() {
    if (skipping_) {
        skipping_ = false;
    } else {
        lines_.push(current_);
    }
    current_.clear();
    lineOpen_ = false;
}

platform::ItemList ArchiveLineCutter::finish() {
    // "a\r" gives one line and "a\rb" two: a final CR leaves no empty line behind it.
    if (lineOpen_) {
        endLine();
    }
    return std::move(lines_);
}

ArchiveRead readArchiveLines(const std::filesystem::path& path, std::size_t width,
                             ReadLimits limits) {
    ArchiveLineCutter cutter(width);
    std::error_code unknown;
    // The size is only a hint; if it cannot be had, reading goes ahead without it.
    if (const auto size = std::filesystem::file_size(path, unknown); !unknown) {
        cutter.expect(std::min<std::uint64_t>(size, limits.maxBytes));
    }
    ArchiveRead read{{}, true, platform::ItemList(width)};
    bool first = true;
    read.result = readFile(
        path,
        [&](std::string_view piece) {
            // readFile sets fromStart just before the first piece, so this is the earliest moment
            // to ask, and it must come before feed.
            if (first && !read.fromStart) {
                cutter.skipFirstLine();
            }
            first = false;
            return cutter.feed(piece);
        },
        read.fromStart, limits);
    // Lines cut before a failed read are returned too, beside the error in result.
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
