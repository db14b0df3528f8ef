#pragma once

#include <string>

#include "session/GameManager.h"
#include "session/PopupData.h"

// The one way components reach the running session. They go on quietly (no "null instance"
// warning) while there is none, as in tests of a part alone.
class Session {
public:
    // The session, or nullptr.
    static GameManager* Current() {
        return GameManager::Exists() ? GameManager::Instance() : nullptr;
    }
    // Plays a sound effect through the session.
    static void PlayEffect(const std::string& name) {
        if (GameManager* session = Current()) {
            session->PlayEffect(name);
        }
    }
    // Opens a popup through the session.
    static void OpenPopup(const std::string& id, const PopupData* data = nullptr) {
        if (GameManager* session = Current()) {
            session->OpenPopup(id, data);
        }
    }
};
