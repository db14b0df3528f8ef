#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "session/Popup.h"

class SceneObject;
namespace ui {
class Text;
}

// The small promotional card of the game screen ("Message"). Each opening picks one kind of
// message at random among those that fit the player's situation; the first button acts on
// it, the second only closes. Following and sharing come back five days after they were
// last used, rating never once used.
class MessagePopup : public Popup {
public:
    static constexpr int VIDEO = 0;
    static constexpr int INSTAGRAM = 1;
    static constexpr int SHARE = 2;
    static constexpr int RATE = 3;
    static constexpr int PROMOTION = 4;
    static constexpr int HINT = 5;
    static constexpr int KindCount = 6;

    // Follow and share come back once their stamp is more than this many days old.
    static constexpr double ReturnDays = 5;
    // Video and promotion are for players with at most this much gold, hint for at least
    // HintGolds.
    static constexpr int LowGolds = 100;
    static constexpr int HintGolds = 10;

    // --- set by the scene ---
    Ref<ui::Text> title;
    Ref<ui::Text> description;
    Ref<ui::Text> button1;
    Ref<ui::Text> button2;
    // The picture panel of each kind, indexed by kind.
    std::vector<Ref<SceneObject>> panels;
    // The game's social profile and its rating page (settings of the scene).
    std::string socialProfileUrl;
    std::string ratingUrl;
    // The store's one-time packs that the promotion offers; once one is among the purchases
    // (or the store has none) the promotion is not offered.
    std::vector<std::string> promotionIds;

    // --- state ---
    // The kind shown.
    int type = INSTAGRAM;
    // The kinds this opening chose from.
    std::vector<int> choices;

    // The text keys of a kind; the Turkish table holds the popup's own fixed Turkish texts.
    struct Texts {
        const char* title;
        const char* description;
        const char* button1;
    };
    static const Texts& TextsOf(int kind);
    static constexpr const char* Button2Text = "messageNotNow";

    // Picks the kind, shows its panel and texts, and stamps "MESSAGE"; `data` is not read.
    void Prepare(const PopupData* data) override;
    // Every action closes the popup; "continue" (the first button) then acts on the kind.
    void OnClick(const std::string& action) override;

private:
    std::vector<int> FittingKinds() const;
    // A one-time pack is sold and none of them is among `purchases`.
    bool PromotionForSale(const std::string& purchases) const;
    void Act();
};
