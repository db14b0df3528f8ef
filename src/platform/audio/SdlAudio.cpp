#include "platform/audio/SdlAudio.h"

#include <string>

#include "platform/Log.h"

namespace audio {

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("Audio: no sound device (") + SDL_GetError() +
                   "); the game plays silently");
        return nullptr;
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    SDL_AudioSpec want{};
    want.freq = AudioClip::SampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SdlAudio::Fill;
    want.userdata = audio.get();
    // No changes allowed: SDL converts the clips' format to the device's if it must.
    audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (audio->device_ == 0) {
        Log::Error(std::string("Audio: cannot open the sound device (") + SDL_GetError() +
                   "); the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(audio->device_, 0);
    return audio;
}

SdlAudio::SdlAudio() = default;

SdlAudio::~SdlAudio() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::Fill(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    audio->mixer_.Render({reinterpret_cast<std::int16_t*>(stream),
                          static_cast<std::size_t>(bytes) / sizeof(std::int16_t)});
}

int SdlAudio::Play(const AudioClip& clip, bool loop) {
    // Made here, on the frame thread, before the audio thread may read them.
    if (clip.empty() || clip.samples() == nullptr) {
        return 0;
    }
    SDL_LockAudioDevice(device_);
    const int voice = mixer_.Play(clip, loop);
    SDL_UnlockAudioDevice(device_);
    return voice;
}

void SdlAudio::Stop(int voice) {
    SDL_LockAudioDevice(device_);
    mixer_.Stop(voice);
    SDL_UnlockAudioDevice(device_);
}

bool SdlAudio::IsPlaying(int voice) const {
    SDL_LockAudioDevice(device_);
    const bool playing = mixer_.IsPlaying(voice);
    SDL_UnlockAudioDevice(device_);
    return playing;
}

}  // namespace audio
