/*
 * Records push calls and answers two of them through Later: Start can open one notification built
 * from the settings, and IdsAvailable hands out the player id with a token.
 */
#include "platform/sdk/SandboxPush.h"

#include "platform/sdk/ServiceSettings.h"

SandboxPush::Settings SandboxPush::Read(const ServiceSettings& section) {
    Settings s;
    s.playerId = section.String("playerId", s.playerId);
    const JsonNode notification = section.Object("openNotification");
    // With no keys the map stays empty, which makes Start open nothing.
    for (const std::string& key : notification.Keys()) {
        s.openNotification[key] = notification[key].Value();
    }
    return s;
}

void SandboxPush::Start(const std::string& appId, const std::string& senderId,
                        const StartSettings& startSettings,
                        std::function<void(const OpenedNotification&)> opened) {
    Record("Start", [&](JsonWriter& w) {
        w.Key("appIdSet").Bool(!appId.empty()).Key("senderIdSet").Bool(!senderId.empty());
        w.Key("inFocusDisplaysNotification").Bool(startSettings.inFocusDisplaysNotification);
        w.Key("autoPrompt").Bool(startSettings.autoPrompt);
        w.Key("inAppLaunchUrl").Bool(startSettings.inAppLaunchUrl);
    });
    // Calling an empty std::function throws, so the callback is tested before it is queued. The
    // notification data is read again from settings when the callback runs.
    if (!settings.openNotification.empty() && opened) {
        Later([this, opened = std::move(
                         opened)] { opened(OpenedNotification{settings.openNotification}); },
              0.5);
    }
}

void SandboxPush::IdsAvailable(
    std::function<void(const std::string& playerId, const std::string& pushToken)> ids) {
    Record("IdsAvailable");
    Later([this, ids = std::move(ids)] {
        // The token depends on the id: an empty player id gives an empty token too, so the caller
        // never gets one without the other.
        ids(settings.playerId, settings.playerId.empty() ? "" : "sandbox-push-token");
    });
}

void SandboxPush::RegisterForPushNotifications() {
    Record("RegisterForPushNotifications");
}

void SandboxPush::SendTag(const std::string& name, const std::string& value) {
    Record("SendTag",
           [&](JsonWriter& w) { w.Key("name").String(name).Key("value").String(value); });
}
