#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/net/Web.h"
#include "platform/sdk/IAnalyticsService.h"
#include "platform/sdk/IOfferwallService.h"
#include "platform/sdk/IPushService.h"
#include "platform/sdk/IReferralService.h"
#include "platform/sdk/IRemoteConfigService.h"
#include "platform/sdk/ISocialService.h"
#include "session/ComponentLink.h"
#include "session/IAnalytics.h"

// The one component that talks to the outside measurement and engagement services: it
// starts them, turns the game's named actions into their events, reports purchases and level
// progress, reads remote level overrides, runs the offerwall's start-up placement, handles
// push registration and opened notifications, keeps the referral gift credits, shares
// invitations and sends attribution requests to the maker's endpoint. One in the scene; a
// second one destroys itself at creation.
class Analytics : public Component, public IAnalytics {
public:
    using GiftCredit = std::function<void(int)>;
    using IsReferralInit = std::function<void()>;

    static constexpr const char* ATTRIBUTION_OPEN = "open";
    static constexpr const char* ATTRIBUTION_REGISTER = "register";
    static constexpr const char* ATTRIBUTION_INTERSTITIAL = "interstitial";
    static constexpr const char* ATTRIBUTION_BANNER = "banner";
    static constexpr const char* ATTRIBUTION_LEVEL = "level";

    static constexpr const char* RETENTION = "Retention";
    static constexpr const char* MONETIZATION = "Monetization";
    static constexpr const char* USER_AQUSITION = "User Aqusition";
    static constexpr const char* WORD_FOUND_TIME = "WordFoundTime";
    static constexpr const char* START_TIME = "StartTime";
    static constexpr const char* TUTORIAL_TIMER = "TutorialTimer";
    static constexpr const char* TUTORIAL_SCREEN = "TutorialScreen";
    static constexpr const char* HINT_USED = "HintUsed";
    static constexpr const char* MARKET_OPENED = "MarketOpened";
    static constexpr const char* BUY_CLICKED = "BuyClicked";
    static constexpr const char* VIDEO_CLICKED = "VideoClicked";
    static constexpr const char* INTERSTITIAL_SHOWED = "InterstitialShowed";
    static constexpr const char* BANNER_SHOWED = "BannerShowed";
    static constexpr const char* REWARDED_FINISHED = "RewardedFinished";
    static constexpr const char* SHARE_USED = "ShareUsed";
    static constexpr const char* INSTAGRAM_USED = "InstagramUsed";
    static constexpr const char* RATE_USED = "RateUsed";

    // The offerwall placement run once at start-up.
    static constexpr const char* StarterPlacement = "Starter";

    // --- set by the scene ---
    ComponentLink<IOfferwallService> offerwall;
    ComponentLink<IReferralService> referral;
    ComponentLink<IAnalyticsService> analyticsService;
    ComponentLink<IRemoteConfigService> remoteConfig;
    ComponentLink<IPushService> push;
    ComponentLink<ISocialService> social;
    // The push service's application id and sender number (settings; never logged).
    std::string pushAppId;
    std::string pushSenderId;
    // The attribution endpoint's base address, already checked (https, or http on a loopback
    // host); empty: no attribution requests.
    std::string endpointBaseUrl;
    // The addresses an invitation link falls back to: the social profile and the two store
    // pages.
    std::string socialProfileUrl;
    std::string androidStoreUrl;
    std::string iosStoreUrl;

    // The component, or nullptr before one was created.
    static Analytics* Instance() { return instance_.get(); }

    // --- state ---
    std::optional<IOfferwallService::Placement> p;
    // The start-up placement has been requested.
    bool connected = false;
    // Milliseconds since 1970, local time: the reference moment of the timing events.
    double timer = 0;
    int giftCredit = 0;
    bool referralInit = false;
    bool isAnalyticsInitialized = false;

    Analytics();

    // IAnalytics
    void LogAttribute(const std::string& type, int attr) override;
    void StartTimer() override;
    void Log(const std::string& action, std::int64_t numberParam,
             const std::string& stringParam) override;
    void TrackPurchase(const std::string& productId, double productPrice,
                       const std::string& transactionId, const std::string& isoCode) override;
    void SetUserLevel(int activeCategoryId, int activeLevelIndex) override;
    void RegisterPush() override;
    void UnregisterPush() override;
    std::string GetLevelData(int categoryId, int level) override;
    bool ReferralInitialised() const override { return referralInit; }
    void Share() override;

    // The player's level: category id x 100 + level index + 1; 0 without an active level.
    int GetUserLevel();
    // Spends `value` gift credits. Credits the player was paid for and the service refused to
    // spend stay owed (in the settings store): they are not shown again and are redeemed at
    // the next session start, so that a failed redeem never lets them be collected twice.
    void RedeemGift(int value);
    // The settings-store key of the credits paid for and not yet redeemed.
    static constexpr const char* OwedCreditsKey = "GIFTS_OWED";

    // The referral events; the returned id unsubscribes.
    int AddGiftCreditListener(GiftCredit listener);
    void RemoveGiftCreditListener(int id);
    int AddReferralInitListener(IsReferralInit listener);
    void RemoveReferralInitListener(int id);

    // Service callbacks.
    void CallbackWithReferralObject(const IReferralService::ContentObject& universalObject,
                                    const IReferralService::LinkProperties& linkProperties,
                                    const std::string& error);
    void idsAvailable(const std::string& playerID, const std::string& pushToken);
    void HandleNotificationOpened(const IPushService::OpenedNotification& result);
    void HandlePlacementRequestSuccess(const IOfferwallService::Placement& placement);
    void HandlePlacementRequestFailure(const IOfferwallService::Placement& placement,
                                       const std::string& error);
    void HandlePlacementContentReady(const IOfferwallService::Placement& placement);
    void HandlePlacementContentDismiss(const IOfferwallService::Placement& placement);
    void HandleOnPurchaseRequest(const IOfferwallService::Placement& placement,
                                 const std::string& productId);
    void FetchDataAsync();
    void FetchComplete(IRemoteConfigService::TaskStatus task);

    // The attribution request of `type` with `attr` (a "register" while no token is kept for
    // the current language).
    Routine LogAttributeAsync(std::string type, int attr);
    // Attribution requests still waiting for their answer.
    std::size_t PendingAttributions() const { return web_.PendingCount(); }
    Web& web() { return web_; }

    // `text` encoded as a URL query value: every byte but A-Z a-z 0-9 - _ . ~ as %XX.
    static std::string EscapeQueryValue(const std::string& text);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartPush();
    void InitializeRemoteConfig();
    void RaiseGiftCredit();
    // Asks the service to spend `value` credits; `owed`: ones owed from an earlier session.
    void Redeem(int value, bool owed);
    int OwedCredits() const;
    void AddOwedCredits(int value);
    void RaiseReferralInit();
    bool OfferwallConnected();
    void Track(const std::string& category, const std::string& action, const std::string& text);

    static inline Ref<Analytics> instance_;
    bool duplicate_ = false;
    int pauseListener_ = -1;
    int nextListener_ = 1;
    std::map<int, GiftCredit> onGiftCredit_;
    std::map<int, IsReferralInit> onIsReferralInit_;
    Web web_;
};
