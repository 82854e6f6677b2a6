/*
 * Plays cues through PlaySoundW and remembers the name and expected end of the latest one. play
 * finds the file, adds the length in its wave header to the nowMs_ clock and starts it; sounding
 * only compares that clock with the stored end.
 */
#include "platform/win32/win32_sound.h"

#include <windows.h>

#include <array>
#include <fstream>

namespace zanto::platform::win32 {

namespace {

// Goes from the last byte down: 44 AC 00 00 with a count of 4 gives 0xAC44, which is 44100. The
// cast keeps bytes above 0x7F from being sign-extended.
std::uint32_t littleEndian(const char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    }
    return value;
}

}  // namespace

Win32Sound::Win32Sound(std::filesystem::path folder, std::function<std::int64_t()> nowMs)
    : cues_(std::move(folder)), nowMs_(std::move(nowMs)) {}

Win32Sound::~Win32Sound() {
    // A null name stops the asynchronous sound still playing.
    PlaySoundW(nullptr, nullptr, 0);
}

std::filesystem::path Win32Sound::resolve(std::string_view name) const {
    return cues_.resolve(name);
}

std::int64_t Win32Sound::waveLengthMs(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, 12> riff{};
    if (!in.read(riff.data(), riff.size()) || std::string_view(riff.data(), 4) != "RIFF" ||
        std::string_view(riff.data() + 8, 4) != "WAVE") {
        return 0;
    }
    std::uint32_t bytesPerSecond = 0;
    std::array<char, 8> chunk{};
    while (in.read(chunk.data(), chunk.size())) {
        const std::string_view tag(chunk.data(), 4);
        const std::uint32_t size = littleEndian(chunk.data() + 4, 4);
        if (tag == "fmt " && size >= 16) {
            std::array<char, 16> format{};
            in.read(format.data(), format.size());
            bytesPerSecond = littleEndian(format.data() + 8, 4);
            // Skips the rest of a longer format chunk. Chunks are padded to even lengths, so a
            // size of 17 skips 1 + 1 bytes.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (tag == "data") {
            // Widened before the product, which can pass 32 bits. 88200 bytes at 176400 per second
            // give 500 ms.
            return bytesPerSecond == 0 ? 0 : std::int64_t{size} * 1000 / bytesPerSecond;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0;
}

bool Win32Sound::sounding() const {
    return !sounding_.empty() && nowMs_() < soundingUntilMs_;
}

void Win32Sound::play(std::string_view name, std::uint32_t flags) {
    const bool async = (flags & sound::async) != 0;
    if (async && (flags & sound::noRestart) != 0 && sounding() && sounding_ == name) {
        return;
    }
    const std::filesystem::path file = resolve(name);
    if (file.empty()) {
        // A name without a file silences what still plays.
        PlaySoundW(nullptr, nullptr, 0);
        sounding_.clear();
        return;
    }
    sounding_ = name;
    soundingUntilMs_ = nowMs_() + waveLengthMs(file);
    PlaySoundW(file.wstring().c_str(), nullptr,
               SND_FILENAME | SND_NODEFAULT | (async ? SND_ASYNC : SND_SYNC));
    // The synchronous call returns after the cue, so nothing sounds any more.
    if (!async) {
        sounding_.clear();
    }
}

}  // namespace zanto::platform::win32
