#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/sound_service.h"

namespace zanto::platform::win32 {

// Sound cues through PlaySoundW. A name is found as an alias first, then as a wave file of the
// folder, else the default sound plays. PlaySound cannot say whether a cue still sounds, so that
// is judged from the cue's length as its wave header gives it.
class Win32Sound final : public SoundService {
  public:
    static constexpr const char* aliasesFileName = "suoni.txt";
    static constexpr const char* defaultAlias = "default";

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
    void readAliases();

    std::filesystem::path folder_;
    std::function<std::int64_t()> nowMs_;
    std::map<std::string, std::string> aliases_;  // lower-case name -> file
    std::string sounding_;
    std::int64_t soundingUntilMs_ = 0;
};

}  // namespace zanto::platform::win32
