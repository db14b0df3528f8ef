/*
 * Fans one game event out to several optional services and to an attribution endpoint, and handles
 * start-up, push notifications, remote level data and referral gift credit. Awake keeps a single
 * instance and Start registers callbacks; their later answers set the flags that the sending
 * methods test, so events logged too early skip the services that are not ready. Gift credit is
 * lowered locally before the referral service confirms the spend, and a failed spend is kept in
 * the settings as a debt to settle in a later session.
 */
#include "services/Analytics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <system_error>
#include <vector>

#include "localization/Language.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/net/Share.h"
#include "platform/storage/Settings.h"
#include "platform/system/Device.h"
#include "platform/system/Log.h"
#include "platform/text/Url.h"
#include "services/AttributionToken.h"
#include "services/SkuDetails.h"
#include "session/GameManager.h"
#include "session/Session.h"

namespace {

// Log holds these four actions back on later levels; see the test at its start.
bool IsTimingAction(const std::string& action) {
    return action == Analytics::START_TIME || action == Analytics::TUTORIAL_TIMER ||
           action == Analytics::WORD_FOUND_TIME || action == Analytics::TUTORIAL_SCREEN;
}

// Saturates at the int limits instead of wrapping. Callers do their arithmetic in 64 bits first,
// otherwise the overflow would happen before it gets here.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// A price as short decimal text: 4.99 reads "4.99", 30 reads "30".
std::string DecimalText(double value) {
    // std::to_chars would write "inf" or "nan" here, which is no price.
    if (!std::isfinite(value)) {
        return "0";
    }
    char buffer[64];
    // Without a precision, std::to_chars writes the shortest text that reads back as the same
    // double, with a point in any locale. It adds no terminator, so the string is built from the
    // returned end.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string DateTimeText(double ms) {
    const Device::DateTime t = Device::FromMs(ms);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return buffer;
}

}  // namespace

// The timer runs from construction, so a timing event logged before the first StartTimer still has
// a starting point.
Analytics::Analytics() : timer(Device::LocalNowMs()) {}

// ---------------------------------------------------------------- start-up

