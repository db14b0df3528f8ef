#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// The tunable numbers set on the scene (config/game.json). Only rewardedVideoPeriod is read
// by the game; the others are carried for the tools that read the scene's values.
class GameConfig : public Component {
public:
    // Seconds between two offers of the rewarded-video button.
    int rewardedVideoPeriod = 300;
    int rewardedVideoAmount = 10;
    int adPeriod = 60;
    int completeWeeklyPuzzleAward = 50;
    int completeNormalLevelAward = 5;

    // The scene's GameConfig, or nullptr before one woke.
    static GameConfig* instance() { return instance_.get(); }

protected:
    void Awake() override;

private:
    static inline Ref<GameConfig> instance_;
};
