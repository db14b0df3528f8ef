/*
 * Plays the part of an ad network on the desktop: it draws a banner and two full-screen cards, and
 * answers calls with delayed events. A call changes the load state or puts up a card at once, but
 * its answer goes through Queue into pending_ and reaches the game's AdEvents handlers from
 * Update. Update also runs the seconds of the open card, which decide when the close button
 * appears and when the reward is given. Init with a non-empty key must come before loading, or
 * loads answer with a failure. One card at most is open, and input stays captured while it is.
 */
#include "platform/sdk/SandboxAds.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/sdk/EventLog.h"
#include "platform/system/Log.h"
#include "platform/text/JsonWriter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// The sandbox's own look: it plays the SDK's test screens, not the game's.
constexpr Color Shade{0.05f, 0.06f, 0.08f, 0.94f};
constexpr Color Plate = Color::Hex(0x39404d);
constexpr Color CardColor = Color::Hex(0xe8ecf1);
constexpr Color CardInk = Color::Hex(0x22262e);
constexpr Color Stripe = Color::Hex(0xf2c14e);

// Error codes of the test network.
constexpr int NotInitialized = 508;
constexpr int NoFill = 509;
// Goes with both kinds of refused show, nothing ready and another ad on screen; the message tells
// them apart.
constexpr int NotReady = 520;

// Both anchors are the same point, so the size delta is the object's real size and `position` is
// the offset of its pivot from that point of the parent.
SceneObject& Place(Engine& engine, const std::string& name, Transform& parent, Vector2 anchor,
                   Vector2 pivot, Vector2 position, Vector2 size, bool active = true) {
    SceneObject& object = *engine.CreateObject(name, &parent, true, active).get();
    RectTransform& rect = *object.rectTransform();
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return object;
}

// Stretches with the parent, so the object follows its size instead of having one of its own.
SceneObject& Fill(Engine& engine, const std::string& name, Transform& parent, bool active = true) {
    SceneObject& object = *engine.CreateObject(name, &parent, true, active).get();
    object.rectTransform()->Stretch();
    return object;
}

// `raycast` decides whether the image takes presses; decoration passes false so that it does not
// take them from the button it lies on.
ui::Image& Paint(SceneObject& object, Color color, bool raycast) {
    auto& image = object.AddComponent<ui::Image>();
    image.SetColor(color);
    image.SetRaycastTarget(raycast);
    return image;
}

// The text spans the whole parent and wraps inside it; a caller that wants a smaller area changes
// the offsets afterwards.
ui::Text& Label(Engine& engine, Transform& parent, const std::string& name, const std::string& text,
                int size, Color color) {
    SceneObject& object = Fill(engine, name, parent);
    auto& label = object.AddComponent<ui::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetWrap(true);
    return label;
}

// The words of the banner and the cards where the scene gives none.
std::string EnglishWord(const std::string& key) {
    if (key == "adTest") {
        return "Test ad";
    }
    if (key == "adBanner") {
        return "Test ad \u00B7 banner";
    }
    if (key == "adInterstitial") {
        return "An ad between levels";
    }
    if (key == "adRewarded") {
        return "Rewarded video";
    }
    if (key == "adRewardEarned") {
        return "Reward earned!";
    }
    // An unknown key comes back as itself, so a missing word shows up on screen as its key.
    return key;
}

// Runs for the visible labels on every update, so the text is set only when it differs. A label
// that no longer exists is passed as null and skipped.
void SetWords(ui::Text* label, const std::string& text) {
    if (label != nullptr && label->text() != text) {
        label->SetText(text);
    }
}

