#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/desktop/audio_device.h"
#include "platform/sound_service.h"

struct Mix_Chunk;

namespace zanto::platform::desktop {

// The wave sound service on SDL2_mixer. A name is found as an alias first, then as a wave file
// (relative names in the folder), else the default sound plays. Aliases come built in for the
// shipped cues and may be pointed elsewhere in the aliases file of the folder, one
// "name = file" a line. Loaded sounds are kept for the life of the service.
class SdlSound final : public SoundService {
  public:
    static constexpr const char* aliasesFileName = "suoni.txt";
    static constexpr const char* defaultAlias = "default";
    // A cue larger or longer than this is no cue: it is refused and the default sound plays.
    static constexpr std::uintmax_t maxCueBytes = 10 << 20;
    static constexpr double maxCueSeconds = 60;

    SdlSound(AudioDevice& device, std::filesystem::path folder);
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    void play(std::string_view name, std::uint32_t flags) override;

    // The file a name plays, as the service finds it now; empty when nothing can be played.
    std::filesystem::path resolve(std::string_view name) const;
    // Whether a cue of the program is sounding.
    bool sounding() const;
    // The file the latest cue started; empty when it played nothing.
    const std::filesystem::path& lastFile() const { return lastFile_; }

  private:
    void readAliases();
    // The timer's own cues are read at start, so that none is read in the middle of a race.
    void preloadCues();
    Mix_Chunk* chunkFor(const std::filesystem::path& file);
    Mix_Chunk* load(const std::filesystem::path& file);

    AudioDevice& device_;
    std::filesystem::path folder_;
    std::map<std::string, std::string> aliases_;  // lower-case name -> file
    std::map<std::filesystem::path, Mix_Chunk*> loaded_;
    std::string sounding_;  // the name last started on the cue channel
    std::filesystem::path lastFile_;
};

}  // namespace zanto::platform::desktop
