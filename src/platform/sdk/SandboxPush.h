#pragma once

#include <string>

#include "platform/sdk/IPushService.h"
#include "platform/sdk/ServiceSandbox.h"
#include "platform/text/JsonNode.h"

class ServiceSettings;

// The push-notification service on the desktop: it answers the player id of its settings,
// and opens the notification of its settings once it has started, for trying out what an
// opened notification does. The application id and sender number are recorded only as set
// or not, never as they are.
class SandboxPush : public ServiceSandbox, public IPushService {
public:
    struct Settings {
        // The device's id at the service; empty: it has none yet.
        std::string playerId = "sandbox-player";
        // The additional data of a notification opened at start-up; empty: none.
        std::map<std::string, std::string> openNotification;
    };
    // "push": {"playerId": "sandbox-player", "openNotification": {"url": "https://..."}}.
    static Settings Read(const ServiceSettings& section);

    Settings settings;

    SandboxPush() : ServiceSandbox("push") {}

    void Start(const std::string& appId, const std::string& senderId,
               const StartSettings& startSettings,
               std::function<void(const OpenedNotification&)> opened) override;
    void IdsAvailable(std::function<void(const std::string& playerId, const std::string& pushToken)>
                          ids) override;
    void RegisterForPushNotifications() override;
    void SendTag(const std::string& name, const std::string& value) override;

protected:
    // The component's own first-frame step stays visible beside the service's Start.
    using ServiceSandbox::Start;
};
