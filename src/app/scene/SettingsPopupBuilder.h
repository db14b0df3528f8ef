#pragma once

#include "platform/Prefab.h"

namespace scene {

// The template of the settings popup ("Settings"): the switches of the sound effects
// ("EFFECT") and of the notifications ("NOTIFICATION"), the language screen, sharing the
// game and the tutorial.
Prefab BuildSettingsPopupPrefab();

}  // namespace scene
