#include "popups/OnOffButton.h"

#include "components/Music.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/Settings.h"
#include "session/GameManager.h"
#include "session/Session.h"

int OnOffButton::Value() const {
    return engine().settings().GetInt(option, 1);
}

void OnOffButton::OnClick() {
    // (value + 1) mod 2, worked out without adding so that no stored number overflows.
    const int value = Value() % 2 == 0 ? 1 : 0;
    engine().settings().SetInt(option, value);
    ShowValue();
    if (option == "MUSIC") {
        if (Music* music = Music::Instance()) {
            music->Apply();
        }
        return;
    }
    if (option != "NOTIFICATION") {
        return;
    }
    // The analytics service is not always in the scene; without it there is nothing to tell.
    GameManager* session = Session::Current();
    IAnalytics* analytics = session != nullptr ? session->analytics.get() : nullptr;
    if (analytics == nullptr) {
        return;
    }
    if (value == 1) {
        analytics->RegisterPush();
    } else {
        analytics->UnregisterPush();
    }
}

void OnOffButton::ShowValue() {
    if (SceneObject* off = red.get()) {
        off->SetActive(Value() == 0);
    }
}
