#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The referral and deep-link service: a session, the player's gift credits, invitation
// links and events.
class IReferralService {
public:
    enum class StandardEvent { Rate, Share, CompleteTutorial, InitiatePurchase, AchieveLevel };
    enum class Currency { TRY, EUR, USD };

    // What a link points at.
    struct ContentObject {
        int indexMode = 0;
        std::string title;
        std::string description;
    };
    struct LinkProperties {
        std::string feature;
        // In order, e.g. {"$fallback_url", "https://..."}.
        std::vector<std::pair<std::string, std::string>> controlParams;
    };
    using SessionCallback =
        std::function<void(const ContentObject& universalObject,
                           const LinkProperties& linkProperties, const std::string& error)>;
    using ShareCallback = std::function<void(const std::map<std::string, std::string>& parameters,
                                             const std::string& error)>;

    virtual ~IReferralService() = default;
    // Starts the session; answers later with the link the game was opened by (if any) or an
    // error text (empty: none).
    virtual void InitSession(SessionCallback callback) = 0;
    // Loads the player's rewards; answers later with whether they changed, or an error.
    virtual void LoadRewards(std::function<void(bool changed, const std::string& error)> done) = 0;
    // The credits as last loaded.
    virtual int GetCredits() = 0;
    // Spends `count` credits; answers later with an error text (empty: they were spent).
    virtual void RedeemRewards(int count, std::function<void(const std::string& error)> done) = 0;
    // Makes an invitation link and shares it with `message`; answers later.
    virtual void ShareLink(const ContentObject& content, const LinkProperties& linkProperties,
                           const std::string& message, ShareCallback done) = 0;
    virtual void SendStandardEvent(StandardEvent event, const std::string& description,
                                   const std::string& searchQuery) = 0;
    // The standard purchase event.
    virtual void SendPurchaseEvent(Currency currency, double revenue,
                                   const std::string& description,
                                   const std::string& searchQuery) = 0;
    virtual void SendCustomEvent(const std::string& name, const std::string& description,
                                 const std::string& searchQuery) = 0;

    static const char* Name(StandardEvent event) {
        switch (event) {
            case StandardEvent::Rate:
                return "RATE";
            case StandardEvent::Share:
                return "SHARE";
            case StandardEvent::CompleteTutorial:
                return "COMPLETE_TUTORIAL";
            case StandardEvent::InitiatePurchase:
                return "INITIATE_PURCHASE";
            case StandardEvent::AchieveLevel:
                break;
        }
        return "ACHIEVE_LEVEL";
    }
    static const char* Name(Currency currency) {
        switch (currency) {
            case Currency::TRY:
                return "TRY";
            case Currency::EUR:
                return "EUR";
            case Currency::USD:
                break;
        }
        return "USD";
    }
};
