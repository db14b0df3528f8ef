#pragma once

#include <SDL.h>

#include <memory>

#include "platform/audio/Audio.h"
#include "platform/audio/Mixer.h"

namespace audio {

// Sound on SDL's audio device: 44.1 kHz, 16-bit mono, 24 voices mixed by the game's own
// Mixer in SDL's audio thread.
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
    SdlAudio();
    static void Fill(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    Mixer mixer_{Voices};
};

}  // namespace audio
