#pragma once

#include <filesystem>
#include <memory>

class Analytics;
class ConfigFile;
class Engine;
class EventLog;
class SandboxAnalytics;
class SandboxOfferwall;
class SandboxPush;
class SandboxReferral;
class SandboxRemoteConfig;
class SandboxSocial;
class SceneObject;

namespace scene {

struct ServiceAddresses;

struct AnalyticsParts {
    // Both inactive: wake the services, then the analytics, before the session.
    SceneObject* servicesObject = nullptr;
    SceneObject* object = nullptr;
    Analytics* analytics = nullptr;
    SandboxOfferwall* offerwall = nullptr;
    SandboxReferral* referral = nullptr;
    SandboxAnalytics* analyticsService = nullptr;
    SandboxRemoteConfig* remoteConfig = nullptr;
    SandboxPush* push = nullptr;
    SandboxSocial* social = nullptr;
};

// The desktop sandboxes of the outside services with their settings from `services`
// (config/services and the data folder's services.json), each recording its calls in
// `events`, and the Analytics component linked to them, with the push ids, the attribution
// endpoint and the invitation addresses. `giftButton` (the main screen's, when given) gets
// its GiftButton. Without `sandboxes` the component talks to no service at all: it still
// sends attribution requests to the game's own endpoint.
AnalyticsParts BuildAnalytics(Engine& engine, const ConfigFile& services,
                              const ServiceAddresses& addresses,
                              const std::filesystem::path& dataDir,
                              std::shared_ptr<EventLog> events, SceneObject* giftButton,
                              bool sandboxes = true);

}  // namespace scene