// A full-screen shade that takes every press, with a card in the middle.
SceneObject& MakeCard(Engine& engine, Transform& parent, const std::string& name,
                      const std::string& title, SceneObject*& card, ui::Text*& titleLabel) {
    // Built inactive; ShowCard turns the shade on, and the card and its contents appear with it.
    // `card` and `titleLabel` are handed back for the caller to fill and keep.
    SceneObject& shade = Fill(engine, name, parent, false);
    Paint(shade, Shade, true);
    card = &Place(engine, "AdCard", shade.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                  {860, 1240});
    Paint(*card, CardColor, true);
    SceneObject& stripe =
        Place(engine, "Stripe", card->transform(), {0.5f, 1}, {0.5f, 1}, {0, 0}, {860, 150});
    Paint(stripe, Stripe, false);
    titleLabel = &Label(engine, stripe.transform(), "Title", title, 60, CardInk);
    return shade;
}

// Sits in the card's top right corner, 15 units in from both edges: on a card 860 wide it spans
// 725 to 845 across, and 15 to 135 down, inside the 150-high stripe. It starts hidden, and Update
// shows it once the card has been up long enough.
SceneObject& MakeClose(Engine& engine, Transform& card, std::function<void()> onClick) {
    SceneObject& close =
        Place(engine, "AdClose", card, {1, 1}, {1, 1}, {-15, -15}, {120, 120}, false);
    Paint(close, Plate, true);
    close.AddComponent<ui::Button>().onClick.AddListener(std::move(onClick));
    Label(engine, close.transform(), "Caption", "\u00D7", 90, Color::White());
    return close;
}

}  // namespace

// Builds the whole scene part under one root. The root is inactive until the end, so nothing under
// it is active while the labels and cards are still being stored in the component.
SandboxAds& SandboxAds::Create(Engine& engine, Settings settings, std::shared_ptr<EventLog> log) {
    SceneObject& root = *engine.CreateObject("AdSandbox", nullptr, true, false).get();
    root.AddComponent<ui::Canvas>().sortingOrder = SortingOrder;
    auto& ads = root.AddComponent<SandboxAds>();
    ads.settings_ = settings;
    ads.log_ = std::move(log);
    Transform& top = root.transform();
    // Button listeners hold a Ref and look the component up at each press, so a press after it is
    // gone does nothing. The queued events can hold plain `this` because pending_ belongs to the
    // component.
    const Ref<SandboxAds> self(ads);
    auto call = [self](void (SandboxAds::*method)()) {
        return [self, method] {
            if (SandboxAds* s = self.get()) {
                (s->*method)();
            }
        };
    };

    SceneObject& banner = Place(engine, "AdBanner", top, {0.5f, 0}, {0.5f, 0}, {0, 0},
                                {BannerWidth, StandardBannerHeight}, false);
    Paint(banner, Plate, true);
    banner.AddComponent<ui::Button>().onClick.AddListener(call(&SandboxAds::OnBannerClicked));
    // The height repeats StandardBannerHeight as a literal; change the two together.
    SceneObject& edge =
        Place(engine, "Stripe", banner.transform(), {0, 0.5f}, {0, 0.5f}, {0, 0}, {18, 130});
    Paint(edge, Stripe, false);
    ads.bannerLabel_ =
        &Label(engine, banner.transform(), "Label", EnglishWord("adBanner"), 44, Color::White());
    ads.bannerObject_ = &banner;

    SceneObject* card = nullptr;
    ui::Text* title = nullptr;
    SceneObject& interstitial =
        MakeCard(engine, top, "AdInterstitial", EnglishWord("adTest"), card, title);
    ads.interstitialTitle_ = title;
    // Only the interstitial card gets a button, since a click on the rewarded card has no event
    // here.
    card->AddComponent<ui::Button>().onClick.AddListener(call(&SandboxAds::OnCardClicked));
    ads.interstitialLabel_ =
        &Label(engine, card->transform(), "Label", EnglishWord("adInterstitial"), 64, CardInk);
    ads.interstitialCard_ = &interstitial;
    ads.interstitialClose_ = &MakeClose(engine, card->transform(), call(&SandboxAds::CloseCard));

    // Reuses `card` and `title`, so everything that belongs to the interstitial has to be stored
    // or attached before this call overwrites them.
    SceneObject& rewarded = MakeCard(engine, top, "AdRewarded", EnglishWord("adTest"), card, title);
    ads.rewardedTitle_ = title;
    ui::Text& label = Label(engine, card->transform(), "Label", "", 64, CardInk);
    // Lowers the label's top edge by 400, leaving it the bottom 840 of the card's 1240 units. Its
    // middle is then 200 below that of the countdown, which fills the whole card.
    label.rectTransform().SetOffsetMax({0, -400});
    ads.rewardedLabel_ = &label;
    ads.countdownText_ = &Label(engine, card->transform(), "Countdown", "", 220, CardInk);
    ads.rewardedCard_ = &rewarded;
    ads.rewardedClose_ = &MakeClose(engine, card->transform(), call(&SandboxAds::CloseCard));

    root.SetActive(true);
    return ads;
}

