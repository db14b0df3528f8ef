#pragma once

#include <string>

#include "session/Popup.h"

// The pause card over the game screen: back to the game, the level afresh, the way home,
// sharing the game and the tutorial.
class PausePopup : public Popup {
public:
    // "continue", "reset", "exit", "share" and "help"; "close" is the base step's.
    void OnClick(const std::string& action) override;
};
