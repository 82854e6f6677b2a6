#include "platform/desktop/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace zanto::platform::desktop {

SdlSound::SdlSound(AudioDevice& device, std::filesystem::path folder)
    : device_(device), cues_(std::move(folder)) {}

SdlSound::~SdlSound() {
    if (device_.open()) {
        Mix_HaltChannel(AudioDevice::cueChannel);
    }
    for (auto& [file, chunk] : loaded_) {
        Mix_FreeChunk(chunk);
    }
}

std::filesystem::path SdlSound::resolve(std::string_view name) const {
    return cues_.resolve(name);
}

Mix_Chunk* SdlSound::chunkFor(const std::filesystem::path& file) {
    if (const auto found = loaded_.find(file); found != loaded_.end()) {
        return found->second;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (chunk != nullptr) {
        loaded_.emplace(file, chunk);
    }
    return chunk;
}

void SdlSound::play(std::string_view name, std::uint32_t flags) {
    if (!device_.open()) {
        return;
    }
    const bool async = (flags & sound::async) != 0;
    if (async && (flags & sound::noRestart) != 0 && sounding() && sounding_ == name) {
        return;
    }
    Mix_HaltChannel(AudioDevice::cueChannel);
    const std::filesystem::path file = resolve(name);
    Mix_Chunk* chunk = file.empty() ? nullptr : chunkFor(file);
    if (chunk == nullptr || Mix_PlayChannel(AudioDevice::cueChannel, chunk, 0) < 0) {
        sounding_.clear();
        return;
    }
    sounding_ = name;
    if (!async) {
        while (sounding()) {
            SDL_Delay(1);
        }
    }
}

bool SdlSound::sounding() const {
    return device_.open() && Mix_Playing(AudioDevice::cueChannel) != 0;
}

}  // namespace zanto::platform::desktop