void Analytics::Awake() {
    // The first instance stays and a later one destroys its own scene object. The flag is still
    // needed: it makes Start, Update and LogAttribute do nothing should they be called on the
    // duplicate.
    if (Analytics* existing = instance_.get(); existing != nullptr && existing != this) {
        duplicate_ = true;
        Object::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    if (IOfferwallService* o = offerwall.get()) {
        o->SetDebugEnabled(false);
    }
    if (ISocialService* s = social.get()) {
        if (s->IsInitialized()) {
            s->ActivateApp();
        } else {
            // Activation has to wait for the initialisation to finish, so it moves into the
            // callback, which looks up both the component and the service link again because
            // either may be gone by then.
            s->Init([self = Ref<Analytics>(*this)] {
                if (Analytics* a = self.get()) {
                    if (ISocialService* sdk = a->social.get()) {
                        sdk->ActivateApp();
                    }
                }
            });
        }
    }
    pauseListener_ = Device::AddPauseListener([self = Ref<Analytics>(*this)](bool paused) {
        // Reacts to the return from a pause only, reporting the app as active again.
        if (Analytics* a = self.get(); a != nullptr && !paused) {
            if (ISocialService* sdk = a->social.get()) {
                sdk->ActivateApp();
            }
        }
    });
    Device::SetNeverSleep(true);
}

void Analytics::OnDestroy() {
    // A negative handle means that no listener is registered, as on a duplicate, which leaves
    // Awake before adding one.
    if (pauseListener_ >= 0) {
        Device::RemovePauseListener(pauseListener_);
        pauseListener_ = -1;
    }
}

void Analytics::Start() {
    if (duplicate_) {
        return;
    }
    // The callbacks below hold this Ref and look the component up when they run, so a service may
    // keep them longer than the component lives.
    const Ref<Analytics> self(*this);
    if (IOfferwallService* o = offerwall.get()) {
        IOfferwallService::PlacementListener listener;
        listener.requestSuccess = [self](const IOfferwallService::Placement& placement) {
            if (Analytics* a = self.get()) {
                a->HandlePlacementRequestSuccess(placement);
            }
        };
        listener.requestFailure = [self](const IOfferwallService::Placement& placement,
                                         const std::string& error) {
            if (Analytics* a = self.get()) {
                a->HandlePlacementRequestFailure(placement, error);
            }
        };
        listener.contentReady = [self](const IOfferwallService::Placement& placement) {
            if (Analytics* a = self.get()) {
                a->HandlePlacementContentReady(placement);
            }
        };
        listener.contentDismiss = [self](const IOfferwallService::Placement& placement) {
            if (Analytics* a = self.get()) {
                a->HandlePlacementContentDismiss(placement);
            }
        };
        listener.purchaseRequest = [self](const IOfferwallService::Placement& placement,
                                          const std::string& productId) {
            if (Analytics* a = self.get()) {
                a->HandleOnPurchaseRequest(placement, productId);
            }
        };
        o->SetPlacementListener(std::move(listener));
    }
    StartPush();
    if (IReferralService* r = referral.get()) {
        r->InitSession([self](const IReferralService::ContentObject& universalObject,
                              const IReferralService::LinkProperties& linkProperties,
                              const std::string& error) {
            if (Analytics* a = self.get()) {
                a->CallbackWithReferralObject(universalObject, linkProperties, error);
            }
        });
    }
    if (IAnalyticsService* service = analyticsService.get()) {
        // Remote config starts only after the dependency check succeeds. Another status leaves
        // isAnalyticsInitialized untouched, so Log goes on skipping this service.
        service->CheckAndFixDependencies([self](IAnalyticsService::DependencyStatus status) {
            Analytics* a = self.get();
            if (a == nullptr) {
                return;
            }
            if (status == IAnalyticsService::DependencyStatus::Available) {
                a->InitializeRemoteConfig();
            } else {
                ::Log::Error(
                    std::string(
                        "Analytics: the analytics service cannot resolve its dependencies: ") +
                    IAnalyticsService::Name(status));
            }
        });
    }
}

void Analytics::InitializeRemoteConfig() {
    IRemoteConfigService* config = remoteConfig.get();
    if (config == nullptr) {
        // With no remote config there are no defaults to wait for, so events may flow at once.
        isAnalyticsInitialized = true;
        return;
    }
    config->SetDefaults({}, [self = Ref<Analytics>(*this)] {
        if (Analytics* a = self.get()) {
            // Set before the fetch, so logging does not depend on the fetch succeeding or on how
            // long it takes.
            a->isAnalyticsInitialized = true;
            a->FetchDataAsync();
        }
    });
}

void Analytics::FetchDataAsync() {
    if (IRemoteConfigService* config = remoteConfig.get()) {
        config->Fetch(0, [self = Ref<Analytics>(*this)](IRemoteConfigService::TaskStatus task) {
            if (Analytics* a = self.get()) {
                a->FetchComplete(task);
            }
        });
    }
}

void Analytics::FetchComplete(IRemoteConfigService::TaskStatus task) {
    using Task = IRemoteConfigService::TaskStatus;
    using Status = IRemoteConfigService::LastFetchStatus;
    using Reason = IRemoteConfigService::FetchFailureReason;
    // The task status picks a log line and nothing more; whether values are activated depends on
    // the fetch status read from the service below.
    switch (task) {
        case Task::Canceled:
            ::Log::Info("Fetch canceled.");
            break;
        case Task::Faulted:
            ::Log::Info("Fetch encountered an error.");
            break;
        case Task::Completed:
            ::Log::Info("Fetch completed successfully!");
            break;
    }
    IRemoteConfigService* config = remoteConfig.get();
    if (config == nullptr) {
        return;
    }
    const IRemoteConfigService::ConfigInfo info = config->Info();
    if (info.lastFetchStatus == Status::Success) {
        config->Activate();
        ::Log::Info("Remote data loaded and ready (last fetch time " +
                    DateTimeText(info.fetchTimeMs) + ").");
    } else if (info.lastFetchStatus == Status::Pending) {
        ::Log::Info("Latest Fetch call still pending.");
    } else if (info.lastFetchFailureReason == Reason::Throttled) {
        ::Log::Info("Fetch throttled until " + DateTimeText(info.throttledEndTimeMs));
    } else if (info.lastFetchFailureReason == Reason::Error) {
        ::Log::Info("Fetch failed for unknown reason");
    }
}

// ---------------------------------------------------------------- each frame

void Analytics::Update() {
    // Polls once a frame until the offerwall reports a connection. `connected` then stops the
    // polling, so the starter placement is requested here a single time.
    if (duplicate_ || connected) {
        return;
    }
    IOfferwallService* o = offerwall.get();
    if (o == nullptr || !o->IsConnected()) {
        return;
    }
    // Stored on the component because HandlePlacementRequestFailure requests the same placement
    // again.
    p = o->CreatePlacement(StarterPlacement);
    o->RequestContent(*p);
    connected = true;
}

void Analytics::HandlePlacementRequestSuccess(const IOfferwallService::Placement& /*placement*/) {}

void Analytics::HandlePlacementRequestFailure(const IOfferwallService::Placement& /*placement*/,
                                              const std::string& /*error*/) {
    // The second test covers a failure reported before Update has created the placement: there is
    // nothing to repeat then.
    if (IOfferwallService* o = offerwall.get(); o != nullptr && p) {
        o->RequestContent(*p);
    }
}

void Analytics::HandlePlacementContentReady(const IOfferwallService::Placement& placement) {
    if (IOfferwallService* o = offerwall.get()) {
        o->ShowContent(placement);
    }
}

void Analytics::HandlePlacementContentDismiss(const IOfferwallService::Placement& /*placement*/) {}

void Analytics::HandleOnPurchaseRequest(const IOfferwallService::Placement& /*placement*/,
                                        const std::string& /*productId*/) {
    // Whatever product was asked for, the player is taken to the "Market" popup; no purchase
    // starts here.
    Session::OpenPopup("Market");
}

// ---------------------------------------------------------------- events

void Analytics::StartTimer() {
    timer = Device::LocalNowMs();
}

int Analytics::GetUserLevel() {
    GameManager* session = Session::Current();
    if (session == nullptr) {
        return 0;
    }
    const CategoryInfo* category = session->ActiveCategory();
    const LevelInfo* level = category != nullptr ? session->ActiveLevel() : nullptr;
    if (category == nullptr || level == nullptr) {
        return 0;
    }
    // Packs category and level into one number: category id 3 with level index 4 gives 3 * 100 + 4
    // + 1 = 305, and 0 means no active level. Codes stay distinct for up to 100 levels a category;
    // index 100 of category 1 would read 201, the same as the first level of category 2.
    return ClampToInt(std::int64_t{category->id} * 100 + level->index + 1);
}

bool Analytics::OfferwallConnected() {
    IOfferwallService* o = offerwall.get();
    // Asks the service for its present state, unlike the `connected` flag, which records that
    // Update has made its request.
    return o != nullptr && o->IsConnected();
}

void Analytics::Track(const std::string& category, const std::string& action,
                      const std::string& text) {
    // Uses the link unchecked: Log calls this only after OfferwallConnected returned true, and a
    // new caller must do the same.
    offerwall.get()->TrackEvent(category, action, text, "", 0);
}

// The action text alone decides which services hear of an event and what is sent with it.
// `numberParam` matters just for TUTORIAL_SCREEN and `stringParam` for BUY_CLICKED; levels, gold
// and elapsed time are looked up here. An exception is logged and does not reach the game, but it
// also skips the services further down.
void Analytics::Log(const std::string& action, std::int64_t numberParam,
                    const std::string& stringParam) {
    try {
        GameManager* session = Session::Current();
        if (IsTimingAction(action) && session != nullptr) {
            const CategoryInfo* category = session->ActiveCategory();
            const LevelInfo* level = category != nullptr ? session->ActiveLevel() : nullptr;
            // A timing event is dropped for all services only when both tests fail to match the
            // start of the game: category 3 with index 2 is dropped, while category 1 with index 5
            // and category 3 with index 0 pass. It also passes when there is no active category or
            // level.
            if (category != nullptr && category->id != 1 && level != nullptr && level->index != 0) {
                return;
            }
        }

        if (!action.empty() && OfferwallConnected()) {
            if (action == RATE_USED || action == INSTAGRAM_USED || action == SHARE_USED) {
                Track(USER_AQUSITION, action, std::to_string(GetUserLevel()));
            } else if (action == MARKET_OPENED || action == VIDEO_CLICKED) {
                Track(MONETIZATION, action,
                      std::to_string(session != nullptr ? session->CurrentGolds() : 0));
            } else if (action == HINT_USED) {
                Settings& settings = engine().settings();
                // The first hint use on this device's settings is also reported as retention. The
                // flag is stored after that call, so a throw leaves it unset, and a hint used
                // while the offerwall is disconnected does not count as the first.
                const std::string key = std::string("ANALYTICS_") + HINT_USED;
                if (settings.GetInt(key) == 0) {
                    Track(RETENTION, action, std::to_string(GetUserLevel()));
                    settings.SetInt(key, 1);
                }
                Track(MONETIZATION, action, std::to_string(GetUserLevel()));
            } else if (action == TUTORIAL_SCREEN) {
                Track(RETENTION, action, std::to_string(numberParam));
            } else if (action == START_TIME || action == TUTORIAL_TIMER ||
                       action == WORD_FOUND_TIME) {
                // Whole seconds since the timer was set: 12900 ms gives 12. The clock is local
                // time and may be set back, so the result can be negative.
                const double seconds = std::trunc((Device::LocalNowMs() - timer) / 1000.0);
                // Converting a double outside the 64-bit range to an integer is undefined, hence
                // the bound before the cast.
                const double bounded = std::clamp(seconds, -1e15, 1e15);
                Track(RETENTION, action, std::to_string(static_cast<std::int64_t>(bounded)));
            } else if (action == BUY_CLICKED) {
                Track(MONETIZATION, action, stringParam);
            }
        }

        // referralInit turns true only after the session opened without an error; until then these
        // events are skipped, not queued.
        if (IReferralService* r = referral.get(); r != nullptr && referralInit) {
            using Event = IReferralService::StandardEvent;
            const std::string level = std::to_string(GetUserLevel());
            if (action == RATE_USED) {
                r->SendStandardEvent(Event::Rate, level, level);
            } else if (action == SHARE_USED) {
                r->SendStandardEvent(Event::Share, level, level);
            } else if (action == TUTORIAL_TIMER) {
                r->SendStandardEvent(Event::CompleteTutorial, "", "");
            } else if (action == BUY_CLICKED) {
                r->SendStandardEvent(Event::InitiatePurchase, level, level);
            } else if (action == INTERSTITIAL_SHOWED || action == BANNER_SHOWED ||
                       action == REWARDED_FINISHED) {
                r->SendCustomEvent(action, level, level);
            }
        }

        if (IAnalyticsService* service = analyticsService.get();
            service != nullptr && isAnalyticsInitialized) {
            if (action == RATE_USED || action == SHARE_USED) {
                service->LogEvent(action, "level", GetUserLevel());
            } else if (action == TUTORIAL_TIMER || action == BUY_CLICKED) {
                service->LogEvent(action);
            }
        }

        // The ad events go to the attribution endpoint whatever the state of the three services
        // above.
        if (action == INTERSTITIAL_SHOWED) {
            LogAttribute(ATTRIBUTION_INTERSTITIAL, 0);
        } else if (action == BANNER_SHOWED) {
            LogAttribute(ATTRIBUTION_BANNER, 0);
        } else if (action == REWARDED_FINISHED) {
            LogAttribute(REWARDED_FINISHED, 0);
        }
    } catch (const std::exception& e) {
        ::Log::Error(std::string("Analytics.Log Exception : ") + e.what());
    }
}

void Analytics::TrackPurchase(const std::string& productId, double productPrice,
                              const std::string& /*transactionId*/, const std::string& isoCode) {
    SkuDetails sku;
    sku.productId = productId;
    sku.price = "$" + DecimalText(productPrice);
    // Prices are also given in millionths: 4.99 becomes 4990000. Rounding absorbs the binary error
    // of the product, which the cast would otherwise cut off.
    const double micros = std::isfinite(productPrice) ? std::round(productPrice * 1e6) : 0;
    sku.price_amount_micros =
        std::to_string(static_cast<std::int64_t>(std::clamp(micros, -9e18, 9e18)));
    if (OfferwallConnected()) {
        offerwall.get()->TrackStorePurchase(sku.ToJson(), "", "", "");
    }
    if (IReferralService* r = referral.get(); r != nullptr && referralInit) {
        using Currency = IReferralService::Currency;
        // A new currency needs its own case here, since a code other than "EUR" or "TRY", the
        // empty one included, is reported as USD.
        const Currency currency = isoCode == "EUR"   ? Currency::EUR
                                  : isoCode == "TRY" ? Currency::TRY
                                                     : Currency::USD;
        r->SendPurchaseEvent(currency, productPrice, productId, productId);
    }
}

void Analytics::SetUserLevel(int activeCategoryId, int activeLevelIndex) {
    // The index is used as passed, with no 1 added: category 3 with index 4 gives 304.
    const int level = ClampToInt(std::int64_t{activeCategoryId} * 100 + activeLevelIndex);
    if (OfferwallConnected()) {
        offerwall.get()->SetUserLevel(level);
    }
    if (IReferralService* r = referral.get(); r != nullptr && referralInit) {
        r->SendStandardEvent(IReferralService::StandardEvent::AchieveLevel, std::to_string(level),
                             std::to_string(level));
    }
    LogAttribute(ATTRIBUTION_LEVEL, level);
}

std::string Analytics::GetLevelData(int categoryId, int level) {
    IRemoteConfigService* config = remoteConfig.get();
    // An empty result means there is no remote data to use, be it for lack of a service, a pending
    // or failed fetch, or a missing value. For category 2 and level 5 the key ends in
    // "_level_2_5", after the language code.
    if (config == nullptr ||
        config->Info().lastFetchStatus != IRemoteConfigService::LastFetchStatus::Success) {
        return "";
    }
    return config->GetString("brenmo_" + Language::GetLanguage() + "_level_" +
                             std::to_string(categoryId) + "_" + std::to_string(level));
}

// ---------------------------------------------------------------- push

void Analytics::StartPush() {
    IPushService* service = push.get();
    if (service == nullptr) {
        return;
    }
    // Both values are needed; with one missing the service is not started and no player id is
    // requested.
    if (pushAppId.empty() || pushSenderId.empty()) {
        ::Log::Warning(
            "Analytics: the push application id or sender number is not set; push "
            "notifications stay off");
        return;
    }
    const Ref<Analytics> self(*this);
    service->Start(pushAppId, pushSenderId, IPushService::StartSettings{},
                   [self](const IPushService::OpenedNotification& result) {
                       if (Analytics* a = self.get()) {
                           a->HandleNotificationOpened(result);
                       }
                   });
    service->IdsAvailable([self](const std::string& playerID, const std::string& pushToken) {
        if (Analytics* a = self.get()) {
            a->idsAvailable(playerID, pushToken);
        }
    });
}

void Analytics::idsAvailable(const std::string& playerID, const std::string& /*pushToken*/) {
    // An empty id must not overwrite a stored one, because RegisterPush takes a non-empty "PUSHID"
    // as proof of an earlier registration.
    if (!playerID.empty()) {
        engine().settings().SetString("PUSHID", playerID);
    }
}

void Analytics::RegisterPush() {
    IPushService* service = push.get();
    if (service == nullptr) {
        return;
    }
    // A device with a stored id just has its tag switched back on; without one the service has to
    // register it first.
    if (!engine().settings().GetString("PUSHID").empty()) {
        service->SendTag("register", "1");
    } else {
        service->RegisterForPushNotifications();
    }
}

void Analytics::UnregisterPush() {
    if (IPushService* service = push.get()) {
        // Switches the tag off but keeps the stored "PUSHID", so a later RegisterPush merely has
        // to set the tag again.
        service->SendTag("register", "0");
    }
}

void Analytics::HandleNotificationOpened(const IPushService::OpenedNotification& result) {
    const auto url = result.additionalData.find("url");
    // A notification without a "url" entry asks for nothing more here.
    if (url == result.additionalData.end()) {
        return;
    }
    // The address comes from whoever sent the notification: only a web page is opened.
    if (!Url::IsAllowed(url->second)) {
        ::Log::Warning(
            "Analytics.HandleNotificationOpened: the notification's url is refused: "
            "it is not an http or https address");
        return;
    }
    Url::Open(url->second);
}

// ---------------------------------------------------------------- referral

void Analytics::CallbackWithReferralObject(
    const IReferralService::ContentObject& /*universalObject*/,
    const IReferralService::LinkProperties& /*linkProperties*/, const std::string& error) {
    // On an error referralInit stays as it was and no listener is told. While it is false,
    // RedeemGift does nothing and Share sends plain text.
    if (!error.empty()) {
        ::Log::Error("Error : " + error);
        return;
    }
    if (IReferralService* r = referral.get()) {
        r->LoadRewards(
            [self = Ref<Analytics>(*this)](bool /*changed*/, const std::string& failure) {
                Analytics* a = self.get();
                if (a == nullptr) {
                    return;
                }
                if (!failure.empty()) {
                    ::Log::Error("Analytics.LoadRewards Error : " + failure);
                    return;
                }
                if (IReferralService* service = a->referral.get()) {
                    // Credits already paid in gold stay the service's until it spends them.
                    const int owed = a->OwedCredits();
                    // With 50 credits at the service and 20 owed, the player sees 30. A debt
                    // larger than the balance shows 0, not a negative credit.
                    a->giftCredit = std::max(0, service->GetCredits() - owed);
                    a->RaiseGiftCredit();
                    // Settles the debt left by earlier failures. The credit above already leaves
                    // it out, so success or failure here does not change what the player sees.
                    if (owed > 0) {
                        a->Redeem(owed, true);
                    }
                }
            });
    }
    // Set before the listeners run, so that they can already redeem gifts or share a link.
    referralInit = true;
    RaiseReferralInit();
}

void Analytics::RedeemGift(int value) {
    IReferralService* r = referral.get();
    if (!referralInit || r == nullptr) {
        return;
    }
    // The credit drops and the listeners hear of it before the service answers. A failure does not
    // give it back: Redeem records the amount as owed, so the player cannot claim the same credits
    // twice.
    giftCredit = ClampToInt(std::max<std::int64_t>(0, std::int64_t{giftCredit} - value));
    RaiseGiftCredit();
    Redeem(value, false);
}

// `owed` tells whether the value is already in the stored debt. RedeemGift(20) passes false, and a
// failure makes the debt 20. The next session retries with true: success brings the debt to 0, and
// another failure leaves it at 20 rather than 40.
void Analytics::Redeem(int value, bool owed) {
    IReferralService* r = referral.get();
    if (r == nullptr || value <= 0) {
        return;
    }
    r->RedeemRewards(value, [self = Ref<Analytics>(*this), value, owed](const std::string& error) {
        Analytics* a = self.get();
        if (a == nullptr) {
            return;
        }
        if (!error.empty()) {
            ::Log::Error("Analytics.RedeemGift Error : " + error + "; " + std::to_string(value) +
                         " credits stay owed until the next session");
            if (!owed) {
                a->AddOwedCredits(value);
            }
        } else if (owed) {
            a->AddOwedCredits(-value);
        }
    });
}

int Analytics::OwedCredits() const {
    // Without settings, or with a negative stored number, nothing is owed.
    return engine().HasSettings() ? std::max(0, engine().settings().GetInt(OwedCreditsKey, 0)) : 0;
}

void Analytics::AddOwedCredits(int value) {
    if (engine().HasSettings()) {
        // A negative value pays debt off, and the total stops at 0. The sum is made in 64 bits so
        // that it cannot overflow before the clamp.
        const std::int64_t owed = std::int64_t{OwedCredits()} + value;
        engine().settings().SetInt(OwedCreditsKey, ClampToInt(std::max<std::int64_t>(0, owed)));
    }
}

void Analytics::Share() {
    IReferralService* r = referral.get();
    // Without a working referral session there is no link to build, so the platform's own share is
    // opened with plain text.
    if (!referralInit || r == nullptr) {
        ::Share::Open(Language::getText("appName"), Language::getText("downloadApp"));
        return;
    }
    IReferralService::ContentObject content;
    content.indexMode = 1;
    content.title = Language::getText("appName");
    content.description = Language::getText("downloadAppNoLink");
    IReferralService::LinkProperties link;
    link.feature = "invite";
    link.controlParams = {{"$fallback_url", socialProfileUrl},
                          {"$android_url", androidStoreUrl},
                          {"$ios_url", iosStoreUrl}};
    // The result is used for logging alone, so this callback captures nothing and needs no Ref to
    // the component.
    r->ShareLink(
        content, link, Language::getText("downloadAppNoLink"),
        [](const std::map<std::string, std::string>& parameters, const std::string& error) {
            if (!error.empty()) {
                ::Log::Error("Analytics.Share Error : " + error);
                return;
            }
            if (parameters.empty()) {
                return;
            }
            const auto value = [&](const char* key) {
                // A missing key reads as empty text, so the log line below works with partial
                // answers.
                const auto it = parameters.find(key);
                return it != parameters.end() ? it->second : std::string();
            };
            ::Log::Info("Analytics.Share sharedLink: " + value("sharedLink") +
                        " sharedChannel: " + value("sharedChannel"));
        });
}

int Analytics::AddGiftCreditListener(GiftCredit listener) {
    // Both listener kinds draw from one counter, so an id names a single listener, and handing it
    // to the other kind's remove method does nothing.
    const int id = nextListener_++;
    onGiftCredit_.emplace(id, std::move(listener));
    return id;
}

void Analytics::RemoveGiftCreditListener(int id) {
    onGiftCredit_.erase(id);
}

int Analytics::AddReferralInitListener(IsReferralInit listener) {
    const int id = nextListener_++;
    onIsReferralInit_.emplace(id, std::move(listener));
    return id;
}

void Analytics::RemoveReferralInitListener(int id) {
    onIsReferralInit_.erase(id);
}

void Analytics::RaiseGiftCredit() {
    // A listener may unsubscribe (or subscribe another) while it is called.
    std::vector<int> ids;
    // The ids are copied first because changing the map during the loop could invalidate its
    // iterator. A listener added meanwhile waits for the next raise, and one removed meanwhile is
    // found missing below and skipped.
    for (const auto& [id, listener] : onGiftCredit_) {
        ids.push_back(id);
    }
    for (int id : ids) {
        if (const auto it = onGiftCredit_.find(id); it != onGiftCredit_.end()) {
            // Calling a copy keeps the callable alive even when the listener removes itself.
            // giftCredit is read per call, so a change made by one listener reaches those after
            // it.
            GiftCredit listener = it->second;
            listener(giftCredit);
        }
    }
}

// Uses the same copied ids and copied callables as RaiseGiftCredit, for the same reasons.
void Analytics::RaiseReferralInit() {
    std::vector<int> ids;
    for (const auto& [id, listener] : onIsReferralInit_) {
        ids.push_back(id);
    }
    for (int id : ids) {
        if (const auto it = onIsReferralInit_.find(id); it != onIsReferralInit_.end()) {
            IsReferralInit listener = it->second;
            listener();
        }
    }
}

// ---------------------------------------------------------------- attribution

void Analytics::LogAttribute(const std::string& type, int attr) {
    // A duplicate's scene object is on its way out, so no routine is started on it.
    if (duplicate_) {
        return;
    }
    StartRoutine(LogAttributeAsync(type, attr));
}

std::string Analytics::EscapeQueryValue(const std::string& text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Plain char may be signed; without the cast a byte above 0x7F could be negative and index
        // outside Hex.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' ||
            byte == '~') {
            out += c;
        } else {
            out += '%';
            // The high half of the byte comes first, then the low half: "&" is 0x26 and becomes
            // "%26", so a value cannot split the query. Text in UTF-8 is escaped byte by byte.
            out += Hex[byte >> 4];
            out += Hex[byte & 0x0f];
        }
    }
    return out;
}

