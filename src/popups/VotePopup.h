#pragma once

#include <string>

#include "session/Popup.h"

// The popup "Vote", opened when the second category opens: it asks the player to rate the
// game. For now its only button closes it.
class VotePopup : public Popup {
public:
    // The id it is opened and closed by.
    static constexpr const char* Id = "Vote";

    // "close" closes this popup by its id. Every action clicks.
    void OnClick(const std::string& action) override;
};