void SandboxAds::Init(const std::string& appKey) {
    // The key itself stays out of the record.
    if (log_ != nullptr) {
        // The lambda can capture by reference because Record runs it before returning. Lambdas
        // given to Queue run later, so they capture by value.
        log_->Record(Service, "Init",
                     [&](JsonWriter& line) { line.Key("hasAppKey").Bool(!appKey.empty()); });
    }
    // Returns with initialized_ still false, so later banner and interstitial loads fail with
    // NotInitialized and no rewarded video becomes available. A later call with a key can still
    // start the service.
    if (appKey.empty()) {
        Log::Warning("SandboxAds: started without an application key; no ads are served");
        return;
    }
    // A repeated start is recorded but changes nothing, so it does not begin another rewarded
    // load.
    if (initialized_) {
        return;
    }
    initialized_ = true;
    if (settings_.rewardedVideos) {
        LoadRewardedVideo(settings_.loadSeconds);
    }
}

void SandboxAds::ValidateIntegration() {
    Record("ValidateIntegration");
    Log::Info(std::string("SandboxAds: integration check: the desktop sandbox, no ad networks; ") +
              (initialized_ ? "started" : "not started") + "; calls are recorded in " +
              EventLog::FileName);
}

// Queued events look at events_ when they are delivered, so ones already waiting go to the new
// handlers.
void SandboxAds::Subscribe(AdEvents events) {
    Record("Subscribe");
    events_ = std::move(events);
}

void SandboxAds::LoadBanner(BannerSize /*size*/, BannerPosition position) {
    if (log_ != nullptr) {
        log_->Record(Service, "LoadBanner", [&](JsonWriter& line) {
            line.Key("size").String("standard");
            line.Key("position").String(position == BannerPosition::Top ? "top" : "bottom");
        });
    }
    if (SceneObject* banner = bannerObject_.get()) {
        RectTransform& rect = *banner->rectTransform();
        // Anchor and pivot share the same height, 1 for the top and 0 for the bottom. With the
        // anchored position left at zero, the banner lies flush inside the chosen edge.
        const float y = position == BannerPosition::Top ? 1.0f : 0.0f;
        rect.SetAnchors({0.5f, y}, {0.5f, y});
        rect.SetPivot({0.5f, y});
    }
    // Shared by both failures below. It runs at delivery, so banner_ turns to Failed in the same
    // step in which the game hears of it.
    auto fail = [this](AdError error) {
        banner_ = Load::Failed;
        RefreshBanner();
        if (events_.bannerAdLoadFailed) {
            events_.bannerAdLoadFailed(error);
        }
    };
    if (!initialized_) {
        // Even a failure known at once goes through the queue, so the handler is not called from
        // inside LoadBanner.
        Queue("BannerAdLoadFailedEvent", 0, [fail] {
            fail({NotInitialized, "the ad service is not started"});
        });
        return;
    }
    // Loading is not Ready, so a banner already on screen disappears until the new one has loaded.
    banner_ = Load::Loading;
    RefreshBanner();
    if (settings_.bannerFails) {
        Queue("BannerAdLoadFailedEvent", settings_.loadSeconds, [fail] {
            fail({NoFill, "no banner to show (the sandbox's bannerFails)"});
        });
        return;
    }
    Queue("BannerAdLoadedEvent", settings_.loadSeconds, [this] {
        banner_ = Load::Ready;
        RefreshBanner();
        if (events_.bannerAdLoaded) {
            events_.bannerAdLoaded();
        }
    });
}

