#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class SceneObject;

// A switch for one option of the settings store: 1 on, 0 off, an option never stored
// counts as on. "NOTIFICATION" also registers or unregisters push notifications, and
// "MUSIC" starts or stops the music at once.
class OnOffButton : public Component {
public:
    // --- set by the scene ---
    // Shown while the option is off.
    Ref<SceneObject> red;
    // The settings-store key of the option.
    std::string option;

    // Flips the option and shows it.
    void OnClick();
    // The stored value of the option (1 when it was never stored).
    int Value() const;

protected:
    void OnEnable() override { ShowValue(); }

private:
    void ShowValue();
};
