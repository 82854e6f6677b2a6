#include "log/journal.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace zanto {

namespace {

constexpr std::string_view header = "ZANTO JOURNAL 1\r\n";
constexpr std::string_view savingKey = "SAVING ";
constexpr std::string_view lineEnd = "\r\n";

FileResult writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {false, std::strerror(errno)};
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

}  // namespace

std::string Journal::encode(const Contents& contents) {
    std::string out(header);
    if (contents.savingAt) {
        out.append(savingKey).append(std::to_string(*contents.savingAt)).append(lineEnd);
    }
    out.append(lineEnd).append(contents.log);
    return out;
}

std::optional<Journal::Contents> Journal::decode(std::string_view bytes) {
    if (!bytes.starts_with(header)) {
        return std::nullopt;
    }
    bytes.remove_prefix(header.size());
    Contents contents;
    while (true) {
        const auto end = bytes.find(lineEnd);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end + lineEnd.size());
        if (line.empty()) {
            break;
        }
        if (!line.starts_with(savingKey) || contents.savingAt) {
            return std::nullopt;
        }
        const std::string_view number = line.substr(savingKey.size());
        std::uint64_t size = 0;
        const auto [rest, error] =
            std::from_chars(number.data(), number.data() + number.size(), size);
        if (error != std::errc{} || rest != number.data() + number.size() || number.empty()) {
            return std::nullopt;
        }
        contents.savingAt = size;
    }
    contents.log = bytes;
    return contents;
}

FileResult Journal::write(const Contents& contents) {
    // Kept off the disk's own flush: a sync here could hold a turn of the main loop for
    // milliseconds while finishers are being timed. The rename alone keeps every version whole
    // against a crash of the program; the system writes it out within seconds.
    std::filesystem::path side = path_;
    side += ".new";
    const int fd = ::open(side.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        return {false, std::strerror(errno)};
    }
    FileResult result = writeAll(fd, encode(contents));
    if (::close(fd) != 0 && result.ok) {
        result = {false, std::strerror(errno)};
    }
    if (result.ok && ::rename(side.c_str(), path_.c_str()) != 0) {
        result = {false, std::strerror(errno)};
    }
    if (!result.ok) {
        ::unlink(side.c_str());
    }
    return result;
}

std::optional<Journal::Contents> Journal::read() const {
    std::string bytes;
    if (!readWholeFile(path_, bytes).ok) {
        return std::nullopt;
    }
    return decode(bytes);
}

void Journal::remove() {
    ::unlink(path_.c_str());
}

}  // namespace zanto
