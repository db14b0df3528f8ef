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
};

}  // namespace audio
