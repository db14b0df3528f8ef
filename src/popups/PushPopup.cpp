/*
 * Hands each click on to Popup and adds nothing.
 */
#include "popups/PushPopup.h"

void PushPopup::OnClick(const std::string& action) {
    Popup::OnClick(action);
}
