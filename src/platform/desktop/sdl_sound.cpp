/*
 * Turns a cue's name into a file, the file into a decoded chunk, and plays that chunk on the
 * single cue channel. Chunks stay in a cache keyed by path, which owns them until the destructor
 * frees them, so a file is decoded at most once. Playing wakes the audio device first, and gives
 * up quietly if it does not wake.
 */
#include "platform/desktop/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <system_error>

namespace zanto::platform::desktop {

SdlSound::SdlSound(AudioDevice& device, DataFolders files)
    : device_(device), cues_(std::move(files)) {
    preloadCues();
}

void SdlSound::preloadCues() {
    // Without a device nothing is cached here; each cue is then loaded when first played.
    if (!device_.wake()) {
        return;
    }
    for (const char* name :
         {"Stopwatch.wav", "pistola3.wav", "falsa", "whop", "gallo", CueNames::defaultAlias}) {
        if (const std::filesystem::path file = resolve(name); !file.empty()) {
            chunkFor(file);
        }
    }
}

SdlSound::~SdlSound() {
    if (device_.awake()) {
        Mix_HaltChannel(AudioDevice::cueChannel);
    }
    for (auto& [file, chunk] : loaded_) {
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);
        }
    }
}

std::filesystem::path SdlSound::resolve(std::string_view name) const {
    return cues_.resolve(name);
}

Mix_Chunk* SdlSound::chunkFor(const std::filesystem::path& file) {
    if (const auto found = loaded_.find(file); found != loaded_.end()) {
        return found->second;
    }
    // A refusal is kept too, so that it is said once and the file is not looked at again.
    Mix_Chunk* chunk = load(file);
    loaded_.emplace(file, chunk);
    return chunk;
}

Mix_Chunk* SdlSound::load(const std::filesystem::path& file) {
    std::error_code unknown;
    // A size that cannot be read does not refuse the file: the decoder below decides. Checking
    // first keeps an oversized file from being decoded at all.
    const std::uintmax_t bytes = std::filesystem::file_size(file, unknown);
    if (!unknown && bytes > maxCueBytes) {
        std::fprintf(stderr,
                     "zanto: il suono %s \xC3\xA8 troppo grande (%ju byte, pi\xC3\xB9 di "
                     "%ju): al suo posto suona quello predefinito.\n",
                     file.string().c_str(), bytes, maxCueBytes);
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    if (chunk != nullptr && Mix_QuerySpec(&frequency, &format, &channels) != 0) {
        // The chunk is already converted to the device's format, so its length is measured at the
        // device's rate: 44100 Hz, 2 channels and 16 bits give 176400 bytes a second, and 60 s is
        // 10584000 bytes.
        const double bytesPerSecond =
            static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        if (bytesPerSecond > 0 && chunk->alen / bytesPerSecond > maxCueSeconds) {
            std::fprintf(stderr,
                         "zanto: il suono %s \xC3\xA8 troppo lungo (pi\xC3\xB9 di %g s): al "
                         "suo posto suona quello predefinito.\n",
                         file.string().c_str(), maxCueSeconds);
            Mix_FreeChunk(chunk);
            return nullptr;
        }
    }
    return chunk;
}

void SdlSound::play(std::string_view name, std::uint32_t flags) {
    if (!device_.wake()) {
        return;
    }
    const bool async = (flags & sound::async) != 0;
    // The name outlives the sound's natural end, so it counts only while the channel is still
    // playing.
    if (async && (flags & sound::noRestart) != 0 && sounding() && sounding_ == name) {
        return;
    }
    // Halting comes before the lookup, so a name that finds no file still silences the current
    // cue.
    Mix_HaltChannel(AudioDevice::cueChannel);
    std::filesystem::path file = resolve(name);
    Mix_Chunk* chunk = file.empty() ? nullptr : chunkFor(file);
    if (chunk == nullptr && !file.empty()) {
        // A file that is no cue: something still sounds.
        file = resolve(CueNames::defaultAlias);
        chunk = file.empty() ? nullptr : chunkFor(file);
    }
    lastFile_.clear();
    if (chunk == nullptr || Mix_PlayChannel(AudioDevice::cueChannel, chunk, 0) < 0) {
        sounding_.clear();
        return;
    }
    lastFile_ = file;
    sounding_ = name;
    // A synchronous cue blocks the caller until the channel falls idle.
    if (!async) {
        while (sounding()) {
            SDL_Delay(1);
        }
    }
}

bool SdlSound::sounding() const {
    return device_.awake() && Mix_Playing(AudioDevice::cueChannel) != 0;
}

}  // namespace zanto::platform::desktop
