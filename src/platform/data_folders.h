#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zanto::platform {

// Where the program's data files (pictures, cues, texts) are looked for, in order: the working
// folder first, so that an operator's own files win, then the folders of the installation.
class DataFolders {
  public:
    // The working folder alone.
    DataFolders(std::filesystem::path working) : folders_{std::move(working)} {}
    DataFolders(const std::string& working) : folders_{std::filesystem::path(working)} {}
    // The working folder first. An empty list stands for the current folder.
    explicit DataFolders(std::vector<std::filesystem::path> folders);

    // The file of that name in the first folder that holds one; when none does, where it would
    // be in the working folder, so that a failure names the place the operator knows.
    std::filesystem::path find(const std::filesystem::path& name) const;

    const std::filesystem::path& working() const { return folders_.front(); }
    const std::vector<std::filesystem::path>& folders() const { return folders_; }

  private:
    std::vector<std::filesystem::path> folders_;
};

}  // namespace zanto::platform