// Only notes the wish to show it. The banner appears when it is also loaded, so DisplayBanner may
// come before or after LoadBanner.
void SandboxAds::DisplayBanner() {
    Record("DisplayBanner");
    bannerDisplayed_ = true;
    RefreshBanner();
}

void SandboxAds::HideBanner() {
    Record("HideBanner");
    bannerDisplayed_ = false;
    RefreshBanner();
}

void SandboxAds::LoadInterstitial() {
    Record("LoadInterstitial");
    auto fail = [this](AdError error) {
        interstitial_ = Load::Failed;
        if (events_.interstitialAdLoadFailed) {
            events_.interstitialAdLoadFailed(error);
        }
    };
    if (!initialized_) {
        Queue("InterstitialAdLoadFailedEvent", 0, [fail] {
            fail({NotInitialized, "the ad service is not started"});
        });
        return;
    }
    // One interstitial is held at a time: a call while one is loading or ready is recorded but
    // brings no further event. After a failure or a show, a new load is accepted.
    if (interstitial_ == Load::Loading || interstitial_ == Load::Ready) {
        return;
    }
    interstitial_ = Load::Loading;
    if (!settings_.interstitials) {
        Queue("InterstitialAdLoadFailedEvent", settings_.loadSeconds, [fail] {
            fail({NoFill, "no interstitial to show (the sandbox's interstitials)"});
        });
        return;
    }
    Queue("InterstitialAdReadyEvent", settings_.loadSeconds, [this] {
        interstitial_ = Load::Ready;
        if (events_.interstitialAdReady) {
            events_.interstitialAdReady();
        }
    });
}

bool SandboxAds::IsInterstitialReady() {
    const bool ready = interstitial_ == Load::Ready;
    RecordAnswer("IsInterstitialReady", ready);
    return ready;
}

void SandboxAds::ShowInterstitial() {
    Record("ShowInterstitial");
    // A refusal leaves interstitial_ as it is, so one that is ready survives an attempt made while
    // another card is open.
    if (interstitial_ != Load::Ready || card_ != Card::None) {
        const std::string why =
            card_ != Card::None ? "another ad is on screen" : "no interstitial is ready";
        Queue("InterstitialAdShowFailedEvent", 0, [this, why] {
            if (events_.interstitialAdShowFailed) {
                events_.interstitialAdShowFailed({NotReady, why});
            }
        });
        return;
    }
    // Showing uses the interstitial up; the game must call LoadInterstitial again before the next
    // one.
    interstitial_ = Load::None;
    ShowCard(Card::Interstitial);
    // The card is already visible here, and the events follow from the queue. Both have no delay,
    // so they arrive in the order they are queued: opened, then succeeded.
    Queue("InterstitialAdOpenedEvent", 0, [this] {
        if (events_.interstitialAdOpened) {
            events_.interstitialAdOpened();
        }
    });
    Queue("InterstitialAdShowSucceededEvent", 0, [this] {
        if (events_.interstitialAdShowSucceeded) {
            events_.interstitialAdShowSucceeded();
        }
    });
}

bool SandboxAds::IsRewardedVideoAvailable() {
    RecordAnswer("IsRewardedVideoAvailable", rewardedAvailable_);
    return rewardedAvailable_;
}

