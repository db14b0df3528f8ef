#pragma once

#include "platform/core/Prefab.h"

namespace scene {

// One entry of the categories screen: a card with the category's mascot (its entry reads
// that category's mascot file when it shows it) or a gift, its name and progress bar, the
// continue button "Continue", the header press "Select", and the unfolding level lines.
Prefab BuildCategoryListItemPrefab();

}  // namespace scene
