#pragma once

#include "platform/core/Prefab.h"
#include "platform/math/Vector2.h"

namespace scene {

// The size of a gold egg as the template makes it, canvas units.
constexpr Vector2 GoldEggSize{160, 200};

// The template of a gold egg: its picture, payout label and the Idle, Wave and Open clips.
Prefab BuildGoldEggPrefab();

}  // namespace scene
