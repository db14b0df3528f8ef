/*
 * Plays one clip on at most one voice, remembered in voice_; 0 means none, so stopping twice is
 * harmless.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"

namespace audio {

void AudioSource::Play() {
    Stop();
    voice_ = Audio::Current().Play(clip_, loop_);
}

void AudioSource::Stop() {
    if (voice_ != 0) {
        Audio::Current().Stop(voice_);
        voice_ = 0;
    }
}

bool AudioSource::isPlaying() const {
    return voice_ != 0 && Audio::Current().IsPlaying(voice_);
}

}  // namespace audio
