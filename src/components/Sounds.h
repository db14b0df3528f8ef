#pragma once

#include <string>
#include <vector>

#include "components/ISounds.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// The sound-effect player of the scene. Effects play on audio sources pooled on this
// object; the pool grows only as far as effects overlap.
class Sounds : public Component, public ISounds {
public:
    // The scene's player, or nullptr before one woke.
    static Sounds* Instance() { return instance_.get(); }

    // The clips; a clip's name is the effect name callers pass.
    std::vector<audio::AudioClip> effectList;

    // Plays the effect named `type` once, unless effects are switched off ("EFFECT" not 1).
    void PlayEffect(const std::string& type) override;

    // The sources made so far, in order of creation.
    std::vector<audio::AudioSource*> effects() const;

protected:
    void Awake() override { instance_ = this; }

private:
    static inline Ref<Sounds> instance_;
    std::vector<Ref<audio::AudioSource>> effects_;
};
