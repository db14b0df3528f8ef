#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sdk/IAdService.h"

class Engine;
class EventLog;
class SceneObject;
namespace ui {
class Text;
}

// The ad service on the desktop, as an SDK's test mode: a labelled placeholder banner at the
// bottom of the window, an interstitial card whose close button appears after
// InterstitialCloseDelay seconds, and a rewarded-video card that counts RewardedSeconds
// down, reports the reward and can then be closed. It sits on a canvas of its own above
// every other; while a card is up it takes all input. Loads finish after the settings'
// delay, on real (unscaled) time; every call it receives goes to the event log, and so does
// every event it reports ("call":"event"). The application key is only recorded as given or
// not.
class SandboxAds : public Component, public IAdService {
public:
    struct Settings {
        // Whether the test network has interstitials and rewarded videos to fill.
        bool interstitials = true;
        bool rewardedVideos = true;
        // Every banner load fails.
        bool bannerFails = false;
        // Seconds a load takes.
        float loadSeconds = 1;
    };

    static constexpr const char* Service = "ads";
    static constexpr float InterstitialCloseDelay = 2;
    static constexpr float RewardedSeconds = 5;
    static constexpr float BannerWidth = 840;
    // Above every canvas of the game.
    static constexpr int SortingOrder = 1000;

    // The sandbox on a new top-level object "AdSandbox" with its canvas, its banner and its
    // two cards; `log` gets the record of every call (nullptr: none).
    static SandboxAds& Create(Engine& engine, Settings settings, std::shared_ptr<EventLog> log);

    // The words on the banner and the cards in the player's language, by key: "adTest" (the
    // cards' title), "adBanner", "adInterstitial", "adRewarded" and "adRewardEarned"; set by
    // the scene, asked again while they are on screen so that they follow a change of
    // language. Without it, or where it answers nothing or the key itself, English.
    std::function<std::string(const std::string& key)> words;
    // The word of `key` as the banner and the cards show it.
    std::string Word(const std::string& key) const;

    // IAdService
    void Init(const std::string& appKey) override;
    void ValidateIntegration() override;
    void Subscribe(AdEvents events) override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() override;
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(const std::string& placementName) override;
    void OnApplicationPause(bool paused) override;

    // What is on screen.
    bool bannerVisible() const;
    bool interstitialShowing() const { return card_ == Card::Interstitial; }
    bool rewardedShowing() const { return card_ == Card::Rewarded; }
    // Whole seconds left on the rewarded card's countdown.
    int countdown() const;
    // The card's close button is offered.
    bool closeOffered() const;

    // The reward the sandbox's placement pays.
    static constexpr const char* RewardName = "Virtual Item";
    static constexpr int RewardAmount = 1;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    enum class Card { None, Interstitial, Rewarded };
    enum class Load { None, Loading, Ready, Failed };

    struct Pending {
        double due = 0;
        std::uint64_t order = 0;
        std::string name;
        std::function<void()> deliver;
    };

    // Queues the event `name`, delivered `delay` seconds from now on the frame loop.
    void Queue(std::string name, float delay, std::function<void()> deliver);
    void DeliverDue();
    void Record(const std::string& call);
    void RecordAnswer(const std::string& call, bool answer);
    void ShowCard(Card card);
    void CloseCard();
    void OnCardClicked();
    void OnBannerClicked();
    void RefreshBanner();
    // Puts the words of what is on screen on its labels, where they changed.
    void RefreshWords();
    void LoadRewardedVideo(float delay);
    double Now() const;

    Settings settings_;
    std::shared_ptr<EventLog> log_;
    AdEvents events_;
    bool initialized_ = false;
    bool paused_ = false;

    Load banner_ = Load::None;
    bool bannerDisplayed_ = false;
    Load interstitial_ = Load::None;
    bool rewardedAvailable_ = false;
    bool rewardedLoading_ = false;
    std::string rewardedPlacement_;

    Card card_ = Card::None;
    // Seconds the card has been up, counting only while the application runs.
    double cardSeconds_ = 0;
    bool rewarded_ = false;
    double lastNow_ = 0;

    std::vector<Pending> pending_;
    std::uint64_t nextOrder_ = 0;

    Ref<SceneObject> bannerObject_;
    Ref<SceneObject> interstitialCard_;
    Ref<SceneObject> interstitialClose_;
    Ref<SceneObject> rewardedCard_;
    Ref<SceneObject> rewardedClose_;
    Ref<ui::Text> rewardedLabel_;
    Ref<ui::Text> bannerLabel_;
    Ref<ui::Text> interstitialTitle_;
    Ref<ui::Text> interstitialLabel_;
    Ref<ui::Text> rewardedTitle_;
    Ref<ui::Text> countdownText_;
};