void SandboxAds::ShowRewardedVideo(const std::string& placementName) {
    if (log_ != nullptr) {
        log_->Record(Service, "ShowRewardedVideo",
                     [&](JsonWriter& line) { line.Key("placement").String(placementName); });
    }
    if (!rewardedAvailable_ || card_ != Card::None) {
        const std::string why =
            card_ != Card::None ? "another ad is on screen" : "no rewarded video is available";
        Queue("RewardedVideoAdShowFailedEvent", 0, [this, why] {
            if (events_.rewardedVideoAdShowFailed) {
                events_.rewardedVideoAdShowFailed({NotReady, why});
            }
        });
        return;
    }
    // The video is used up at the moment of showing, so a second call in the same frame is
    // refused. CloseCard starts loading the next one.
    rewardedAvailable_ = false;
    // Kept until the reward is earned, when Update reports it back in the AdPlacement.
    rewardedPlacement_ = placementName;
    ShowCard(Card::Rewarded);
    // The order of these three calls is the order the game hears: no longer available, opened,
    // started.
    Queue("RewardedVideoAvailabilityChangedEvent", 0, [this] {
        if (events_.rewardedVideoAvailabilityChanged) {
            events_.rewardedVideoAvailabilityChanged(false);
        }
    });
    Queue("RewardedVideoAdOpenedEvent", 0, [this] {
        if (events_.rewardedVideoAdOpened) {
            events_.rewardedVideoAdOpened();
        }
    });
    Queue("RewardedVideoAdStartedEvent", 0, [this] {
        if (events_.rewardedVideoAdStarted) {
            events_.rewardedVideoAdStarted();
        }
    });
}

void SandboxAds::OnApplicationPause(bool paused) {
    if (log_ != nullptr) {
        log_->Record(Service, "OnApplicationPause",
                     [&](JsonWriter& line) { line.Key("paused").Bool(paused); });
    }
    // Stops only the seconds of the open card. Queued events keep falling due by the clock.
    paused_ = paused;
}

bool SandboxAds::bannerVisible() const {
    const SceneObject* banner = bannerObject_.get();
    return banner != nullptr && banner->activeInHierarchy();
}

int SandboxAds::countdown() const {
    if (card_ != Card::Rewarded) {
        return 0;
    }
    // Rounds up, so 2.2 seconds left shows 3 and the count reaches 0 only at the end. The small
    // subtraction absorbs rounding error: 3.0000000002 left shows 3, not 4.
    return std::max(0, static_cast<int>(std::ceil(RewardedSeconds - cardSeconds_ - 1e-6)));
}

// Reads the answer from the close button of the open card itself, so what the player sees and what
// CloseCard accepts agree. With no card open it is false.
bool SandboxAds::closeOffered() const {
    const SceneObject* close = card_ == Card::Interstitial ? interstitialClose_.get()
                               : card_ == Card::Rewarded   ? rewardedClose_.get()
                                                           : nullptr;
    return close != nullptr && close->activeInHierarchy();
}

// The order matters: time first, then what it unlocks, then the words that depend on both, and
// delivery last so that events queued here go out in the same update.
void SandboxAds::Update() {
    const double now = Now();
    const double delta = std::max(0.0, now - lastNow_);
    // Moves on even when no card is counting, so time seen by updates during a pause, or before a
    // card opened, is not added to the card later.
    lastNow_ = now;
    if (card_ != Card::None && !paused_) {
        cardSeconds_ += delta;
    }
    if (card_ == Card::Interstitial && cardSeconds_ >= InterstitialCloseDelay) {
        if (SceneObject* close = interstitialClose_.get()) {
            close->SetActive(true);
        }
    }
    if (card_ == Card::Rewarded) {
        // rewarded_ lets this run once per card. The close button appears only now, so the closed
        // event is queued after the reward.
        if (!rewarded_ && cardSeconds_ >= RewardedSeconds) {
            rewarded_ = true;
            if (SceneObject* close = rewardedClose_.get()) {
                close->SetActive(true);
            }
            Queue("RewardedVideoAdEndedEvent", 0, [this] {
                if (events_.rewardedVideoAdEnded) {
                    events_.rewardedVideoAdEnded();
                }
            });
            // Copied into the lambda, so the event does not depend on rewardedPlacement_ staying
            // unchanged until delivery.
            const AdPlacement placement{rewardedPlacement_, RewardName, RewardAmount};
            Queue("RewardedVideoAdRewardedEvent", 0, [this, placement] {
                if (events_.rewardedVideoAdRewarded) {
                    events_.rewardedVideoAdRewarded(placement);
                }
            });
        }
    }
    RefreshWords();
    DeliverDue();
}

