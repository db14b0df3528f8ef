#pragma once

#include "platform/core/Prefab.h"

namespace scene {

// The template of the pause popup ("Pause"): on with the game, the level afresh, back to the
// main screen, sharing the game and the tutorial.
Prefab BuildPausePopupPrefab();

}  // namespace scene
