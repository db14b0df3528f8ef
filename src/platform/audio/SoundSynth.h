#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"

namespace audio {

// Makes the game's sound effects at start-up, so that no sample files ship: "Click",
// "Exit", "Continue", "Letter", "Correct", "Wrong", "ExtraWord", "Purchased" and "Upgrade". Each is
// a few soft notes with quick decays, short and unlike the others.
class SoundSynth {
public:
    static std::vector<AudioClip> MakeEffects();
};

}  // namespace audio
