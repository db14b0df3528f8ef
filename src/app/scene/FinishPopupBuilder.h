#pragma once

#include "platform/core/Prefab.h"

namespace scene {

// The template of the finish popup ("Finish"): the finished category and level, the
// category's ring with its upgrade icon, the mascot (or the weekly gift), the reward on its
// gold bar, continue and close.
Prefab BuildFinishPopupPrefab();

}  // namespace scene
