#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"
#include "session/IProgressRing.h"

class SceneObject;
namespace ui {
class Image;
}

// The ring that fills with the share of a category's levels that are done, with the upgrade
// icon in its middle that turns blue when the ring is full. On the main screen it also plays
// the curtain that covers the move to the next category; the finish popup has one without
// a curtain.
class ProgressRing : public Component, public IProgressRing {
public:
    // --- set by the scene ---
    // The ring itself: its fill amount (0 to 1) is the share shown.
    Ref<ui::Image> levelBar;
    // The curtain and its animation; none on a ring without a category change.
    Ref<SceneObject> curtainContainer;
    Ref<SceneObject> progressBlack;
    ui::Sprite upgradeGrey;
    ui::Sprite upgradeBlue;
    Ref<ui::Image> upgrade;

    // --- state ---
    // The fill to reach and the fill shown.
    float target = 0;
    float percent = 0;
    // The category change is under way.
    bool changing = false;

    // Shows the fill `p` at once.
    void SetProgress(float p) override;
    // Lets the ring glide to `p`: up by at most one whole ring a second, down at once.
    void ChangeProgress(float p) override;
    void SetShown(bool shown) override;
    // Covers the ring and starts the curtain, whose events call Change and then Finish.
    void ChangeCharacter();
    // Halfway through the curtain: the session moves on to the next category.
    void Change();
    // The curtain's end: the cover goes, the ring empties; on the way into the second category
    // the vote popup follows VoteDelaySeconds later.
    void Finish();
    static constexpr float VoteDelaySeconds = 1.0f;
    // The ring was tapped.
    void OnClick();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void ShowFill();
};
