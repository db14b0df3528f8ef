#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class SceneObject;
namespace ui {
class Button;
}

// A button that offers a rewarded video at most once every GameConfig::rewardedVideoPeriod
// seconds, rechecked every second. This game never offers one through it (IsAdAvailable
// answers false), so the button always shows non-interactable with its light hidden; the
// game screen's Video button offers the videos instead.
class RewardedButton : public Component {
public:
    // --- set by the scene ---
    Ref<ui::Button> button;
    // The highlight shown while the button offers a video.
    Ref<SceneObject> lightObj;

    // The action whose time stamp spaces the offers.
    static constexpr const char* ACTION_NAME = "rewarded_video";

    // Rechecks the offer and shows the result.
    void IUpdate();
    // The offer's period has passed (the first time counts as passed) and an ad is available.
    bool IsAvailableToShow() const;
    // Whether this button may show an ad: never, in this game.
    bool IsAdAvailable() const { return false; }
    void OnClick() {}

protected:
    void Start() override;

private:
    // The button's interactable flag and the light both take `active`.
    void SetActive(bool active);
    Routine CheckEverySecond();
};
