#pragma once

#include "platform/core/Prefab.h"

namespace scene {

// The template of the jar's popup ("ExtraWords"): the jar, the board's extra words, how many
// more bring the next reward, and "close" in the corner.
Prefab BuildExtraWordsPopupPrefab();

}  // namespace scene
