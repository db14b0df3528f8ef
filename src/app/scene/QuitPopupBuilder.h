#pragma once

#include "platform/core/Prefab.h"

namespace scene {

// The template of the popup that asks before the game ends ("Quit"): a question, "quit" and
// "close".
Prefab BuildQuitPopupPrefab();

}  // namespace scene
