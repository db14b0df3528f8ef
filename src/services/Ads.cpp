/*
 * Ties the ad-mediation service to the game session. Start hands the service a set of callbacks
 * and requests a banner and an interstitial; from then on the service's events drive the work. A
 * loaded banner is displayed at once, a closed interstitial triggers the next load, and an earned
 * reward opens a popup. The calls that show an interstitial or a rewarded video first ask whether
 * one is ready. The service link may be empty, so it is read afresh through Service() and tested
 * before use.
 */
#include "services/Ads.h"

#include <exception>

#include "localization/Language.h"
#include "platform/system/Device.h"
#include "platform/system/Log.h"
#include "session/GameManager.h"
#include "session/PopupData.h"
#include "session/Session.h"

namespace {

// Runs one step of a service event; an error ends the step with a log line, never the
// frame loop that delivered the event.
template <class F>
void Guarded(const char* where, F step) {
    // Exceptions derived from std::exception end here; other thrown types still reach the caller.
    // Work done before the throw stays done, and the rest of the step is skipped.
    try {
        step();
    } catch (const std::exception& e) {
        Log::Error(std::string("Ads.") + where + " Exception : " + e.what());
    }
}

}  // namespace

void Ads::Awake() {
    // The latest component to wake takes the static slot from an earlier one.
    instance_ = this;
    pauseListener_ = Device::AddPauseListener([self = Ref<Ads>(this)](bool paused) {
        if (Ads* ads = self.get()) {
            ads->OnApplicationPause(paused);
        }
    });
}

void Ads::Start() {
    RequestAds();
}

void Ads::OnDestroy() {
    // The handle is empty if Awake did not run; resetting it makes a second call harmless.
    if (pauseListener_) {
        Device::RemovePauseListener(*pauseListener_);
        pauseListener_.reset();
    }
}

IAdService* Ads::Service() const {
    return service.get();
}

void Ads::LogAnalytics(const std::string& action) {
    GameManager* session = Session::Current();
    // Yields null both without a session and with an empty analytics link, so one test covers the
    // two cases.
    if (IAnalytics* analytics = session != nullptr ? session->analytics.get() : nullptr) {
        analytics->Log(action, 0, "");
    }
}

void Ads::RequestAds() {
    IAdService* ads = Service();
    // Without a service no handler is subscribed either, so attaching one later requires another
    // call to RequestAds.
    if (ads == nullptr) {
        Log::Warning("Ads.RequestAds: there is no ad service");
        return;
    }
    ads->Init(APP_KEY);
    ads->ValidateIntegration();

    // Each event reaches its handler only while this component lives.
    const Ref<Ads> self(this);
    // The inner lambda copies the Ref and the member pointer and keeps nothing of this stack
    // frame, so the callbacks can outlive RequestAds.
    auto to = [self](void (Ads::*handler)()) {
        return [self, handler] {
            if (Ads* a = self.get()) {
                (a->*handler)();
            }
        };
    };
    auto withError = [self](void (Ads::*handler)(const AdError&)) {
        return [self, handler](const AdError& error) {
            if (Ads* a = self.get()) {
                (a->*handler)(error);
            }
        };
    };
    AdEvents events;
    events.bannerAdLoaded = to(&Ads::BannerAdLoadedEvent);
    events.bannerAdLoadFailed = withError(&Ads::BannerAdLoadFailedEvent);
    events.bannerAdClicked = to(&Ads::BannerAdClickedEvent);
    events.bannerAdScreenPresented = to(&Ads::BannerAdScreenPresentedEvent);
    events.bannerAdScreenDismissed = to(&Ads::BannerAdScreenDismissedEvent);
    events.bannerAdLeftApplication = to(&Ads::BannerAdLeftApplicationEvent);
    events.interstitialAdReady = to(&Ads::InterstitialAdReadyEvent);
    events.interstitialAdLoadFailed = withError(&Ads::InterstitialAdLoadFailedEvent);
    events.interstitialAdShowSucceeded = to(&Ads::InterstitialAdShowSucceededEvent);
    events.interstitialAdClosed = to(&Ads::InterstitialAdClosedEvent);
    events.interstitialAdClicked = to(&Ads::InterstitialAdClickedEvent);
    events.interstitialAdShowFailed = withError(&Ads::InterstitialAdShowFailedEvent);
    events.interstitialAdOpened = to(&Ads::InterstitialAdOpenedEvent);
    events.rewardedVideoAdOpened = to(&Ads::RewardedVideoAdOpenedEvent);
    events.rewardedVideoAdClosed = to(&Ads::RewardedVideoAdClosedEvent);
    // Written out by hand because a bool argument fits neither helper above; the reward callback
    // below is the same case with a placement.
    events.rewardedVideoAvailabilityChanged = [self](bool available) {
        if (Ads* a = self.get()) {
            a->RewardedVideoAvailabilityChangedEvent(available);
        }
    };
    events.rewardedVideoAdStarted = to(&Ads::RewardedVideoAdStartedEvent);
    events.rewardedVideoAdEnded = to(&Ads::RewardedVideoAdEndedEvent);
    events.rewardedVideoAdRewarded = [self](const AdPlacement& placement) {
        if (Ads* a = self.get()) {
            a->RewardedVideoAdRewardedEvent(placement);
        }
    };
    events.rewardedVideoAdShowFailed = withError(&Ads::RewardedVideoAdShowFailedEvent);
    // Subscribing comes before the two load requests so that their results find the handlers in
    // place. `events` is moved from here and must not be read afterwards.
    ads->Subscribe(std::move(events));

    RequestBanner();
    RequestInterstitial();
}

