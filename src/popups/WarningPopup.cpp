/*
 * Shows the text its opener hands over, and closes by id.
 */
#include "popups/WarningPopup.h"

#include <stdexcept>

#include "platform/ui/Text.h"

void WarningPopup::Prepare(const PopupData* data) {
    Popup::Prepare(data);
    const std::string* title = data != nullptr ? data->Get<std::string>("title") : nullptr;
    if (title == nullptr) {
        // A missing title is the opener's mistake and throws, while a missing label is just
        // skipped.
        throw std::invalid_argument("WarningPopup: the data has no string \"title\"");
    }
    if (ui::Text* label = text.get()) {
        label->SetText(*title);
    }
}

void WarningPopup::OnClick(const std::string& action) {
    CloseOnClick(action, Id);
}
