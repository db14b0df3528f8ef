#pragma once

#include <functional>
#include <map>
#include <string>

// The push-notification service.
class IPushService {
public:
    // How notifications behave; what the game asks for at start.
    struct StartSettings {
        // Notifications that arrive while the game is in front show as system notifications.
        bool inFocusDisplaysNotification = true;
        // The service does not ask for permission by itself.
        bool autoPrompt = false;
        // Launch addresses open inside the app.
        bool inAppLaunchUrl = true;
    };
    // A notification the player opened: the additional data sent with it. It comes from
    // outside and is not to be trusted.
    struct OpenedNotification {
        std::map<std::string, std::string> additionalData;
    };

    virtual ~IPushService() = default;
    // Starts the service for the application `appId` and the sender number `senderId`;
    // `opened` hears every notification the player opens.
    virtual void Start(const std::string& appId, const std::string& senderId,
                       const StartSettings& settings,
                       std::function<void(const OpenedNotification&)> opened) = 0;
    // Asks for the device's player id (empty until it has one) and push token; answers later.
    virtual void IdsAvailable(
        std::function<void(const std::string& playerId, const std::string& pushToken)> ids) = 0;
    // Asks the player for permission and registers the device.
    virtual void RegisterForPushNotifications() = 0;
    virtual void SendTag(const std::string& name, const std::string& value) = 0;
};
