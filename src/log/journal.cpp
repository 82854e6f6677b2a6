#include "log/journal.h"

#include <charconv>
#include <system_error>

#include "platform/os/exclusive_file.h"

namespace zanto {

namespace {

constexpr std::string_view header = "ZANTO JOURNAL 2\r\n";
constexpr std::string_view lineEnd = "\r\n";
constexpr std::string_view wholeLog = "LOG";
constexpr std::string_view added = "ADD";
constexpr std::string_view saving = "SAVING";

std::string record(std::string_view kind, std::string_view bytes) {
    std::string out(kind);
    out.append(" ").append(std::to_string(bytes.size())).append(lineEnd);
    out.append(bytes).append(lineEnd);
    return out;
}

using platform::ExclusiveFile;

// The journal's files are only ever this program's: a link planted in their place is refused,
// so that what is written cannot land in some other file.
constexpr auto noLinks = ExclusiveFile::Links::Refuse;

bool readNumber(std::string_view text, std::uint64_t& value) {
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc{} && rest == text.data() + text.size();
}

// Far more than a day of races, typing included; a record claiming more is not ours.
constexpr std::uint64_t maxRecordBytes = std::uint64_t{64} << 20;
// The longest first line of a record: its kind, a blank and a length.
constexpr std::size_t maxRecordHead = 32;

// Whether the bytes read so far may still be a journal, checking the records that have come
// whole since `checked` and moving it past them. A file that is no journal is known as such
// from its first bytes, so a large stray file is not read to its end.
bool stillAJournal(std::string_view bytes, std::size_t& checked) {
    if (checked == 0) {
        if (bytes.size() < header.size()) {
            return header.starts_with(bytes);
        }
        if (!bytes.starts_with(header)) {
            return false;
        }
        checked = header.size();
    }
    while (checked < bytes.size()) {
        const std::string_view rest = bytes.substr(checked);
        const auto end = rest.substr(0, maxRecordHead).find(lineEnd);
        if (end == std::string_view::npos) {
            return rest.size() < maxRecordHead;
        }
        const auto blank = rest.substr(0, end).find(' ');
        std::uint64_t length = 0;
        if (blank == std::string_view::npos ||
            !readNumber(rest.substr(blank + 1, end - blank - 1), length) ||
            length > maxRecordBytes) {
            return false;
        }
        const std::uint64_t whole = end + 2 * lineEnd.size() + length;
        if (rest.size() < whole) {
            return true;  // the rest of this record is still to come
        }
        checked += static_cast<std::size_t>(whole);
    }
    return true;
}

}  // namespace

std::string Journal::encode(const Contents& contents) {
    std::string out(header);
    out.append(record(wholeLog, contents.log));
    if (contents.savingAt) {
        out.append(record(saving, std::to_string(*contents.savingAt)));
    }
    return out;
}

std::optional<Journal::Contents> Journal::decode(std::string_view bytes) {
    if (!bytes.starts_with(header)) {
        return std::nullopt;
    }
    bytes.remove_prefix(header.size());
    Contents contents;
    // Records in order until the end, or until one that a crash cut short.
    while (!bytes.empty()) {
        const auto end = bytes.find(lineEnd);
        const auto blank = bytes.substr(0, end).find(' ');
        std::uint64_t length = 0;
        if (end == std::string_view::npos || blank == std::string_view::npos ||
            !readNumber(bytes.substr(blank + 1, end - blank - 1), length) ||
            length > bytes.size() - end - lineEnd.size() ||
            !bytes.substr(end + lineEnd.size() + length).starts_with(lineEnd)) {
            break;
        }
        const std::string_view kind = bytes.substr(0, blank);
        const std::string_view payload = bytes.substr(end + lineEnd.size(), length);
        bytes.remove_prefix(end + 2 * lineEnd.size() + length);
        if (kind == wholeLog) {
            contents = {std::string(payload), std::nullopt};
        } else if (kind == added) {
            contents.log.append(payload);
            contents.savingAt.reset();
        } else if (kind == saving) {
            std::uint64_t size = 0;
            if (!readNumber(payload, size)) {
                return std::nullopt;
            }
            contents.savingAt = size;
        } else {
            return std::nullopt;
        }
    }
    return contents;
}

FileResult Journal::write(std::string_view log) {
    std::filesystem::path side = path_;
    side += ".new";
    FileResult result;
    {
        ExclusiveFile file(side, ExclusiveFile::Access::Append, noLinks);
        if (!file.isOpen()) {
            return FileResult::failed(file.openError());
        }
        result = file.cutTo(0);
        if (result.ok) {
            result = file.append(std::string(header) + record(wholeLog, log));
        }
    }
    if (result.ok) {
        result = platform::replaceFile(side, path_);
    }
    if (!result.ok) {
        std::error_code ignored;
        std::filesystem::remove(side, ignored);
    }
    return result;
}

FileResult Journal::appendRecord(std::string_view kind, std::string_view bytes) {
    // No flush to the disk here: it could hold a turn of the main loop for milliseconds while
    // finishers are being timed. Against a crash of the program the system has the bytes at
    // once; it writes them out within seconds.
    ExclusiveFile file(path_, ExclusiveFile::Access::Update, noLinks);
    if (!file.isOpen()) {
        return FileResult::failed(file.openError());
    }
    return file.append(record(kind, bytes));
}

FileResult Journal::add(std::string_view text) {
    return appendRecord(added, text);
}

FileResult Journal::markSaving(std::uint64_t size) {
    return appendRecord(saving, std::to_string(size));
}

std::optional<Journal::Contents> Journal::read() const {
    std::string bytes;
    std::size_t checked = 0;
    bool fromStart = true;
    const FileResult result = readFile(
        path_,
        [&](std::string_view piece) {
            bytes.append(piece);
            return stillAJournal(bytes, checked);
        },
        fromStart, ReadLimits{UINT64_MAX});
    if (!result.ok) {
        return std::nullopt;
    }
    return decode(bytes);
}

void Journal::remove() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

}  // namespace zanto
