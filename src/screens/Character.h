#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Skeleton.h"

// The category's mascot: it plays the entrance of the category's figure once, then its idle
// loop, and enters anew (with the "Upgrade" sound) when the player moves on to another
// category.
class Character : public Component {
public:
    // --- set by the scene ---
    Ref<ui::Skeleton> skeleton;

    // --- state ---
    // The category whose figure is shown.
    int characterId = 1;
    // Set has run.
    bool isSet = false;

    // The entrance "Character_<id>_Start" of the active category; only the first call acts.
    void Set();
    // Completion handler of the skeleton: the entrance of the current figure leads into its
    // idle loop "Character_<id>_Idle".
    void AnimationState_Complete(const ui::Skeleton::TrackEntry& trackEntry);
    // The session's level-changed event: a new category brings its figure's entrance.
    void CategoryChanged();
    // After the session read other progress (the player chose another language): the figure
    // of the active category enters, as at a first start, without the upgrade's sound.
    void Follow();

    static std::string StartAnimation(int categoryId);
    static std::string IdleAnimation(int categoryId);

protected:
    void Awake() override;

private:
    // The active category's id, 0 when there is none.
    static int ActiveCategoryId();
    void Play(const std::string& animation, bool loop);
};
