/*
 * Start notes the frame, and the first later Update calls Apply, which reads the setting and
 * records in wanted_ whether the loop should play. After that Update only restarts a wanted loop
 * that has fallen silent.
 */
#include "components/Music.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/Settings.h"

void Music::Awake() {
    instance_ = this;
    source_ = &gameObject().AddComponent<audio::AudioSource>();
}

void Music::Start() {
    startFrame_ = static_cast<long>(engine().time().frameCount);
}

void Music::Apply() {
    // Clearing this first means a call from outside also ends the wait, so Update does not apply a
    // second time.
    startFrame_ = 0;
    audio::AudioSource* source = source_.get();
    if (source == nullptr) {
        return;
    }
    const bool on = engine().settings().GetInt("MUSIC", 1) == 1;
    // With music off the clip is not made at all; once made, it is kept for later calls.
    if (on && clip.empty() && makeClip) {
        clip = makeClip();
    }
    wanted_ = on && !clip.empty();
    if (!wanted_) {
        source->Stop();
        return;
    }
    if (!source->isPlaying()) {
        source->SetClip(clip);
        source->SetLoop(true);
        source->Play();
    }
}

bool Music::playing() const {
    const audio::AudioSource* source = source_.get();
    return source != nullptr && source->isPlaying();
}

void Music::Update() {
    if (startFrame_ > 0 && static_cast<long>(engine().time().frameCount) > startFrame_) {
        Apply();
    }
    audio::AudioSource* source = source_.get();
    if (wanted_ && source != nullptr && !source->isPlaying()) {
        source->SetClip(clip);
        source->SetLoop(true);
        source->Play();
    }
}
