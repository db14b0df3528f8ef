#include "platform/audio/MixerLibrary.h"

namespace audio {

std::string MixerLibrary::Open() {
    // The name of SDL_mixer's interface for SDL 2. Kept open for the life of the process:
    // its decoders may keep threads and state that a close would pull from under them.
    static SharedLibrary library("libSDL2_mixer-2.0.so.0");
    library.Find(OpenAudioDevice, "Mix_OpenAudioDevice");
    library.Find(CloseAudio, "Mix_CloseAudio");
    library.Find(AllocateChannels, "Mix_AllocateChannels");
    library.Find(QuickLoad_RAW, "Mix_QuickLoad_RAW");
    library.Find(FreeChunk, "Mix_FreeChunk");
    library.Find(PlayChannelTimed, "Mix_PlayChannelTimed");
    library.Find(HaltChannel, "Mix_HaltChannel");
    library.Find(Playing, "Mix_Playing");
    return library.Problem();
}

}  // namespace audio
