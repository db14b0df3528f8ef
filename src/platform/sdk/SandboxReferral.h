#pragma once

#include <functional>
#include <string>

#include "platform/sdk/IReferralService.h"
#include "platform/sdk/ServiceSandbox.h"

class ServiceSettings;

// The referral and deep-link service on the desktop: its session starts (or fails with the
// error its settings give), the player holds the credits of its settings less those ever
// redeemed on this machine, and
// an invitation is the link of its settings with the message, put through the share sheet.
class SandboxReferral : public ServiceSandbox, public IReferralService {
public:
    struct Settings {
        int credits = 0;
        // Non-empty: the session fails with this error.
        std::string sessionError;
        std::string link = "https://tilecross.example/invite";
        // Non-empty: every redeem fails with this error and spends nothing.
        std::string redeemError;
    };
    // "referral": {"credits": 0, "sessionError": "", "link": "https://...", "redeemError": ""}.
    static Settings Read(const ServiceSettings& section);

    Settings settings;
    // The settings-store key of the credits redeemed so far.
    static constexpr const char* RedeemedKey = "SANDBOX_REFERRAL_REDEEMED";

    SandboxReferral() : ServiceSandbox("referral") {}

    void InitSession(SessionCallback callback) override;
    void LoadRewards(std::function<void(bool changed, const std::string& error)> done) override;
    int GetCredits() override;
    void RedeemRewards(int count, std::function<void(const std::string& error)> done) override;
    void ShareLink(const ContentObject& content, const LinkProperties& linkProperties,
                   const std::string& message, ShareCallback done) override;
    void SendStandardEvent(StandardEvent event, const std::string& description,
                           const std::string& searchQuery) override;
    void SendPurchaseEvent(Currency currency, double revenue, const std::string& description,
                           const std::string& searchQuery) override;
    void SendCustomEvent(const std::string& name, const std::string& description,
                         const std::string& searchQuery) override;

private:
    // Credits redeemed so far: in the settings store, or for this run without one.
    int Redeemed() const;
    int redeemedHere_ = 0;
    bool started_ = false;
    bool loaded_ = false;
    int credits_ = 0;
};
