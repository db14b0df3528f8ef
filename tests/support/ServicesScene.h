#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/sdk/EventLog.h"
#include "screens/UIScreenMain.h"
#include "services/Analytics.h"
#include "support/AttributionServer.h"
#include "support/FakeServices.h"
#include "support/SceneHarness.h"

// The game's scene with its Analytics linked to fakes before its first frame, so that the
// fakes see the whole start-up.
struct ServicesScene {
    explicit ServicesScene(SceneHarness::Options options = {}) : h(options), fakes(h.engine) {
        Analytics& a = analytics();
        a.offerwall = fakes.offerwall;
        a.referral = fakes.referral;
        a.analyticsService = fakes.analytics;
        a.remoteConfig = fakes.remoteConfig;
        a.push = fakes.push;
        a.social = fakes.social;
        a.pushAppId = "app-id";
        a.pushSenderId = "sender";
        h.RunFrames(1);
    }

    Analytics& analytics() const { return *h.scene->analytics; }

    // Every service connected, started and initialized.
    void ReadyAll() {
        fakes.offerwall->connected = true;
        fakes.referral->StartSession();
        fakes.analytics->dependencies(IAnalyticsService::DependencyStatus::Available);
        fakes.remoteConfig->defaultsSet();
        h.RunFrames(1);
        fakes.calls.lines.clear();
    }

    SceneHarness h;
    FakeServices fakes;
};

// Runs frames until the scene's attribution requests are answered (10 s of real time at
// most), then a few more for the answers to be read.
inline void RunUntilAnswered(SceneHarness& h) {
    const Analytics& a = *h.scene->analytics;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        h.RunFrames(1);
    } while (a.PendingAttributions() > 0 && std::chrono::steady_clock::now() < until);
    h.RunFrames(2);
}

using Lines = std::vector<std::string>;
