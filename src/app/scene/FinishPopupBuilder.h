#pragma once

#include "platform/Prefab.h"

namespace scene {

// The template of the finish popup ("Finish"): the finished section, the level and the gold
// won, with close and continue.
Prefab BuildFinishPopupPrefab();

}  // namespace scene
