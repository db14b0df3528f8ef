#pragma once

#include <string>

#include "session/Popup.h"

// The popup "Vote", opened when the second category opens: it asks the player to rate the
// game, with a button that opens the rating page and one that closes.
class VotePopup : public Popup {
public:
    // The id it is opened and closed by.
    static constexpr const char* Id = "Vote";

    // --- set by the scene ---
    // The game's rating page.
    std::string ratingUrl;

    // "rate" opens the rating page and closes this popup; "close" closes it by its id. Every
    // action clicks.
    void OnClick(const std::string& action) override;
};
