#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "session/Popup.h"

namespace ui {
class Text;
}

// The popup "ExtraWords", opened by a tap on the game screen's jar: what the jar is for, the
// extra words found on the board in play, and how many more bring the next reward.
class ExtraWordsPopup : public Popup {
public:
    static constexpr const char* Id = "ExtraWords";

    // --- set by the scene ---
    // The board's extra words, in the order found, or a word on what the jar takes.
    Ref<ui::Text> words;
    // "3 more for +10 gold".
    Ref<ui::Text> next;

    // Fills both texts from the session: its board in play and its count of extra words.
    void Prepare(const PopupData* data) override;
    // "close" closes this popup; every action clicks.
    void OnClick(const std::string& action) override;
};
