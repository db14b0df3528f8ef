#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"
#include "session/ISuccessWord.h"

namespace ui {
class Animator;
class Image;
}  // namespace ui

// The praise picture that may pop up after a found word, in the current language. Its
// object is the praise: hidden while idle, shown while the animation plays.
class SuccessWord : public Component, public ISuccessWord {
public:
    // --- set by the scene ---
    // The praise animation; disabled while idle. Its clip ends by calling AnimationFinished.
    Ref<ui::Animator> animator;
    Ref<ui::Image> image;
    // Every praise picture; a picture's language is the part of its name after the last '_'.
    std::vector<ui::Sprite> images;

    // The pictures by language code, filled by Load.
    std::map<std::string, std::vector<ui::Sprite>> langImages;

    // Sorts `images` by language, once.
    void Load();
    // Shows a praise picture after about half of the found words.
    void Animate() override;
    // The end of the praise animation.
    void AnimationFinished();
};
