#pragma once

#include <cstdint>
#include <string>

// What the session needs of analytics, attribution and remote configuration.
class IAnalytics {
public:
    static constexpr const char* ATTRIBUTION_OPEN = "open";

    virtual ~IAnalytics() = default;
    // Sends an attribution action.
    virtual void LogAttribute(const std::string& type, int attr) = 0;
    // Restarts the reference moment of the timing events.
    virtual void StartTimer() = 0;
    // Logs one game event.
    virtual void Log(const std::string& action, std::int64_t numberParam,
                     const std::string& stringParam) = 0;
    // Reports a granted purchase: its product, the store's price as a decimal, the
    // transaction and the price's currency code.
    virtual void TrackPurchase(const std::string& productId, double productPrice,
                               const std::string& transactionId, const std::string& isoCode) = 0;
    // Reports the player's level.
    virtual void SetUserLevel(int categoryId, int levelIndex) = 0;
    // Registers for push notifications.
    virtual void RegisterPush() = 0;
    // Stops push notifications.
    virtual void UnregisterPush() = 0;
    // The remote override of one level line, or "" when there is none.
    virtual std::string GetLevelData(int categoryId, int level) = 0;
    // The referral service has started, so invitations go through the gift popup; a build
    // without that service shares plainly.
    virtual bool ReferralInitialised() const { return false; }
    // Shares the game: an invitation link while the referral service runs, else the share
    // sheet. A build without that service shares through the share sheet itself.
    virtual void Share() {}
};