// `type` is taken by value because the routine outlives the call that started it; a reference
// could dangle after the wait. It is also overwritten below.
Routine Analytics::LogAttributeAsync(std::string type, int attr) {
    if (endpointBaseUrl.empty()) {
        co_return;
    }
    const std::string code = Language::GetLanguage();
    // Tokens are kept per language, so the first event after switching to a new language registers
    // again.
    const std::string token = engine().settings().GetString("token_" + code);
    std::string url = endpointBaseUrl +
                      "/attribution?application=" + EscapeQueryValue("brenmo_" + code) + "&action=";
    if (!token.empty()) {
        url += EscapeQueryValue(type) + "&attr=" + EscapeQueryValue(std::to_string(attr)) +
               "&token=" + EscapeQueryValue(token);
    } else {
        // Without a token this call becomes a registration: the event and its `attr` are not part
        // of the request, and the new `type` marks the answer as one that carries a token.
        type = ATTRIBUTION_REGISTER;
        url += EscapeQueryValue(type);
    }
    const std::shared_ptr<Web::Request> request = web_.Get(url, "attribution");
    // The routine pauses here until the request ends, so the code below runs later, when the
    // language may already be another one.
    co_await web_.Await(request);
    if (!request->error().empty()) {
        ::Log::Error("ERROR: " + request->errorLine());
        co_return;
    }
    // An ordinary event is finished once it was sent without error; its answer is not read.
    if (type != ATTRIBUTION_REGISTER) {
        co_return;
    }
    std::string error;
    const std::optional<AttributionToken> answer = AttributionToken::Parse(request->text(), error);
    // A refused answer stores nothing, so the next event tries to register again.
    if (!answer) {
        ::Log::Error("ERROR: the attribution endpoint's register answer is refused: " + error +
                     " (" + request->Describe() + ")");
        co_return;
    }
    // Uses the language code read before the wait, which files the token under the language it was
    // requested for.
    engine().settings().SetString("token_" + code, answer->token);
}
