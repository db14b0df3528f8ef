#pragma once

#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sdk/AdError.h"
#include "platform/sdk/AdPlacement.h"
#include "platform/sdk/IAdService.h"
#include "session/ComponentLink.h"
#include "session/IAds.h"

// The glue to the ad-mediation service: it starts the service at its first frame, keeps a
// banner displayed at the bottom and an interstitial loaded, shows rewarded videos and turns
// the service's reward into the "Reward" popup. Game events go to analytics through the
// session's link; log lines go to the platform's log.
class Ads : public Component, public IAds {
public:
    // The placement rewarded videos are shown for.
    static constexpr const char* RewardedPlacement = "DefaultRewardedVideo";
    // The gold a rewarded video's popup offers.
    static constexpr int RewardPrice = 10;

    // --- set by the scene ---
    // The service's application key (config/services "ads"."appKey"); never logged.
    std::string APP_KEY;
    ComponentLink<IAdService> service;

    // The scene's Ads, or nullptr before one woke.
    static Ads* Instance() { return instance_.get(); }

    // Starts the service with APP_KEY, subscribes every handler below, and loads the banner
    // and an interstitial.
    void RequestAds();
    // Loads a standard banner at the bottom of the screen.
    void RequestBanner();
    void RequestInterstitial();
    // Nothing: the service loads rewarded videos by itself.
    void RequestRewardBasedVideo();
    void ShowBanner();
    void HideBanner();

    // IAds. `video` is not used.
    bool ShowInterstitial(bool video) override;
    bool HasRewardedVideo() override;
    // Shows a rewarded video when one is available; else the "Warning" popup says there is
    // none.
    void ShowRewardBasedVideo() override;

    // --- the service's events ---
    void BannerAdLoadedEvent();
    void BannerAdLoadFailedEvent(const AdError& error);
    void BannerAdClickedEvent();
    void BannerAdScreenPresentedEvent();
    void BannerAdScreenDismissedEvent();
    void BannerAdLeftApplicationEvent();
    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent(const AdError& error);
    void InterstitialAdShowSucceededEvent();
    void InterstitialAdClosedEvent();
    void InterstitialAdClickedEvent();
    void InterstitialAdShowFailedEvent(const AdError& error);
    void InterstitialAdOpenedEvent();
    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdEndedEvent();
    // Opens "Reward" with "price" = RewardPrice, whatever the placement, then logs
    // "RewardedFinished".
    void RewardedVideoAdRewardedEvent(const AdPlacement& placement);
    void RewardedVideoAdShowFailedEvent(const AdError& error);

    // Passes the application's pause state on to the service.
    void OnApplicationPause(bool paused);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    IAdService* Service() const;
    // Analytics.Log(action, 0, "") through the session, when it has analytics.
    static void LogAnalytics(const std::string& action);

    static inline Ref<Ads> instance_;
    std::optional<int> pauseListener_;
};
