#include <gtest/gtest.h>

#include "components/CUtils.h"
#include "platform/ui/Button.h"
#include "services/GameConfig.h"
#include "services/RewardedButton.h"
#include "support/ComponentScene.h"

// The rewarded-video button is built as designed: it never offers a video, because this game
// answers no to its ad check, however long the player waits.

namespace {

struct ButtonScene : ComponentScene {
    ButtonScene() {
        SceneObject& configObject = *engine.CreateObject("GameConfig", nullptr, false, false).get();
        configObject.AddComponent<GameConfig>().rewardedVideoPeriod = 2;
        configObject.SetActive(true);
        SceneObject& object = *engine.CreateObject("Rewarded", nullptr, true, false).get();
        button = &object.AddComponent<ui::Button>();
        light = engine.CreateObject("Light", &object.transform(), true).get();
        rewarded = &object.AddComponent<RewardedButton>();
        rewarded->button = button;
        rewarded->lightObj = light;
        object.SetActive(true);
    }
    ui::Button* button = nullptr;
    SceneObject* light = nullptr;
    RewardedButton* rewarded = nullptr;
};

}  // namespace

TEST(RewardedButtonTest, StaysNonInteractableWithItsLightHiddenWhateverTheTime) {
    for (const bool stamped : {false, true}) {
        SCOPED_TRACE(stamped ? "offered long ago" : "never offered");
        ButtonScene s;
        if (stamped) {
            CUtils::SetActionTime(RewardedButton::ACTION_NAME, 0);
        }
        s.Frame();
        s.Frame();
        EXPECT_FALSE(s.button->interactable());
        EXPECT_FALSE(s.light->activeSelf());
        for (int second = 0; second < 5; ++second) {
            s.RunSeconds(1.0);
            EXPECT_FALSE(s.button->interactable());
            EXPECT_FALSE(s.light->activeSelf());
            EXPECT_FALSE(s.rewarded->IsAvailableToShow());
        }
        // The check counts the first time as available, so it never stamps the action.
        EXPECT_EQ(s.settings().HasKey(std::string(RewardedButton::ACTION_NAME) + "_time"), stamped);
        EXPECT_EQ(s.rewarded->IsAdAvailable(), false);
    }
}
