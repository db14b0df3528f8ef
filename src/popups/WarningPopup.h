#pragma once

#include <string>

#include "platform/Ref.h"
#include "session/Popup.h"

namespace ui {
class Text;
}

// The popup "Warning": one line of text, given by whoever opens it, and a button that
// closes it.
class WarningPopup : public Popup {
public:
    // The id it is opened and closed by.
    static constexpr const char* Id = "Warning";

    // --- set by the scene ---
    Ref<ui::Text> text;

    // Shows data["title"], a string; throws std::invalid_argument when it is not given.
    void Prepare(const PopupData* data) override;
    // "close" closes this popup by its id, wherever it stands among the open ones. Every
    // action clicks.
    void OnClick(const std::string& action) override;
};
