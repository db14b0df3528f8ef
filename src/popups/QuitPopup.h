#pragma once

#include <string>

#include "session/Popup.h"

// The popup "Quit": asks before the back key on the main screen ends the game. "quit" ends
// it; "close" (or the back key again) goes back to the main screen.
class QuitPopup : public Popup {
public:
    static constexpr const char* Id = "Quit";

    void OnClick(const std::string& action) override;
};
