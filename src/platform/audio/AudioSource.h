#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace audio {

// Plays one clip at a time on the object it sits on; stops when switched off.
class AudioSource : public Component {
public:
    const AudioClip& clip() const { return clip_; }
    void SetClip(AudioClip clip) { clip_ = std::move(clip); }
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }

    // Starts the clip from its beginning (stopping what this source played).
    void Play();
    void Stop();
    bool isPlaying() const;

protected:
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    AudioClip clip_;
    bool loop_ = false;
    int voice_ = 0;
};

}  // namespace audio
