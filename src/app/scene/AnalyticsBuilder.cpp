/*
 * Builds two top-level objects, one carrying the service sandboxes and one carrying the Analytics
 * component. The sandboxes come first, because their pointers are then copied from the returned
 * parts into the component. They share one event log, while their settings come from separate
 * sections of the same config. Nothing is activated here, so waking the objects in the right order
 * is left to the caller.
 */
#include "app/scene/AnalyticsBuilder.h"

#include "app/scene/ServiceAddresses.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/SandboxAnalytics.h"
#include "platform/sdk/SandboxOfferwall.h"
#include "platform/sdk/SandboxPush.h"
#include "platform/sdk/SandboxReferral.h"
#include "platform/sdk/SandboxRemoteConfig.h"
#include "platform/sdk/SandboxSocial.h"
#include "platform/sdk/ServiceSettings.h"
#include "platform/storage/ConfigFile.h"
#include "services/Analytics.h"
#include "services/GiftButton.h"
#include "session/GameManager.h"

namespace scene {

AnalyticsParts BuildAnalytics(Engine& engine, const ConfigFile& services,
                              const ServiceAddresses& addresses,
                              const std::filesystem::path& dataDir,
                              std::shared_ptr<EventLog> events, SceneObject* giftButton,
                              bool sandboxes) {
    AnalyticsParts parts;
    SceneObject& servicesObject = *engine.CreateObject("Services", nullptr, false, false).get();
    parts.servicesObject = &servicesObject;
    // S is deduced from the pointer field, so the field alone decides which component is added.
    // For example, add(parts.push, "push") adds a SandboxPush, reads its settings from the "push"
    // section and stores its address in parts.push.
    auto add = [&]<class S>(S*& field, const char* section) {
        S& sandbox = servicesObject.AddComponent<S>();
        sandbox.events = events;
        sandbox.settings = S::Read(ServiceSettings(services, section));
        field = &sandbox;
    };
    if (sandboxes) {
        add(parts.offerwall, "offerwall");
        add(parts.referral, "referral");
        add(parts.analyticsService, "analytics");
        add(parts.remoteConfig, "remoteConfig");
        add(parts.push, "push");
        add(parts.social, "social");
        // Has to stay inside this branch: without sandboxes remoteConfig is still null, and so are
        // the pointers copied below.
        parts.remoteConfig->dataDir = dataDir;
    }

    SceneObject& object = *engine.CreateObject("Analytics", nullptr, false, false).get();
    parts.object = &object;
    Analytics& analytics = object.AddComponent<Analytics>();
    parts.analytics = &analytics;
    analytics.offerwall = parts.offerwall;
    analytics.referral = parts.referral;
    analytics.analyticsService = parts.analyticsService;
    analytics.remoteConfig = parts.remoteConfig;
    analytics.push = parts.push;
    analytics.social = parts.social;
    // Read straight from the config rather than from the push sandbox, so the ids are filled in
    // even when sandboxes is false.
    const ServiceSettings push(services, "push");
    analytics.pushAppId = push.String("appId");
    analytics.pushSenderId = push.String("senderId");
    // An empty folder path gives an empty base URL without any attempt to read.
    analytics.endpointBaseUrl =
        dataDir.empty() ? std::string() : GameManager::ReadEndpointBaseUrl(dataDir);
    analytics.socialProfileUrl = addresses.socialProfileUrl;
    analytics.androidStoreUrl = addresses.androidStoreUrl;
    analytics.iosStoreUrl = addresses.iosStoreUrl;
    if (giftButton != nullptr && sandboxes) {
        giftButton->AddComponent<GiftButton>();
    }
    return parts;
}

}  // namespace scene
