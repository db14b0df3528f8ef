#pragma once

#include "platform/Prefab.h"

namespace scene {

// The template of the pause popup ("Pause"): back to the main screen, the level afresh, or
// on with the game.
Prefab BuildPausePopupPrefab();

}  // namespace scene
