#include "session/PopupStack.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/system/Log.h"
#include "session/Popup.h"

void PopupStack::Open(Engine& engine, const std::string& popupId, const PopupData* data) {
    const bool known = std::any_of(popups_.begin(), popups_.end(),
                                   [&](const PopupInfo& info) { return info.name == popupId; });
    if (!known) {
        // Closing first would unlock the letter board with nothing opened over it.
        Log::Warning("GameManager.OpenPopup: there is no popup \"" + popupId + "\"");
        return;
    }
    Close(popupId);
    for (PopupInfo& info : popups_) {
        if (info.name != popupId) {
            continue;
        }
        SceneObject* background = background_.get();
        if (!info.popupInstance) {
            if (background == nullptr) {
                throw std::logic_error("GameManager.OpenPopup: there is no popup background");
            }
            // Made inactive: under a background already shown, an active copy would be
            // enabled (and drawn) before its Prepare has set it up for this opening.
            info.popupInstance = engine.Instantiate(info.popup, &background->transform(), false);
            info.popupInstance->transform().SetSiblingIndex(
                background->transform().GetSiblingIndex());
        } else {
            // Reopened over popups made after it (the market from the purchase offer), it
            // would be the top popup drawn under another one, its buttons covered.
            info.popupInstance->transform().SetAsLastSibling();
        }
        SceneObject& copy = *info.popupInstance;
        Popup* popup = copy.GetComponent<Popup>();
        if (popup == nullptr) {
            throw std::logic_error("GameManager.OpenPopup: popup \"" + popupId +
                                   "\" has no Popup component");
        }
        popup->Prepare(data);
        copy.SetActive(true);
        open_.push_back(info.popupInstance);
        break;
    }
    if (!open_.empty()) {
        if (ILetterBoard* board = letterBoard_.get()) {
            board->Lock(true);
        }
        if (SceneObject* background = background_.get()) {
            background->SetActive(true);
        }
    }
}

void PopupStack::Close(const std::string& popupId) {
    Ref<SceneObject> closed;
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        if ((*it)->name().find(popupId) != std::string::npos) {
            closed = *it;
            closed->SetActive(false);
            open_.erase(it);
            break;
        }
    }
    AfterClosed(closed);
}

void PopupStack::CloseTop() {
    if (open_.empty()) {
        return;
    }
    const Ref<SceneObject> closed = open_.back();
    closed->SetActive(false);
    open_.pop_back();
    AfterClosed(closed);
}

void PopupStack::AfterClosed(const Ref<SceneObject>& closed) {
    if (open_.empty()) {
        if (ILetterBoard* board = letterBoard_.get()) {
            board->Unlock();
        }
        if (SceneObject* background = background_.get()) {
            background->SetActive(false);
        }
    }
    // Last, so that a popup going on from here (a level started, another popup opened)
    // finds the session as after any other close.
    if (SceneObject* object = closed.get()) {
        if (Popup* popup = object->GetComponent<Popup>()) {
            popup->OnClosed();
        }
    }
}

std::string PopupStack::IdOf(const SceneObject& popup) const {
    for (const PopupInfo& info : popups_) {
        if (info.popupInstance.get() == &popup) {
            return info.name;
        }
    }
    return popup.name();
}
