/*
 * Shows one line of text and keeps a follow-up for after the closing. Prepare takes both from the
 * opener's data and replaces the callback of an earlier opening; OnClick moves it out, closes the
 * popup and then runs it.
 */
#include "popups/WarningPopup.h"

#include <stdexcept>
#include <utility>

#include "platform/ui/Text.h"

void WarningPopup::Prepare(const PopupData* data) {
    Popup::Prepare(data);
    const std::string* title = data != nullptr ? data->Get<std::string>("title") : nullptr;
    if (title == nullptr) {
        throw std::invalid_argument("WarningPopup: the data has no string \"title\"");
    }
    if (ui::Text* label = text.get()) {
        label->SetText(*title);
    }
    // `data` cannot be null here, since a missing title has already thrown.
    const auto* then = data->Get<std::function<void()>>("callback");
    callback = then != nullptr ? *then : nullptr;
}

void WarningPopup::OnClick(const std::string& action) {
    // Taken out first: the callback may open this popup again.
    const std::function<void()> run =
        action == "close" ? std::exchange(callback, nullptr) : nullptr;
    CloseOnClick(action, Id);
    if (run) {
        run();
    }
}