void Ads::RequestBanner() {
    if (IAdService* ads = Service()) {
        ads->LoadBanner(IAdService::BannerSize::Standard, IAdService::BannerPosition::Bottom);
    }
}

void Ads::RequestInterstitial() {
    if (IAdService* ads = Service()) {
        ads->LoadInterstitial();
    }
}

void Ads::RequestRewardBasedVideo() {}

void Ads::ShowBanner() {
    if (IAdService* ads = Service()) {
        ads->DisplayBanner();
    }
}

void Ads::HideBanner() {
    if (IAdService* ads = Service()) {
        ads->HideBanner();
    }
}

bool Ads::ShowInterstitial(bool /*video*/) {
    IAdService* ads = Service();
    // Answers at once instead of waiting or starting a load: this class requests interstitials at
    // start-up and after one closes. True means the show was asked for; its outcome arrives later
    // as an event.
    if (ads == nullptr || !ads->IsInterstitialReady()) {
        return false;
    }
    ads->ShowInterstitial();
    return true;
}

bool Ads::HasRewardedVideo() {
    IAdService* ads = Service();
    return ads != nullptr && ads->IsRewardedVideoAvailable();
}

void Ads::ShowRewardBasedVideo() {
    if (HasRewardedVideo()) {
        LogAnalytics("VideoClicked");
        // HasRewardedVideo is true only with a service present, which is why the pointer is used
        // unchecked. Outside this branch it would need its own test.
        Service()->ShowRewardedVideo(RewardedPlacement);
        return;
    }
    Log::Info("Reward based video ad is not ready yet");
    PopupData data;
    data.Set("title", Language::getText("noMoreVideo"));
    Session::OpenPopup("Warning", &data);
}

void Ads::BannerAdLoadedEvent() {
    Guarded("BannerAdLoadedEvent", [this] {
        // Displaying comes first, so a throw from it keeps "BannerShowed" out of the analytics.
        ShowBanner();
        Log::Info("BannerAdLoadedEvent event received.");
        LogAnalytics("BannerShowed");
    });
}

void Ads::BannerAdLoadFailedEvent(const AdError& error) {
    Log::Info("BannerAdLoadFailedEvent event received with message: " + error.description);
}

void Ads::BannerAdClickedEvent() {
    Log::Info("BannerAdClickedEvent event received");
}

void Ads::BannerAdScreenPresentedEvent() {
    Log::Info("BannerAdScreenPresentedEvent event received");
}

void Ads::BannerAdScreenDismissedEvent() {
    Log::Info("BannerAdScreenDismissedEvent event received");
}

void Ads::BannerAdLeftApplicationEvent() {
    Log::Info("BannerAdLeftApplicationEvent event received");
}

void Ads::InterstitialAdReadyEvent() {
    Log::Info("InterstitialAdReadyEvent event received.");
}

void Ads::InterstitialAdLoadFailedEvent(const AdError& error) {
    Log::Info("InterstitialAdLoadFailedEvent event received with message: " + error.description);
}

void Ads::InterstitialAdShowSucceededEvent() {
    Guarded("InterstitialAdShowSucceededEvent", [] {
        Log::Info("HandleInterstitialOpened event received");
        LogAnalytics("InterstitialShowed");
    });
}

void Ads::InterstitialAdClosedEvent() {
    Guarded("InterstitialAdClosedEvent", [this] {
        Log::Info("InterstitialAdClosedEvent event received");
        // The shown interstitial is used up, so the next one is requested now to be ready for a
        // later ShowInterstitial.
        RequestInterstitial();
    });
}

void Ads::InterstitialAdClickedEvent() {
    Log::Info("InterstitialAdClickedEvent event received");
}

void Ads::InterstitialAdShowFailedEvent(const AdError& /*error*/) {
    Log::Info("InterstitialAdShowFailedEvent event received");
}

void Ads::InterstitialAdOpenedEvent() {
    Log::Info("InterstitialAdOpenedEvent event received");
}

// The empty rewarded-video handlers are subscribed but change nothing; the reward hangs on
// RewardedVideoAdRewardedEvent alone, not on the video being closed or ended.
void Ads::RewardedVideoAdOpenedEvent() {}

void Ads::RewardedVideoAdClosedEvent() {}

void Ads::RewardedVideoAvailabilityChangedEvent(bool /*available*/) {}

void Ads::RewardedVideoAdStartedEvent() {}

void Ads::RewardedVideoAdEndedEvent() {}

void Ads::RewardedVideoAdRewardedEvent(const AdPlacement& /*placement*/) {
    Guarded("RewardedVideoAdRewardedEvent", [] {
        PopupData data;
        data.Set("price", RewardPrice);
        // The popup opens before the event is logged, so trouble in analytics cannot cost the
        // player the reward popup.
        Session::OpenPopup("Reward", &data);
        LogAnalytics("RewardedFinished");
    });
}

void Ads::RewardedVideoAdShowFailedEvent(const AdError& /*error*/) {}

void Ads::OnApplicationPause(bool paused) {
    if (IAdService* ads = Service()) {
        ads->OnApplicationPause(paused);
    }
}
