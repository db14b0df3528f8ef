#include "session/Popup.h"

#include "session/GameManager.h"

void Popup::Prepare(const PopupData* /*data*/) {}

void Popup::OnClick(const std::string& action) {
    GameManager* session = GameManager::Instance();
    if (session == nullptr) {
        return;
    }
    if (action == "close") {
        session->ClosePopup();
    }
    session->PlayEffect("Click");
}
