#include "popups/QuitPopup.h"

#include "platform/Engine.h"

void QuitPopup::OnClick(const std::string& action) {
    if (action == "quit") {
        engine().Quit();
        return;
    }
    CloseOnClick(action, Id);
}
