#pragma once

#include <functional>

#include "platform/sdk/AdError.h"
#include "platform/sdk/AdPlacement.h"

// The events of the ad service, one callback each; an empty one is not called. The service
// calls them on the frame loop, never from inside the call that caused them.
struct AdEvents {
    std::function<void()> bannerAdLoaded;
    std::function<void(const AdError&)> bannerAdLoadFailed;
    std::function<void()> bannerAdClicked;
    std::function<void()> bannerAdScreenPresented;
    std::function<void()> bannerAdScreenDismissed;
    std::function<void()> bannerAdLeftApplication;

    std::function<void()> interstitialAdReady;
    std::function<void(const AdError&)> interstitialAdLoadFailed;
    std::function<void()> interstitialAdShowSucceeded;
    std::function<void()> interstitialAdClosed;
    std::function<void()> interstitialAdClicked;
    std::function<void(const AdError&)> interstitialAdShowFailed;
    std::function<void()> interstitialAdOpened;

    std::function<void()> rewardedVideoAdOpened;
    std::function<void()> rewardedVideoAdClosed;
    std::function<void(bool available)> rewardedVideoAvailabilityChanged;
    std::function<void()> rewardedVideoAdStarted;
    std::function<void()> rewardedVideoAdEnded;
    std::function<void(const AdPlacement&)> rewardedVideoAdRewarded;
    std::function<void(const AdError&)> rewardedVideoAdShowFailed;
};
