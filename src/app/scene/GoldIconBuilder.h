#pragma once

#include "platform/core/Prefab.h"

namespace scene {

// The template of a gold coin flying to or from the top bar's balance.
Prefab BuildGoldIconPrefab();

}  // namespace scene
