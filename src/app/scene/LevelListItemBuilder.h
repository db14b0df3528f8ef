#pragma once

#include "platform/core/Prefab.h"

namespace scene {

// One level line of a categories-screen entry: the level's number on a badge, its name, a
// lock or a check, and the press "Level" over the whole line.
Prefab BuildLevelListItemPrefab();

}  // namespace scene
