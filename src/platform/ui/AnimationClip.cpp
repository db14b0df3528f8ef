/*
 * Turns a curve's keys into a value at a given time by blending the two keys around it; the search
 * relies on the keys being sorted by time.
 */
#include "platform/ui/AnimationClip.h"

namespace ui {

float AnimationClip::Sample(const Curve& curve, float time) {
    const auto& k = curve.keys;
    if (k.empty()) {
        return 0;
    }
    if (time <= k.front().time) {
        return k.front().value;
    }
    for (std::size_t i = 1; i < k.size(); ++i) {
        if (time <= k[i].time) {
            const float span = k[i].time - k[i - 1].time;
            float t = span > 0 ? (time - k[i - 1].time) / span : 1.0f;
            if (curve.smooth) {
                // Smoothstep: 0.25 becomes 0.15625, 0.5 stays 0.5, and the ends stay at 0 and 1.
                t = t * t * (3 - 2 * t);
            }
            return k[i - 1].value + (k[i].value - k[i - 1].value) * t;
        }
    }
    return k.back().value;
}

}  // namespace ui
