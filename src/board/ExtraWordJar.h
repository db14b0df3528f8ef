#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

class Transform;
namespace ui {
class Text;
}  // namespace ui

// The small jar on the game screen that collects extra words: a found one flies from the
// letter board into it, the jar bounces and its count moves on towards the next reward
// ("3/10"); a word it holds already makes it shake instead.
class ExtraWordJar : public Component {
public:
    // --- set by the scene ---
    // The jar's picture, which bounces and shakes.
    Ref<Transform> jar;
    // "found/needed" towards the next reward.
    Ref<ui::Text> countText;
    // The flying copy of the word: the object that moves (hidden between flights) and its
    // label.
    Ref<Transform> flight;
    Ref<ui::Text> flyingWord;

    static constexpr float FlightSeconds = 0.55f;
    static constexpr float BounceSeconds = 0.3f;
    static constexpr float ShakeSeconds = 0.4f;

    // Flies `word` from a world position into the jar; the count follows when it lands.
    void Take(const std::string& word, Vector3 from);
    // The jar shakes: the word is in it already.
    void Shake();
    // Shows the count of the session's extra words.
    void Refresh();
    // The jar's world position, where the reward's coins start.
    Vector3 JarPosition() const;

    bool Flying() const { return flightLeft_ > 0; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Land();

    Vector3 from_{};
    float flightLeft_ = 0;
    float bounceLeft_ = 0;
    float shakeLeft_ = 0;
};
