#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ui {

// A short animation made in code: curves that move properties of the animated object or
// of its descendants (found by a '/'-separated path of names; "" is the object itself)
// from key to key, and events called when the play time passes given moments.
struct AnimationClip {
    enum class Property {
        AnchoredX,
        AnchoredY,
        Scale,  // x and y together
        ScaleX,
        ScaleY,
        RotationZ,   // degrees
        GroupAlpha,  // the canvas group on the target
        ColorAlpha,  // the alpha of the target's first graphic
        Active       // > 0.5 active
    };
    struct Key {
        float time = 0;
        float value = 0;
    };
    struct Curve {
        std::string path;
        Property property = Property::Scale;
        std::vector<Key> keys;  // by time
        // Eases in and out between keys instead of moving at constant speed.
        bool smooth = true;
    };
    struct Event {
        float time = 0;
        std::function<void()> call;
    };

    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<Curve> curves;
    std::vector<Event> events;

    // The curve's value at `time` (held before the first and after the last key).
    static float Sample(const Curve& curve, float time);
};

}  // namespace ui
