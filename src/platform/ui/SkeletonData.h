#pragma once

#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/AnimationClip.h"

namespace ui {

// A figure made of bones, each carrying one picture, and the named animations that move
// the bones. Bones draw in list order; a bone's parent comes before it.
struct SkeletonData {
    struct Bone {
        std::string name;
        int parent = -1;
        // Place, turn and scale relative to the parent bone, in canvas units and degrees.
        Vector2 position;
        float rotation = 0;
        Vector2 scale{1, 1};
        // The picture: an SVG sprite of `size` with its pivot on the bone's origin.
        std::string sprite;
        Vector2 size;
        Vector2 pivot{0.5f, 0.5f};
        Color color = Color::White();
    };
    enum class Channel { X, Y, Rotation, ScaleX, ScaleY };
    struct Timeline {
        int bone = 0;
        Channel channel = Channel::Rotation;
        // Offsets from the bone's rest value (scales multiply it).
        std::vector<AnimationClip::Key> keys;
    };
    struct Animation {
        std::string name;
        float duration = 1;
        std::vector<Timeline> timelines;
        // Colours the animation gives to bones while it plays.
        std::vector<std::pair<int, Color>> colors;
    };

    std::vector<Bone> bones;
    std::vector<Animation> animations;

    // The animation named `name`, or nullptr.
    const Animation* FindAnimation(const std::string& name) const;
    // The index of the bone named `name`; throws std::invalid_argument when there is none.
    int BoneIndex(const std::string& name) const;
};

}  // namespace ui
