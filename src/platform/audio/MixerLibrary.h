#pragma once

#include <SDL_mixer.h>

#include <string>

#include "platform/system/SharedLibrary.h"

namespace audio {

// SDL_mixer, opened when the sound device opens (after the first frame) rather than when the
// game starts: the decoders it brings (FluidSynth, Opus, FLAC, MP3, modules) would add a
// dozen libraries to every start for sounds the game synthesizes itself.
class MixerLibrary {
public:
    // The library, opened on the first call; nullptr when it cannot be opened, and error()
    // says why.
    static const MixerLibrary* Get() { return SharedLibrary::Once<MixerLibrary>(); }
    static const std::string& error() { return SharedLibrary::ProblemOf<MixerLibrary>(); }

    decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;

private:
    friend class ::SharedLibrary;
    MixerLibrary() = default;
    // Opens the library and finds every function; "" on success, else the reason.
    std::string Open();
};

}  // namespace audio
