#include "platform/audio/MixerLibrary.h"

namespace audio {

// The browser has no shared libraries to open: SDL_mixer is linked into the game, its output
// going through SDL's audio to the page's Web Audio context.
std::string MixerLibrary::Open() {
    OpenAudioDevice = &Mix_OpenAudioDevice;
    CloseAudio = &Mix_CloseAudio;
    AllocateChannels = &Mix_AllocateChannels;
    QuickLoad_RAW = &Mix_QuickLoad_RAW;
    FreeChunk = &Mix_FreeChunk;
    PlayChannelTimed = &Mix_PlayChannelTimed;
    HaltChannel = &Mix_HaltChannel;
    Playing = &Mix_Playing;
    return "";
}

}  // namespace audio
