#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <vector>

#include "components/LoopType.h"
#include "components/TweenStyle.h"
#include "components/TweenType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

class SceneObject;
class Transform;
class MaterialColour;
namespace ui {
class Image;
class Text;
}  // namespace ui

// Moves one property of the object it sits on from a start value to an end value on the
// wall clock (milliseconds), so an animation keeps its real length at any frame rate and
// time spent suspended counts. There is no central list: each tween updates itself, and
// an object normally carries at most one live tween per TweenType.
class Tween : public Component {
public:
    // Objects handed back unchanged to the finish callback; empty when there are none.
    using Bundle = std::vector<std::any>;
    // Called at the end of every pass with the tweened object and the bundle.
    using OnTweenFinished =
        std::function<void(SceneObject& tweenedObject, const Bundle& bundleObjects)>;

    // --- entry points: each takes the scene object of its target and returns the tween ---

    // Moves x, y or z of the position (the local one with transformLocal).
    static Tween* PositionX(Transform& transform, TweenStyle tweenStyle, float fromValue,
                            float toValue, float duration, bool transformLocal,
                            LoopType loopType = LoopType::None);
    static Tween* PositionY(Transform& transform, TweenStyle tweenStyle, float fromValue,
                            float toValue, float duration, bool transformLocal,
                            LoopType loopType = LoopType::None);
    static Tween* PositionZ(Transform& transform, TweenStyle tweenStyle, float fromValue,
                            float toValue, float duration, bool transformLocal,
                            LoopType loopType = LoopType::None);
    // Moves x, y or z of the local scale.
    static Tween* ScaleX(Transform& transform, TweenStyle tweenStyle, float fromValue,
                         float toValue, float duration, LoopType loopType = LoopType::None);
    static Tween* ScaleY(Transform& transform, TweenStyle tweenStyle, float fromValue,
                         float toValue, float duration, LoopType loopType = LoopType::None);
    static Tween* ScaleZ(Transform& transform, TweenStyle tweenStyle, float fromValue,
                         float toValue, float duration, LoopType loopType = LoopType::None);
    // Turns the object by `angle` degrees about a fixed world point.
    static Tween* RotateAround(Transform& transform, TweenStyle tweenStyle, Vector3 point,
                               Vector3 axis, float angle, float duration,
                               LoopType loopType = LoopType::None);
    // Turns the object by `angle` degrees about `point`'s world position, read every frame.
    static Tween* RotateAround(Transform& transform, TweenStyle tweenStyle, Transform& point,
                               Vector3 axis, float angle, float duration,
                               LoopType loopType = LoopType::None);
    // Fades the colour of an image, a text label or a world object's material.
    static Tween* Colour(ui::Image& image, TweenStyle tweenStyle, Color fromValue, Color toValue,
                         float duration, LoopType loopType = LoopType::None);
    static Tween* Colour(ui::Text& text, TweenStyle tweenStyle, Color fromValue, Color toValue,
                         float duration, LoopType loopType = LoopType::None);
    static Tween* Colour(MaterialColour& renderer, TweenStyle tweenStyle, Color fromValue,
                         Color toValue, float duration, LoopType loopType = LoopType::None);

    // --- creation and lookup ---

    // The first Tween of `obj` (in attach order) of that type, unless it is being removed;
    // nullptr for a null object.
    static Tween* GetTween(const SceneObject* obj, TweenType tweenType);
    // Reuses GetTween's tween or attaches a new one, and sets its values. A reused tween
    // keeps its clock, callback, bundle and rect flag.
    static Tween* CreateTween(SceneObject& obj, TweenType tweenType, TweenStyle tweenStyle,
                              float fromValue, float toValue, float duration, bool transformLocal,
                              LoopType loopType);
    static Tween* CreateRotationTween(SceneObject& obj, TweenType tweenType, TweenStyle tweenStyle,
                                      Vector3 point, Vector3 axis, float angle, float duration,
                                      LoopType loopType);
    static Tween* CreateRotationTween(SceneObject& obj, TweenType tweenType, TweenStyle tweenStyle,
                                      Transform& point, Vector3 axis, float angle, float duration,
                                      LoopType loopType);
    static Tween* CreateColourTween(SceneObject& obj, TweenType tweenType, TweenStyle tweenStyle,
                                    Color fromValue, Color toValue, float duration,
                                    LoopType loopType);
    // Removes the live tween of that type, if any, leaving the object where it is.
    static void RemoveTween(const SceneObject* obj, TweenType tweenType);

    // --- operations on a tween ---

    // Replaces the finish callback and its bundle.
    void SetFinishCallback(OnTweenFinished callback, Bundle bundle = {});
    // Not-local x/y position tweens write the anchored position; throws
    // std::invalid_argument when turned on for an object without a RectTransform.
    void SetUseRectTransform(bool useRect);
    // Moves the centre of this Rotation tween over time; on any other tween it warns and
    // returns nullptr.
    Tween* TweenRotationPoint(TweenStyle style, Vector3 from, Vector3 to, float time,
                              LoopType loop = LoopType::None);
    // Removes this tween at the end of the frame; it is never reused from now on.
    void DestroyTween();

    Vector3 Point() const { return point; }

    // The eased progress of the current pass (not clamped).
    float GetLerpT() const;

    TweenType tweenType = TweenType::PositionX;
    TweenStyle tweenStyle = TweenStyle::Linear;
    float duration = 0;
    double startTime = 0;
    double endTime = 0;
    LoopType loopType = LoopType::None;
    bool useRectTransform = false;
    OnTweenFinished finishCallback;
    bool isDestroyed = false;
    Bundle bundleObjects;
    float fromValue = 0;
    float toValue = 0;
    bool useLocal = false;
    Vector3 point{};
    Ref<Transform> pointT;
    Vector3 axis = Vector3::Forward();
    float angleSoFar = 0;
    Vector3 fromPoint{};
    Vector3 toPoint{};
    Color fromColour{};
    Color toColour{};

protected:
    void Start() override { SetTimes(); }
    void Update() override;

private:
    static Tween& TakeOrAttach(SceneObject& obj, TweenType tweenType);
    double Now() const;
    void SetTimes();
    // The eased progress clamped to [0, 1].
    float Progress() const;
    // Writes the value at progress `t` of the pass (0 the start, 1 the end); false when a
    // RotationPoint tween found no Rotation tween and removed itself.
    bool WriteAt(float t);
    // WriteAt the end or the start of the pass.
    bool SetToValue();
    bool Reset();
    void Reverse();
    void UpdatePosition(float v);
    void UpdateScale(float v);
    // Turns the object to `angle` degrees of the pass.
    void UpdateRotation(float angle);
    // False when there is no live Rotation tween to move; this tween is then removed.
    bool UpdateRotationPoint(Vector3 c);
    void UpdateColour(Color c);
    // Turns the object about the rotation's centre.
    void Rotate(float degrees);

    // Counts SetFinishCallback calls, so that a callback cleared from inside the callback
    // stays cleared.
    std::uint64_t callbackSets_ = 0;
};
