/*
 * Plays clips on SDL_mixer channels and hands out voice ids that outlive the channel's reuse. Open
 * brings up the library, SDL's audio and the device in that order, undoing the SDL part if the
 * device fails. Play wraps a clip's samples in a chunk once, takes a free channel and packs
 * channel and play count into the id, which Stop and IsPlaying unpack again.
 */
#include "platform/audio/SdlAudio.h"

#include <SDL.h>

#include <string>

#include "platform/audio/MixerLibrary.h"
#include "platform/system/Log.h"

namespace audio {

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    const MixerLibrary* mix = MixerLibrary::Get();
    if (mix == nullptr) {
        Log::Error("Audio: " + MixerLibrary::error() + "; the game plays silently");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("Audio: no sound device (") + SDL_GetError() +
                   "); the game plays silently");
        return nullptr;
    }
    // No format changes allowed: the clips are handed to the mixer as they are.
    if (mix->OpenAudioDevice(AudioClip::SampleRate, AUDIO_S16SYS, 1, 512, nullptr, 0) != 0) {
        Log::Error(std::string("Audio: cannot open the sound device (") + SDL_GetError() +
                   "); the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mix->AllocateChannels(Voices);
    return std::unique_ptr<SdlAudio>(new SdlAudio(*mix));
}

SdlAudio::SdlAudio(const MixerLibrary& mix) : mix_(mix), generation_(Voices, 0) {}

SdlAudio::~SdlAudio() {
    // Channels must fall silent first, since they read the chunks freed below.
    mix_.HaltChannel(-1);
    for (auto& [key, c] : chunks_) {
        // A quick-loaded chunk does not own its samples, so this frees only the chunk itself; the
        // samples go with the map.
        mix_.FreeChunk(c.chunk);
    }
    mix_.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::ChunkFor(const AudioClip& clip) {
    // The address of the samples is a sound key because the map entry keeps them alive, so no
    // other clip can get the same address.
    const void* key = clip.samples().get();
    if (auto it = chunks_.find(key); it != chunks_.end()) {
        return it->second.chunk;
    }
    const auto& s = *clip.samples();
    // The chunk reads the clip's samples in place; keeping the samples here keeps them alive.
    Mix_Chunk* chunk =
        mix_.QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(s.data())),
                           static_cast<Uint32>(s.size() * sizeof(std::int16_t)));
    if (chunk != nullptr) {
        chunks_[key] = {clip.samples(), chunk};
    }
    return chunk;
}

int SdlAudio::Play(const AudioClip& clip, bool loop) {
    // The samples of a clip made from a recipe are made here, on the frame thread.
    if (clip.empty() || clip.samples() == nullptr) {
        return 0;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) {
        return 0;
    }
    // The first free channel, repeated without end (-1) or not at all (0), with no time limit.
    const int channel = mix_.PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    if (channel < 0 || channel >= Voices) {
        return 0;  // every voice busy: this sound is dropped
    }
    const unsigned gen = ++generation_[static_cast<std::size_t>(channel)] & 0xFFFFFFu;
    // The low 6 bits hold the channel, the next 24 the play count. The first play on channel 3
    // gives (1 << 6 | 3) + 1 = 68; adding 1 keeps ids above 0, which means no voice.
    return static_cast<int>((gen << 6) | static_cast<unsigned>(channel)) + 1;
}

void SdlAudio::Stop(int voice) {
    // An old id must not halt the newer sound that now has its channel.
    if (IsPlaying(voice)) {
        mix_.HaltChannel((voice - 1) & 63);
    }
}

bool SdlAudio::IsPlaying(int voice) const {
    if (voice <= 0) {
        return false;
    }
    // Undoes the packing in Play: 68 becomes 67, whose low 6 bits are channel 3 and whose rest is
    // play count 1.
    const int channel = (voice - 1) & 63;
    const unsigned gen = static_cast<unsigned>(voice - 1) >> 6;
    // Six bits can name channels up to 63, so the range is checked before the vector is indexed.
    return channel < Voices &&
           (generation_[static_cast<std::size_t>(channel)] & 0xFFFFFFu) == gen &&
           mix_.Playing(channel) != 0;
}

}  // namespace audio
