#pragma once

#include "platform/core/Prefab.h"

namespace scene {

// The template of the plain popup ("Push"): a word about the game's notifications and a
// button that closes it.
Prefab BuildPushPopupPrefab();

}  // namespace scene
