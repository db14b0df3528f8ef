#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace audio {

// Mixes clips on a fixed number of voices into 16-bit mono samples: each voice adds its
// clip at full volume, the sum is held within 16 bits, a looping voice starts over at its
// clip's end and any other falls silent there. Not locked: the output that owns it keeps
// the audio thread out while the frame thread plays and stops voices.
class Mixer {
public:
    explicit Mixer(int voices);

    // Starts the clip on a free voice; the voice's handle (never 0), or 0 when every voice is
    // busy or the clip is empty.
    int Play(const AudioClip& clip, bool loop);
    // Stops the voice of the handle; an old handle of a voice since reused stops nothing.
    void Stop(int voice);
    bool IsPlaying(int voice) const;
    // Writes the next samples of every playing voice, mixed, over `out`.
    void Render(std::span<std::int16_t> out);

    int voiceCount() const { return static_cast<int>(voices_.size()); }

private:
    struct Voice {
        std::shared_ptr<const std::vector<std::int16_t>> samples;
        std::size_t position = 0;
        bool loop = false;
        bool playing = false;
        // Which play the voice is busy with, so that the handle of an earlier play of a
        // reused voice does not read as playing.
        unsigned generation = 0;
    };
    const Voice* Find(int voice) const;

    std::vector<Voice> voices_;
    std::vector<std::int32_t> sum_;
};

}  // namespace audio
