#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "session/Popup.h"

class GameManager;

// Shown after a rewarded video paid ("Reward"): its button collects the video's gold.
class RewardPopup : public Popup {
public:
    // The gold a video pays.
    static constexpr int RewardGolds = 10;

    // --- set by the scene ---
    // Where the reward's coins start their flight.
    Ref<Transform> button;

    // The ad service's "price" is not read: a video always pays RewardGolds.
    void Prepare(const PopupData* data) override;
    // "OK" adds the gold and closes the popup.
    void OnClick(const std::string& action) override;
    // However it closed, the watched video's gold is paid once.
    void OnClosed() override;

private:
    void Pay(GameManager& session);

    bool unpaid_ = false;
};
