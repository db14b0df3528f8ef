/*
 * Two in-memory doubles for the session's interfaces, one for analytics and one for ads. The
 * analytics double appends what Log and TrackPurchase receive to lists in call order, and its
 * other overrides do nothing or return an empty string. The ads double counts video requests and
 * reports nothing back, so a test can see that a video was asked for without a reward following.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "session/IAds.h"
#include "session/IAnalytics.h"

// Analytics that keeps the events and purchases it is told.
struct RecordingAnalytics : Component, IAnalytics {
    struct Event {
        std::string action;
        std::int64_t number = 0;
        std::string text;
    };
    struct Purchase {
        std::string productId;
        double price = 0;
        std::string transactionId;
        std::string isoCode;
    };
    std::vector<Event> events;
    std::vector<Purchase> purchases;

    void LogAttribute(const std::string&, int) override {}
    void StartTimer() override {}
    void Log(const std::string& action, std::int64_t number, const std::string& text) override {
        events.push_back({action, number, text});
    }
    void TrackPurchase(const std::string& productId, double price, const std::string& transaction,
                       const std::string& isoCode) override {
        purchases.push_back({productId, price, transaction, isoCode});
    }
    void SetUserLevel(int, int) override {}
    void RegisterPush() override {}
    void UnregisterPush() override {}
    std::string GetLevelData(int, int) override { return ""; }

    // Matches the action alone; events that differ in number or text count together.
    int Count(const std::string& action) const {
        int n = 0;
        for (const Event& e : events) {
            n += e.action == action ? 1 : 0;
        }
        return n;
    }
};

// Ads that count the rewarded videos they are asked for.
struct CountingAds : Component, IAds {
    int videos = 0;
    bool ShowInterstitial(bool) override { return false; }
    // A video is reported as ready at each query, so code that checks first is not turned away.
    bool HasRewardedVideo() override { return true; }
    void ShowRewardBasedVideo() override { ++videos; }
};
