#pragma once

#include <memory>

#include "platform/ui/SkeletonData.h"

namespace ui {

// The mascot's skeleton, built from the mascot_* pictures of assets/art/: a round creature
// with arms, feet, a face and a leaf on top. For every category id 0 … maxCategoryId it has
// "Character_<id>_Start" (a hop onto the stage, about one second) and "Character_<id>_Idle"
// (a breathing, blinking loop); each category gives the body its own colour.
class MascotRig {
public:
    static std::shared_ptr<const SkeletonData> Create(int maxCategoryId = 64);
    // The body colour of a category's figure.
    static Color BodyColor(int categoryId);
};

}  // namespace ui
