#pragma once

#include <memory>

#include "platform/core/Prefab.h"

namespace ui {
struct SkeletonData;
}

namespace scene {

// One entry of the categories screen: a card with the category's mascot (drawn from
// `mascot`) or a gift, its name and progress bar, the continue button "Continue", the header
// press "Select", and the unfolding level lines.
Prefab BuildCategoryListItemPrefab(std::shared_ptr<const ui::SkeletonData> mascot);

}  // namespace scene
