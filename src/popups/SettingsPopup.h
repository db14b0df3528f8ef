#pragma once

#include <string>

#include "session/Popup.h"

// The settings card over the main screen: the sound and notification switches (each an
// OnOffButton of its own), the language screen, sharing the game and the tutorial.
class SettingsPopup : public Popup {
public:
    // "share", "help" and "change"; "close" is the base step's.
    void OnClick(const std::string& action) override;
};
