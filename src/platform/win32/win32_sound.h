#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/cue_names.h"
#include "platform/native/sound_service.h"

namespace zanto::platform::win32 {

// Sound cues through PlaySoundW, found by the shared cue-name rules. PlaySound cannot say whether a
// cue still sounds, so that is judged from the cue's length as its wave header gives it.
class Win32Sound final : public SoundService {
  public:
    Win32Sound(std::filesystem::path folder, std::function<std::int64_t()> nowMs);
    ~Win32Sound() override;
    Win32Sound(const Win32Sound&) = delete;
    Win32Sound& operator=(const Win32Sound&) = delete;

    void play(std::string_view name, std::uint32_t flags) override;

    // The file a name plays, as the service finds it now; empty when nothing can be played.
    std::filesystem::path resolve(std::string_view name) const;
    bool sounding() const;
    // The length of a wave file in ms, from its header; 0 when it is not one.
    static std::int64_t waveLengthMs(const std::filesystem::path& file);

  private:
    CueNames cues_;
    std::function<std::int64_t()> nowMs_;
    std::string sounding_;
    std::int64_t soundingUntilMs_ = 0;
};

}  // namespace zanto::platform::win32
