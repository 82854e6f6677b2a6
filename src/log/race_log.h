#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "log/archive_file.h"
#include "platform/window.h"

namespace zanto {

// The editable log of the current session (an edit control of the main window) and the
// archive file it is appended to when the program ends.
class RaceLog {
  public:
    static constexpr int visibleLines = 17;
    static constexpr std::size_t archiveItemWidth = 60;

    RaceLog(platform::Window& window, int logBox, int archiveList,
            std::filesystem::path archivePath);

    // Adds one line (CR LF after it) and scrolls so that the newest line is in view.
    void appendLogLine(std::string_view line);
    // Fills the archive list from the archive file, one 60-character item per line, and
    // selects the last item. A file that cannot be read leaves the list empty.
    void loadArchive();
    // Appends the whole log text and CR LF to the archive file. Says why when it could not.
    FileResult saveArchive();
    // Once the log is in the archive for good: no line is added any more and the box takes no
    // typing, while it still shows what was saved.
    void seal();

    const std::filesystem::path& archivePath() const { return archivePath_; }

  private:
    platform::Window& window_;
    int logBox_;
    int archiveList_;
    std::filesystem::path archivePath_;
    bool sealed_ = false;
};

// The lines of an archive file: a line ends at CR (one LF right after it belongs to the line
// end), a lone LF is part of the line, Ctrl-Z ends the data, the last line needs no end.
std::vector<std::string> archiveLines(std::string_view bytes);

}  // namespace zanto
