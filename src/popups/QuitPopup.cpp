/*
 * Hands each click to the shared closing step, then quits on "quit".
 */
#include "popups/QuitPopup.h"

#include "platform/core/Engine.h"

void QuitPopup::OnClick(const std::string& action) {
    CloseOnClick(action, Id);
    if (action == "quit") {
        engine().Quit();
    }
}
