#pragma once

#include <functional>
#include <string>

#include "platform/core/Ref.h"
#include "session/Popup.h"

namespace ui {
class Text;
}

// The popup "Warning": one line of text, given by whoever opens it, and a button that
// closes it (and then runs what the opener gave to follow it).
class WarningPopup : public Popup {
public:
    // The id it is opened and closed by.
    static constexpr const char* Id = "Warning";

    // --- set by the scene ---
    Ref<ui::Text> text;

    // What the button runs after closing: data["callback"] of this opening, if any.
    std::function<void()> callback;

    // Shows data["title"], a string; throws std::invalid_argument when it is not given.
    void Prepare(const PopupData* data) override;
    // "close" closes this popup by its id, wherever it stands among the open ones, then runs
    // the callback. Every action clicks.
    void OnClick(const std::string& action) override;
};
