#pragma once

#include <functional>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// The music of the scene: one clip looping quietly under the sound effects while the
// setting "MUSIC" is 1 (a setting never stored counts as on).
class Music : public Component {
public:
    // The scene's music, or nullptr before one woke.
    static Music* Instance() { return instance_.get(); }

    // --- set by the scene ---
    // Makes the clip when the music first plays, so that building a scene (or a session
    // alone) does not wait for it.
    std::function<audio::AudioClip()> makeClip;

    // The loop; empty until it first plays.
    audio::AudioClip clip;

    // Starts the loop or stops it as "MUSIC" says now; a loop that plays goes on unbroken.
    void Apply();
    // The loop is playing.
    bool playing() const;

protected:
    void Awake() override;
    // The loop is made and started on the next frame: making it takes longer than the
    // whole first screen, which is shown first.
    void Start() override;
    // The sound device may open after the first frame, or go and come back: a loop that
    // should be playing and is not starts again on the output of the moment.
    void Update() override;

private:
    bool wanted_ = false;
    // The frame of Start, while the first Apply waits for a later one; 0 once applied.
    long startFrame_ = 0;
    static inline Ref<Music> instance_;
    Ref<audio::AudioSource> source_;
};