// `words` is an optional lookup. An empty answer, or the key handed back, counts as no translation
// and falls back to English.
std::string SandboxAds::Word(const std::string& key) const {
    if (words) {
        std::string text = words(key);
        if (!text.empty() && text != key) {
            return text;
        }
    }
    return EnglishWord(key);
}

// Touches only what is on screen. Since Update calls it each time, a change in what `words`
// returns shows without reopening the card.
void SandboxAds::RefreshWords() {
    if (bannerVisible()) {
        SetWords(bannerLabel_.get(), Word("adBanner"));
    }
    if (card_ == Card::Interstitial) {
        SetWords(interstitialTitle_.get(), Word("adTest"));
        SetWords(interstitialLabel_.get(), Word("adInterstitial"));
    }
    if (card_ == Card::Rewarded) {
        SetWords(rewardedTitle_.get(), Word("adTest"));
        SetWords(rewardedLabel_.get(), Word(rewarded_ ? "adRewardEarned" : "adRewarded"));
        // Once the reward is earned the count is done with: no "0" under the reward.
        SetWords(countdownText_.get(), rewarded_ ? std::string() : std::to_string(countdown()));
    }
}

void SandboxAds::OnDestroy() {
    // ShowCard captured the input and CloseCard will not run any more, so without this the input
    // would stay captured after the ad objects are gone.
    if (card_ != Card::None) {
        Input::SetCaptured(false);
    }
}

// Delivers nothing itself; DeliverDue does that from Update. At time 10 a delay of 1.5 falls due
// at 11.5, and a negative delay counts as none. The order number settles events that fall due at
// the same moment.
void SandboxAds::Queue(std::string name, float delay, std::function<void()> deliver) {
    pending_.push_back(
        {Now() + std::max(0.0f, delay), nextOrder_++, std::move(name), std::move(deliver)});
}

void SandboxAds::DeliverDue() {
    // Events queued by the handlers below wait for the next frame, as they would on a device.
    const std::uint64_t limit = nextOrder_;
    const double now = Now();
    // Each round picks the earliest due event, and the lowest order number among equals: (due 5.0,
    // order 7), (5.0, 6) and (4.8, 9) go out as 9, 6, 7. The search starts over each time because
    // a handler may have added to pending_ and made the iterators invalid.
    for (;;) {
        auto next = pending_.end();
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (it->due > now || it->order >= limit) {
                continue;
            }
            if (next == pending_.end() || it->due < next->due ||
                (it->due == next->due && it->order < next->order)) {
                next = it;
            }
        }
        if (next == pending_.end()) {
            return;
        }
        // Taken out of the list before it is called: the handler may queue more events, which can
        // move the vector's elements, and the event must not be found again.
        Pending event = std::move(*next);
        pending_.erase(next);
        if (log_ != nullptr) {
            // Written before the handler runs, so calls the handler makes appear after their event
            // in the record. It is written even if the game set no handler for it.
            log_->Record(Service, "event",
                         [&](JsonWriter& line) { line.Key("name").String(event.name); });
        }
        event.deliver();
    }
}

// Without a log the sandbox behaves the same and simply leaves no record.
void SandboxAds::Record(const std::string& call) {
    if (log_ != nullptr) {
        log_->Record(Service, call);
    }
}

void SandboxAds::RecordAnswer(const std::string& call, bool answer) {
    if (log_ != nullptr) {
        log_->Record(Service, call, [&](JsonWriter& line) { line.Key("answer").Bool(answer); });
    }
}

