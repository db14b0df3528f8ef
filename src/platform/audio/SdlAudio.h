#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/audio/Audio.h"

struct Mix_Chunk;

namespace audio {

class MixerLibrary;

// Sound through SDL_mixer (opened with the device): 44.1 kHz, 16-bit mono, 24 voices.
class SdlAudio : public Audio {
public:
    // Opens the sound device; nullptr (with one error line) when there is none.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int Play(const AudioClip& clip, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    bool silent() const override { return false; }

    static constexpr int Voices = 24;

private:
    explicit SdlAudio(const MixerLibrary& mix);
    Mix_Chunk* ChunkFor(const AudioClip& clip);

    struct Chunk {
        std::shared_ptr<const std::vector<std::int16_t>> samples;
        Mix_Chunk* chunk;
    };
    const MixerLibrary& mix_;
    std::map<const void*, Chunk> chunks_;
    // Which play each mixer channel is busy with, so that an old voice of a reused channel
    // does not read as playing.
    std::vector<unsigned> generation_;
};

}  // namespace audio
