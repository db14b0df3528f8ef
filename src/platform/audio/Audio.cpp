/*
 * Holds the process-wide pointer to the sound output, with a built-in silent one standing in while
 * the pointer is null.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/NullAudio.h"

namespace audio {

namespace {

struct Installed {
    NullAudio silence;
    Audio* current = nullptr;
};

Installed& Slot() {
    static Installed slot;
    return slot;
}

}  // namespace

Audio& Audio::Current() {
    Installed& s = Slot();
    return s.current != nullptr ? *s.current : s.silence;
}

void Audio::Install(Audio* audio) {
    Slot().current = audio;
}

}  // namespace audio
