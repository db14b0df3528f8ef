#pragma once

#include "session/Popup.h"

// A plain popup whose buttons only close it: a word about the game's notifications.
class PushPopup : public Popup {
public:
    void OnClick(const std::string& action) override;
};
