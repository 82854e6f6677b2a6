#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/data_folders.h"
#include "platform/desktop/audio_device.h"
#include "platform/sound_service.h"

struct Mix_Chunk;

namespace zanto::platform::desktop {

// The wave sound service on SDL2_mixer. A name is found as an alias first, then as a wave file
// (relative names in the data folders, the working folder first), else the default sound plays.
// Aliases come built in for the shipped cues and may be pointed elsewhere in the aliases file,
// one "name = file" a line; the working folder's aliases win over the installation's. Loaded
// sounds are kept for the life of the service.
class SdlSound final : public SoundService {
  public:
    static constexpr const char* aliasesFileName = "suoni.txt";
    static constexpr const char* defaultAlias = "default";

    SdlSound(AudioDevice& device, DataFolders files);
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    void play(std::string_view name, std::uint32_t flags) override;

    // The file a name plays, as the service finds it now; empty when nothing can be played.
    std::filesystem::path resolve(std::string_view name) const;
    // Whether a cue of the program is sounding.
    bool sounding() const;

  private:
    void readAliases();
    void readAliases(const std::filesystem::path& file);
    Mix_Chunk* chunkFor(const std::filesystem::path& file);

    AudioDevice& device_;
    DataFolders files_;
    std::map<std::string, std::string> aliases_;  // lower-case name -> file
    std::map<std::filesystem::path, Mix_Chunk*> loaded_;
    std::string sounding_;  // the name last started on the cue channel
};

}  // namespace zanto::platform::desktop
