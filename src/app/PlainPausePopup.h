#pragma once

#include <string>

#include "platform/Ref.h"
#include "session/Popup.h"

namespace ui {
class Text;
}

// A plain stand-in for the pause popup over the game screen: back to the game, to the main
// screen, or the level afresh. The full popup, with sharing and the tutorial, comes with its
// own issue.
class PlainPausePopup : public Popup {
public:
    // --- set by the scene ---
    Ref<ui::Text> title;

    // "continue", "exit" and "reset"; "close" is the base step's.
    void OnClick(const std::string& action) override;
};
