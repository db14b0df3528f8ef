#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"

namespace audio {

// Makes the game's sound effects, so that no sample files ship: "Click", "Exit",
// "Continue", "Letter", "Correct", "Wrong", "ExtraWord", "Purchased" and "Upgrade". Each is
// a few soft notes with quick decays, short and unlike the others. Each clip's samples are
// rendered when it first plays.
class SoundSynth {
public:
    static std::vector<AudioClip> MakeEffects();

    // The music: "Music", eight bars of a slow, quiet tune over soft pads and a low bass that
    // loop without a seam (the tails of the last notes ring on into the first bar). Its peak
    // stays well under the effects' so that they are heard over it.
    static AudioClip MakeMusic();

    // The loudest sample of the music and of the effects, as a share of full scale: two
    // effects at once over the music stay inside it (the mixer clips what goes past).
    static constexpr double MusicPeak = 0.14;
    static constexpr double EffectPeak = 0.42;
};

}  // namespace audio
