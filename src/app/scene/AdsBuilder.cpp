/*
 * Creates the sandbox ad service first, then an inactive "Ads" object carrying GameConfig and Ads,
 * and connects them. All fields are filled in before the caller wakes the object, so the
 * components already have their values when they start. The result is a set of plain pointers to
 * these parts.
 */
#include "app/scene/AdsBuilder.h"

#include "localization/Language.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/SandboxAds.h"
#include "services/Ads.h"
#include "services/GameConfig.h"

namespace scene {

AdsParts BuildAds(Engine& engine, const AdSettings& settings, const GameConfigValues& values,
                  std::shared_ptr<EventLog> log) {
    SandboxAds& service = SandboxAds::Create(engine, settings.sandbox, std::move(log));
    // The service asks for its texts by key through this callback, so each lookup uses the
    // language in force at that moment.
    service.words = [](const std::string& key) { return Language::getText(key); };
    SceneObject& object = *engine.CreateObject("Ads", nullptr, false, false).get();
    auto& config = object.AddComponent<GameConfig>();
    config.rewardedVideoPeriod = values.rewardedVideoPeriod;
    config.rewardedVideoAmount = values.rewardedVideoAmount;
    config.adPeriod = values.adPeriod;
    config.completeWeeklyPuzzleAward = values.completeWeeklyPuzzleAward;
    config.completeNormalLevelAward = values.completeNormalLevelAward;
    auto& ads = object.AddComponent<Ads>();
    ads.APP_KEY = settings.appKey;
    ads.service = service;
    return {&object, &ads, &config, &service};
}

}  // namespace scene
