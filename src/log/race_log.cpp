#include "log/race_log.h"

#include <algorithm>

#include "platform/font.h"

namespace zanto {

namespace {
constexpr char endOfData = 26;
}  // namespace

RaceLog::RaceLog(platform::Window& window, int logBox, int archiveList,
                 std::filesystem::path archivePath)
    : window_(window),
      logBox_(logBox),
      archiveList_(archiveList),
      archivePath_(std::move(archivePath)) {}

void RaceLog::appendLogLine(std::string_view line) {
    if (sealed_) {
        return;
    }
    // The box grows by the line alone, so a stop costs the same early and late in a day.
    std::string added(line);
    added.append("\r\n");
    window_.appendText(logBox_, added);
    // The view ends where setting the whole text and scrolling from the top would leave it.
    const int lines = window_.lineCount(logBox_);
    const int firstVisible = std::max(lines - visibleLines, 0);
    window_.scrollLines(logBox_, firstVisible - window_.firstVisibleLine(logBox_));
}

void RaceLog::loadArchive() {
    std::string bytes;
    // Creates the archive on the first run; an unreadable one simply leaves the list empty.
    if (appendToFile(archivePath_, "").ok && readWholeFile(archivePath_, bytes).ok) {
        for (std::string& line : archiveLines(bytes)) {
            line.resize(archiveItemWidth, ' ');
            window_.addItem(archiveList_, line);
        }
    }
    window_.setFont(archiveList_, platform::makeFont("Courier New", 16, "Bold"));
    window_.selectItem(archiveList_, window_.itemCount(archiveList_) - 1);
}

FileResult RaceLog::saveArchive() {
    return appendToFile(archivePath_, window_.text(logBox_) + "\r\n");
}

void RaceLog::seal() {
    sealed_ = true;
    window_.setReadOnly(logBox_, true);
}

std::vector<std::string> archiveLines(std::string_view bytes) {
    if (const auto end = bytes.find(endOfData); end != std::string_view::npos) {
        bytes = bytes.substr(0, end);
    }
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const auto cr = bytes.find('\r');
        lines.emplace_back(bytes.substr(0, cr));
        if (cr == std::string_view::npos) {
            break;
        }
        bytes.remove_prefix(cr + 1);
        if (!bytes.empty() && bytes.front() == '\n') {
            bytes.remove_prefix(1);
        }
    }
    return lines;
}

}  // namespace zanto
