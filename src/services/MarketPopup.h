#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "session/Popup.h"

class LanguageController;
class SceneObject;

// The gold market ("Market"): a button per product of the store, the one-time offer and a
// row that offers a rewarded video instead.
class MarketPopup : public Popup {
public:
    static constexpr const char* Id = "Market";
    // Screens narrower than this (width over height) have no room for the one-time offer's
    // picture; its text then says the whole offer.
    static constexpr float TallScreenRatio = 0.5f;

    // --- set by the scene ---
    // The one-time offer's picture.
    Ref<SceneObject> oneTime;
    // The one-time offer's text.
    Ref<LanguageController> oneTimeText;
    // The rewarded-video row: shown only while the game has ads to offer a video through.
    Ref<SceneObject> videoRow;

    // Logs the opening.
    void Prepare(const PopupData* data) override;
    // "video" closes the market and offers a rewarded video.
    void OnClick(const std::string& action) override;

protected:
    void Awake() override;
};
