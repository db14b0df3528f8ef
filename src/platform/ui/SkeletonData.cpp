/*
 * Finds animations and bones by exact name with linear scans, where the first match wins.
 */
#include "platform/ui/SkeletonData.h"

#include <stdexcept>

namespace ui {

const SkeletonData::Animation* SkeletonData::FindAnimation(const std::string& name) const {
    for (const Animation& a : animations) {
        if (a.name == name) {
            // The pointer leads into the vector, so it holds only while animations stays
            // unchanged.
            return &a;
        }
    }
    return nullptr;
}

int SkeletonData::BoneIndex(const std::string& name) const {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == name) {
            return static_cast<int>(i);
        }
    }
    throw std::invalid_argument("the skeleton has no bone '" + name + "'");
}

}  // namespace ui
