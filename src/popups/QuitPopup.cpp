#include "popups/QuitPopup.h"

#include "platform/Engine.h"

void QuitPopup::OnClick(const std::string& action) {
    CloseOnClick(action, Id);
    if (action == "quit") {
        engine().Quit();
    }
}
