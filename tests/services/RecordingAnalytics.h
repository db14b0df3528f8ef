/*
 * Gives code that needs an IAnalytics one that keeps action names and counts push registrations in
 * memory, while the other calls do nothing.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "session/IAnalytics.h"

// Analytics that records the events it is sent.
struct RecordingAnalytics : Component, IAnalytics {
    std::vector<std::string> logged;
    int pushRegistrations = 0;

    // Counts exact matches only, so part of an action name finds nothing.
    int Count(const std::string& action) const {
        return static_cast<int>(std::count(logged.begin(), logged.end(), action));
    }

    void LogAttribute(const std::string&, int) override {}
    void StartTimer() override {}
    // Keeps the names in call order, repeats included; the number and the text are dropped.
    void Log(const std::string& action, std::int64_t, const std::string&) override {
        logged.push_back(action);
    }
    void TrackPurchase(const std::string&, double, const std::string&,
                       const std::string&) override {}
    void SetUserLevel(int, int) override {}
    void RegisterPush() override { ++pushRegistrations; }
    void UnregisterPush() override {}
    std::string GetLevelData(int, int) override { return ""; }
};
