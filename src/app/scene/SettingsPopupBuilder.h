#pragma once

#include "platform/core/Prefab.h"

namespace scene {

// The template of the settings popup ("Settings"): the switches of the sound effects
// ("EFFECT"), the music ("MUSIC") and, where a push service listens (`notifications`), of
// the notifications ("NOTIFICATION"), the language screen, sharing the game and the tutorial.
Prefab BuildSettingsPopupPrefab(bool notifications = true);

}  // namespace scene
