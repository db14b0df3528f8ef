#pragma once

#include <memory>

#include "app/scene/AdSettings.h"

class Ads;
class Engine;
class EventLog;
class GameConfig;
class SandboxAds;
class SceneObject;

namespace scene {

// The values of GameConfig, as config/game.json sets them.
struct GameConfigValues {
    int rewardedVideoPeriod = 300;
    int rewardedVideoAmount = 10;
    int adPeriod = 60;
    int completeWeeklyPuzzleAward = 50;
    int completeNormalLevelAward = 5;
};

struct AdsParts {
    // Inactive: wake it once the session is awake, so that the ads start after it.
    SceneObject* object = nullptr;
    Ads* ads = nullptr;
    GameConfig* config = nullptr;
    // On its own top-level canvas, awake at once: the service exists before anyone calls it.
    SandboxAds* service = nullptr;
};

// The ads (Ads on the object "Ads", with GameConfig), talking to the desktop sandbox of the
// ad service, which records its calls in `log`.
AdsParts BuildAds(Engine& engine, const AdSettings& settings, const GameConfigValues& values,
                  std::shared_ptr<EventLog> log);

}  // namespace scene
