#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/data_folders.h"

namespace zanto::platform {

// Which file a cue name plays, for every sound service: an alias first, then a file of that name
// in the data folders (the working folder first), else the default sound, so that something
// always sounds. Aliases come built in for the shipped cues and may be pointed elsewhere in an
// aliases file, one "name = file" a line ('#' starts a comment, names in any case, files relative
// to the folders); the working folder's aliases win over the installation's.
class CueNames {
  public:
    static constexpr const char* aliasesFileName = "suoni.txt";
    static constexpr const char* defaultAlias = "default";

    // The built-in aliases, then those of the folders' aliases files as they are now.
    explicit CueNames(DataFolders folders);

    // The file a name (Windows-1252) plays, as the folder holds it now; empty when nothing can
    // be played.
    std::filesystem::path resolve(std::string_view name) const;

  private:
    void readAliases(const std::filesystem::path& file);
    std::filesystem::path fileIn(std::string_view name1252) const;

    DataFolders folders_;
    std::map<std::string, std::string> aliases_;  // lower-case name -> file
};

}  // namespace zanto::platform
