#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace zanto::platform {

// Which file a cue name plays, for every sound service: an alias first, then a file of that name
// in the folder, else the default sound, so that something always sounds. Aliases come built in
// for the shipped cues and may be pointed elsewhere in the folder's aliases file, one
// "name = file" a line ('#' starts a comment, names in any case, files relative to the folder).
class CueNames {
  public:
    static constexpr const char* aliasesFileName = "suoni.txt";
    static constexpr const char* defaultAlias = "default";

    // The built-in aliases, then those of the folder's aliases file as it is now.
    explicit CueNames(std::filesystem::path folder);

    // The file a name (Windows-1252) plays, as the folder holds it now; empty when nothing can
    // be played.
    std::filesystem::path resolve(std::string_view name) const;

  private:
    void readAliases();
    std::filesystem::path fileIn(std::string_view name1252) const;

    std::filesystem::path folder_;
    std::map<std::string, std::string> aliases_;  // lower-case name -> file
};

}  // namespace zanto::platform
