#include "platform/desktop/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

#ifdef ZANTO_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace zanto::platform::desktop {

namespace {

#ifdef ZANTO_HAVE_ALSA
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA reports each step of a failed probe on stderr (eight lines when there is no sound card)
// before SDL tells us the one thing that matters, which we say ourselves.
class QuietAlsa {
  public:
    QuietAlsa() { snd_lib_error_set_handler(ignoreAlsaError); }
    ~QuietAlsa() { snd_lib_error_set_handler(nullptr); }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;
};
#else
struct QuietAlsa {};
#endif

}  // namespace

AudioDevice::AudioDevice() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const QuietAlsa quiet;
    if (tryOpen()) {
        return;
    }
    const std::string reason = SDL_GetError();
    close();
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool dummy = tryOpen();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // the next device looks for a real output again
    std::fprintf(stderr, "zanto: nessuna uscita audio (%s); si va avanti senza suoni.\n",
                 reason.c_str());
    if (!dummy) {
        close();
    }
}

AudioDevice::~AudioDevice() {
    close();
}

bool AudioDevice::tryOpen() {
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!subsystem_) {
        return false;
    }
    open_ = Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, bufferFrames) == 0;
    if (open_) {
        Mix_AllocateChannels(2);
        Mix_QuerySpec(&openedFrequency_, &openedFormat_, &openedChannels_);
        awake_ = true;
    }
    return open_;
}

bool AudioDevice::wake() {
    quietSinceMs_.reset();
    if (awake_ || !open_) {
        return awake_;
    }
    // The driver chosen at start (the dummy one included) is still the subsystem's; no format
    // change is allowed, SDL converts to the device's own.
    awake_ = Mix_OpenAudioDevice(openedFrequency_, openedFormat_, openedChannels_, bufferFrames,
                                 nullptr, 0) == 0;
    if (awake_) {
        Mix_AllocateChannels(2);
    } else if (!toldWakeFailed_) {
        toldWakeFailed_ = true;
        std::fprintf(stderr, "zanto: l'uscita audio non si riapre (%s); niente suoni.\n",
                     SDL_GetError());
    }
    return awake_;
}

void AudioDevice::restIfQuiet(std::int64_t nowMs) {
    if (!awake_) {
        return;
    }
    if (Mix_Playing(-1) != 0) {
        quietSinceMs_.reset();
        return;
    }
    if (!quietSinceMs_) {
        quietSinceMs_ = nowMs;
    } else if (nowMs - *quietSinceMs_ >= restAfterQuietMs) {
        Mix_CloseAudio();
        awake_ = false;
        quietSinceMs_.reset();
    }
}

void AudioDevice::close() {
    if (awake_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        awake_ = false;
    }
    open_ = false;
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}

std::string AudioDevice::driver() const {
    const char* name = open_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

}  // namespace zanto::platform::desktop
