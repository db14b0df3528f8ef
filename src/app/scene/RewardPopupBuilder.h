#pragma once

#include "platform/core/Prefab.h"

namespace scene {

// The template of the reward popup ("Reward") shown after a rewarded video: the gold won and
// the button that collects it.
Prefab BuildRewardPopupPrefab();

}  // namespace scene
