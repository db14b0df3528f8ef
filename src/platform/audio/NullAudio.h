#pragma once

#include <map>

#include "platform/audio/Audio.h"

namespace audio {

// Silence that keeps time: a voice counts as playing for its clip's length of real time
// (the engine's, so that a fake clock drives it), a looping one until stopped.
class NullAudio : public Audio {
public:
    int Play(const AudioClip& clip, bool loop) override;
    void Stop(int voice) override { voices_.erase(voice); }
    bool IsPlaying(int voice) const override;
    bool silent() const override { return true; }

private:
    static double Now();
    struct Voice {
        double end;
        bool loop;
    };
    std::map<int, Voice> voices_;
    int next_ = 1;
};

}  // namespace audio
