#pragma once

#include <string>

#include "platform/sdk/AdEvents.h"

// The ad-mediation service: banners, interstitials and rewarded videos. Answers come as
// AdEvents on the frame loop.
class IAdService {
public:
    enum class BannerSize { Standard };
    enum class BannerPosition { Top, Bottom };

    // The standard banner's height on the 1080-wide design canvas: 50 points on a phone 411
    // points wide. Layouts keep this much free at the banner's edge.
    static constexpr float StandardBannerHeight = 130;

    virtual ~IAdService() = default;

    // Starts the service with the application's key.
    virtual void Init(const std::string& appKey) = 0;
    // A diagnostic of the service's own set-up; it only logs.
    virtual void ValidateIntegration() = 0;
    // The callbacks the service reports to from now on (replacing earlier ones).
    virtual void Subscribe(AdEvents events) = 0;

    // Loads a banner; it is displayed once loaded and DisplayBanner is called.
    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;

    // Loads one interstitial; it stays ready until shown.
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial() = 0;

    // Rewarded videos load by themselves once the service has started.
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo(const std::string& placementName) = 0;

    // The application was paused (true) or resumed (false).
    virtual void OnApplicationPause(bool paused) = 0;
};
