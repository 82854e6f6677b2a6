#include "platform/desktop/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <fstream>

namespace zanto::platform::desktop {

namespace {

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool isFile(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

}  // namespace

SdlSound::SdlSound(AudioDevice& device, DataFolders files)
    : device_(device), files_(std::move(files)) {
    aliases_ = {{"whop", "whop.wav"},
                {"falsa", "falsa.wav"},
                {"gallo", "gallo.wav"},
                {defaultAlias, "default.wav"}};
    readAliases();
}

SdlSound::~SdlSound() {
    if (device_.open()) {
        Mix_HaltChannel(AudioDevice::cueChannel);
    }
    for (auto& [file, chunk] : loaded_) {
        Mix_FreeChunk(chunk);
    }
}

void SdlSound::readAliases() {
    // The installation's file first, so that the working folder's lines are the ones that stay.
    for (auto folder = files_.folders().rbegin(); folder != files_.folders().rend(); ++folder) {
        readAliases(*folder / aliasesFileName);
    }
}

void SdlSound::readAliases(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view text = trimmed(line);
        const auto equals = text.find('=');
        if (text.empty() || text.front() == '#' || equals == std::string_view::npos) {
            continue;
        }
        const std::string_view name = trimmed(text.substr(0, equals));
        const std::string_view file = trimmed(text.substr(equals + 1));
        if (!name.empty() && !file.empty()) {
            aliases_[lowerCase(name)] = std::string(file);
        }
    }
}

std::filesystem::path SdlSound::resolve(std::string_view name) const {
    if (const auto alias = aliases_.find(lowerCase(name)); alias != aliases_.end()) {
        if (const auto file = files_.find(alias->second); isFile(file)) {
            return file;
        }
    }
    if (!name.empty()) {
        if (const auto file = files_.find(std::filesystem::path(name)); isFile(file)) {
            return file;
        }
    }
    // Something always sounds, never silence.
    if (const auto file = files_.find(aliases_.at(defaultAlias)); isFile(file)) {
        return file;
    }
    return {};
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
