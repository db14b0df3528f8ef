/*
 * Stands in for the ad service in tests: readiness questions are answered from two flags, and the
 * calls are noted by name in one ordered list, pauses excepted. Further members keep arguments
 * worth checking, such as the key and the placement names. Nothing is loaded or shown, so a test
 * plays the outcome itself by calling the handlers that Subscribe stored.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/sdk/IAdService.h"

// An ad service that answers as the test sets it and records what it was asked. Its events
// fire only when the test calls them.
struct FakeAdService : Component, IAdService {
    bool interstitialReady = true;
    bool rewardedAvailable = true;

    std::vector<std::string> calls;
    std::string appKey;
    int interstitialsShown = 0;
    std::vector<std::string> rewardedShown;
    std::vector<bool> pauses;
    AdEvents events;

    // Compares whole strings: a banner is counted under "LoadBanner bottom" or "LoadBanner top",
    // while plain "LoadBanner" gives 0.
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) {
            n += c == call ? 1 : 0;
        }
        return n;
    }

    void Init(const std::string& key) override {
        calls.push_back("Init");
        appKey = key;
    }
    void ValidateIntegration() override { calls.push_back("ValidateIntegration"); }
    void Subscribe(AdEvents e) override {
        calls.push_back("Subscribe");
        // A second Subscribe replaces the handlers of the first.
        events = std::move(e);
    }
    void LoadBanner(BannerSize, BannerPosition position) override {
        calls.push_back(position == BannerPosition::Bottom ? "LoadBanner bottom"
                                                           : "LoadBanner top");
    }
    void DisplayBanner() override { calls.push_back("DisplayBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
    bool IsInterstitialReady() override {
        calls.push_back("IsInterstitialReady");
        return interstitialReady;
    }
    void ShowInterstitial() override {
        calls.push_back("ShowInterstitial");
        ++interstitialsShown;
    }
    bool IsRewardedVideoAvailable() override {
        calls.push_back("IsRewardedVideoAvailable");
        return rewardedAvailable;
    }
    void ShowRewardedVideo(const std::string& placementName) override {
        calls.push_back("ShowRewardedVideo");
        rewardedShown.push_back(placementName);
    }
    // Kept apart from calls, so Count does not see pauses.
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};
