/*
 * Plays a named effect by finding its clip, then an idle source, and adding a source only when
 * none is idle. An unknown name or a switched-off setting ends the call silently.
 */
#include "components/Sounds.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/Settings.h"

void Sounds::PlayEffect(const std::string& type) {
    if (engine().settings().GetInt("EFFECT", 1) != 1) {
        return;
    }
    const audio::AudioClip* clip = nullptr;
    // Searching from the back lets the last clip win when two share a name.
    for (auto it = effectList.rbegin(); it != effectList.rend(); ++it) {
        if (it->name() == type) {
            clip = &*it;
            break;
        }
    }
    if (clip == nullptr) {
        return;
    }
    audio::AudioSource* source = nullptr;
    for (auto it = effects_.rbegin(); it != effects_.rend(); ++it) {
        audio::AudioSource* candidate = it->get();
        // Sources that are gone or still playing are passed over, so a new effect does not cut off
        // one that is sounding.
        if (candidate != nullptr && !candidate->isPlaying()) {
            source = candidate;
            break;
        }
    }
    const bool created = source == nullptr;
    if (created) {
        source = &gameObject().AddComponent<audio::AudioSource>();
    }
    source->Stop();
    source->SetClip(*clip);
    source->SetLoop(false);
    source->Play();
    if (created) {
        effects_.emplace_back(source);
    }
}

std::vector<audio::AudioSource*> Sounds::effects() const {
    std::vector<audio::AudioSource*> result;
    for (const Ref<audio::AudioSource>& source : effects_) {
        if (audio::AudioSource* s = source.get()) {
            result.push_back(s);
        }
    }
    return result;
}