// The caller must have checked that no card is open. The time and rewarded_ are reset before
// RefreshWords, or a rewarded card would open with the last one's "earned" text and no countdown.
void SandboxAds::ShowCard(Card card) {
    card_ = card;
    cardSeconds_ = 0;
    rewarded_ = false;
    // Update showed this button for an earlier card, so it has to be hidden again or the new card
    // could be closed at once.
    if (SceneObject* close = interstitialClose_.get()) {
        close->SetActive(false);
    }
    if (SceneObject* close = rewardedClose_.get()) {
        close->SetActive(false);
    }
    if (SceneObject* shade = interstitialCard_.get()) {
        shade->SetActive(card == Card::Interstitial);
    }
    if (SceneObject* shade = rewardedCard_.get()) {
        shade->SetActive(card == Card::Rewarded);
    }
    RefreshWords();
    Input::SetCaptured(true);
}

void SandboxAds::CloseCard() {
    const Card closed = card_;
    // Checked while card_ is still set, because closeOffered uses it to find the right button. A
    // close before its time, or with no card open, does nothing.
    if (closed == Card::None || !closeOffered()) {
        return;
    }
    Record("Close");
    card_ = Card::None;
    if (SceneObject* shade = interstitialCard_.get()) {
        shade->SetActive(false);
    }
    if (SceneObject* shade = rewardedCard_.get()) {
        shade->SetActive(false);
    }
    Input::SetCaptured(false);
    if (closed == Card::Interstitial) {
        Queue("InterstitialAdClosedEvent", 0, [this] {
            if (events_.interstitialAdClosed) {
                events_.interstitialAdClosed();
            }
        });
        return;
    }
    Queue("RewardedVideoAdClosedEvent", 0, [this] {
        if (events_.rewardedVideoAdClosed) {
            events_.rewardedVideoAdClosed();
        }
    });
    // The next video starts loading as soon as this one is closed, so the game does not have to
    // ask for it.
    if (settings_.rewardedVideos) {
        LoadRewardedVideo(settings_.loadSeconds);
    }
}

// Reports the click only; the card stays open until its close button is pressed.
void SandboxAds::OnCardClicked() {
    if (card_ != Card::Interstitial) {
        return;
    }
    Record("ClickInterstitial");
    Queue("InterstitialAdClickedEvent", 0, [this] {
        if (events_.interstitialAdClicked) {
            events_.interstitialAdClicked();
        }
    });
}

void SandboxAds::OnBannerClicked() {
    Record("ClickBanner");
    Queue("BannerAdClickedEvent", 0, [this] {
        if (events_.bannerAdClicked) {
            events_.bannerAdClicked();
        }
    });
}

// Must follow each change of banner_ or bannerDisplayed_, since the banner is visible only when
// both agree. The words are refreshed too, so a banner that has just appeared has the current
// text.
void SandboxAds::RefreshBanner() {
    if (SceneObject* banner = bannerObject_.get()) {
        banner->SetActive(banner_ == Load::Ready && bannerDisplayed_);
    }
    RefreshWords();
}

void SandboxAds::LoadRewardedVideo(float delay) {
    // Keeps one load under way at most and none while a video is waiting, so the game is not told
    // twice that one is available.
    if (rewardedLoading_ || rewardedAvailable_) {
        return;
    }
    rewardedLoading_ = true;
    Queue("RewardedVideoAvailabilityChangedEvent", delay, [this] {
        rewardedLoading_ = false;
        rewardedAvailable_ = true;
        if (events_.rewardedVideoAvailabilityChanged) {
            events_.rewardedVideoAvailabilityChanged(true);
        }
    });
}

// Due times and card seconds both come from this one clock, which is what makes them comparable
// with the `now` of an update.
double SandboxAds::Now() const {
    return engine().time().realtimeSinceStartup;
}
