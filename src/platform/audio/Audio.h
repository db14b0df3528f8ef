#pragma once

#include "platform/audio/AudioClip.h"

namespace audio {

// The sound output: plays clips on voices. The display installs the SDL audio output, or
// silence for headless runs and when no sound device can be opened.
class Audio {
public:
    virtual ~Audio() = default;

    // The output in use (silence until one is installed).
    static Audio& Current();
    // Installs `audio` (not owned; nullptr goes back to silence).
    static void Install(Audio* audio);

    // Starts the clip; returns the voice playing it, 0 when it cannot play.
    virtual int Play(const AudioClip& clip, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    // True for the silent output.
    virtual bool silent() const = 0;
};

}  // namespace audio
