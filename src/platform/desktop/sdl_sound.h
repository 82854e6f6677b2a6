#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/cue_names.h"
#include "platform/desktop/audio_device.h"
#include "platform/sound_service.h"

struct Mix_Chunk;

namespace zanto::platform::desktop {

// The wave sound service on SDL2_mixer, playing the files the cue-name rules find in the folder.
// Loaded sounds are kept for the life of the service.
class SdlSound final : public SoundService {
  public:
    SdlSound(AudioDevice& device, std::filesystem::path folder);
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    void play(std::string_view name, std::uint32_t flags) override;

    // The file a name plays, as the service finds it now; empty when nothing can be played.
    std::filesystem::path resolve(std::string_view name) const;
    // Whether a cue of the program is sounding.
    bool sounding() const;

  private:
    Mix_Chunk* chunkFor(const std::filesystem::path& file);

    AudioDevice& device_;
    CueNames cues_;
    std::map<std::filesystem::path, Mix_Chunk*> loaded_;
    std::string sounding_;  // the name last started on the cue channel
};

}  // namespace zanto::platform::desktop
