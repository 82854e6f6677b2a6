#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/cue_names.h"
#include "platform/desktop/audio_device.h"
#include "platform/native/sound_service.h"

struct Mix_Chunk;

namespace zanto::platform::desktop {

// The wave sound service on SDL2_mixer, playing the files the cue-name rules find in the data
// folders (the working folder first). Loaded sounds are kept for the life of the service.
class SdlSound final : public SoundService {
  public:
    // A cue larger or longer than this is no cue: it is refused and the default sound plays.
    static constexpr std::uintmax_t maxCueBytes = 10 << 20;
    static constexpr double maxCueSeconds = 60;

    SdlSound(AudioDevice& device, DataFolders files);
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
    // The timer's own cues are read at start, so that none is read in the middle of a race.
    void preloadCues();
    Mix_Chunk* chunkFor(const std::filesystem::path& file);
    Mix_Chunk* load(const std::filesystem::path& file);

    AudioDevice& device_;
    CueNames cues_;
    std::map<std::filesystem::path, Mix_Chunk*> loaded_;
    std::string sounding_;  // the name last started on the cue channel
    std::filesystem::path lastFile_;
};

}  // namespace zanto::platform::desktop
