/*
 * Plays nothing but remembers when each voice would end: Play stores an end time and IsPlaying
 * compares it with the clock, so no update per frame is needed.
 */
#include "platform/audio/NullAudio.h"

#include <chrono>

#include "platform/core/Engine.h"

namespace audio {

double NullAudio::Now() {
    if (Engine::HasCurrent()) {
        return Engine::Current().time().realtimeSinceStartup;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int NullAudio::Play(const AudioClip& clip, bool loop) {
    if (clip.empty()) {
        // 0 stands for no voice; real ids count up from 1.
        return 0;
    }
    // Forget voices long over so that the map stays small.
    const double now = Now();
    std::erase_if(voices_, [now](const auto& v) { return !v.second.loop && v.second.end <= now; });
    const int id = next_++;
    voices_[id] = {now + clip.length(), loop};
    return id;
}

bool NullAudio::IsPlaying(int voice) const {
    auto it = voices_.find(voice);
    // A finished voice stays in the map until a later Play clears it, so being found is not
    // enough.
    return it != voices_.end() && (it->second.loop || Now() < it->second.end);
}

}  // namespace audio
