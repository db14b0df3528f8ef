#include "platform/audio/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#include "platform/Log.h"

namespace audio {

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("Audio: no sound device (") + SDL_GetError() +
                   "); the game plays silently");
        return nullptr;
    }
    // No format changes allowed: the clips are handed to the mixer as they are.
    if (Mix_OpenAudioDevice(AudioClip::SampleRate, AUDIO_S16SYS, 1, 512, nullptr, 0) != 0) {
        Log::Error(std::string("Audio: cannot open the sound device (") + Mix_GetError() +
                   "); the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(Voices);
    return std::unique_ptr<SdlAudio>(new SdlAudio());
}

SdlAudio::SdlAudio() : generation_(Voices, 0) {}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_) {
        Mix_FreeChunk(c.chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::ChunkFor(const AudioClip& clip) {
    const void* key = clip.samples().get();
    if (auto it = chunks_.find(key); it != chunks_.end()) {
        return it->second.chunk;
    }
    const auto& s = *clip.samples();
    // The chunk reads the clip's samples in place; keeping the samples here keeps them alive.
    Mix_Chunk* chunk =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(s.data())),
                          static_cast<Uint32>(s.size() * sizeof(std::int16_t)));
    if (chunk != nullptr) {
        chunks_[key] = {clip.samples(), chunk};
    }
    return chunk;
}

int SdlAudio::Play(const AudioClip& clip, bool loop) {
    if (clip.empty()) {
        return 0;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) {
        return 0;
    }
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= Voices) {
        return 0;  // every voice busy: this sound is dropped
    }
    const unsigned gen = ++generation_[static_cast<std::size_t>(channel)] & 0xFFFFFFu;
    return static_cast<int>((gen << 6) | static_cast<unsigned>(channel)) + 1;
}

void SdlAudio::Stop(int voice) {
    if (IsPlaying(voice)) {
        Mix_HaltChannel((voice - 1) & 63);
    }
}

bool SdlAudio::IsPlaying(int voice) const {
    if (voice <= 0) {
        return false;
    }
    const int channel = (voice - 1) & 63;
    const unsigned gen = static_cast<unsigned>(voice - 1) >> 6;
    return channel < Voices &&
           (generation_[static_cast<std::size_t>(channel)] & 0xFFFFFFu) == gen &&
           Mix_Playing(channel) != 0;
}

}  // namespace audio
