/*
 * Animates one property of an object over time, as a component on that object. The static entry
 * points take or attach the tween of the wanted type and fill in its fields. Each frame Update
 * turns the clock into a progress value, WriteAt interpolates and hands the result to the writer
 * for the type, and at the end of a pass the loop type decides between removal, restart and
 * reversal before the finish callback runs. A RotationPoint tween draws nothing itself: it moves
 * the centre used by the Rotation tween on the same object.
 */
#include "components/Tween.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "components/MaterialColour.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/system/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

float Clamp01(float t) {
    // NaN cannot arise (see GetLerpT), so this is a plain clamp.
    return std::clamp(t, 0.0f, 1.0f);
}

// The value at `t` of a pass from `from` to `to`; the ends themselves at 0 and 1, so that a
// pass starts and ends exactly where it was told to.
float Lerp(float from, float to, float t) {
    // The ends are returned as given because from + (to - from) * 1 can miss `to` by a rounding
    // error.
    if (t <= 0) {
        return from;
    }
    return t >= 1 ? to : from + (to - from) * t;
}

Vector3 Lerp(Vector3 from, Vector3 to, float t) {
    return {Lerp(from.x, to.x, t), Lerp(from.y, to.y, t), Lerp(from.z, to.z, t)};
}

Color Lerp(Color from, Color to, float t) {
    return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t),
            Lerp(from.a, to.a, t)};
}

bool IsPosition(TweenType t) {
    return t == TweenType::PositionX || t == TweenType::PositionY || t == TweenType::PositionZ;
}

bool IsScale(TweenType t) {
    return t == TweenType::ScaleX || t == TweenType::ScaleY || t == TweenType::ScaleZ;
}

bool IsColour(TweenType t) {
    return t == TweenType::ColourImage || t == TweenType::ColourText ||
           t == TweenType::ColourMaterial;
}

}  // namespace

// --- entry points ---

Tween* Tween::PositionX(Transform& transform, TweenStyle tweenStyle, float fromValue, float toValue,
                        float duration, bool transformLocal, LoopType loopType) {
    return CreateTween(transform.gameObject(), TweenType::PositionX, tweenStyle, fromValue, toValue,
                       duration, transformLocal, loopType);
}

Tween* Tween::PositionY(Transform& transform, TweenStyle tweenStyle, float fromValue, float toValue,
                        float duration, bool transformLocal, LoopType loopType) {
    return CreateTween(transform.gameObject(), TweenType::PositionY, tweenStyle, fromValue, toValue,
                       duration, transformLocal, loopType);
}

Tween* Tween::PositionZ(Transform& transform, TweenStyle tweenStyle, float fromValue, float toValue,
                        float duration, bool transformLocal, LoopType loopType) {
    return CreateTween(transform.gameObject(), TweenType::PositionZ, tweenStyle, fromValue, toValue,
                       duration, transformLocal, loopType);
}

Tween* Tween::ScaleX(Transform& transform, TweenStyle tweenStyle, float fromValue, float toValue,
                     float duration, LoopType loopType) {
    // The `true` fills transformLocal, which has no bearing here: UpdateScale writes the local
    // scale in any case.
    return CreateTween(transform.gameObject(), TweenType::ScaleX, tweenStyle, fromValue, toValue,
                       duration, true, loopType);
}

Tween* Tween::ScaleY(Transform& transform, TweenStyle tweenStyle, float fromValue, float toValue,
                     float duration, LoopType loopType) {
    return CreateTween(transform.gameObject(), TweenType::ScaleY, tweenStyle, fromValue, toValue,
                       duration, true, loopType);
}

Tween* Tween::ScaleZ(Transform& transform, TweenStyle tweenStyle, float fromValue, float toValue,
                     float duration, LoopType loopType) {
    return CreateTween(transform.gameObject(), TweenType::ScaleZ, tweenStyle, fromValue, toValue,
                       duration, true, loopType);
}

Tween* Tween::RotateAround(Transform& transform, TweenStyle tweenStyle, Vector3 point, Vector3 axis,
                           float angle, float duration, LoopType loopType) {
    return CreateRotationTween(transform.gameObject(), TweenType::Rotation, tweenStyle, point, axis,
                               angle, duration, loopType);
}

Tween* Tween::RotateAround(Transform& transform, TweenStyle tweenStyle, Transform& point,
                           Vector3 axis, float angle, float duration, LoopType loopType) {
    // Passing a Transform picks the overload that follows it, so the centre moves with `point`;
    // the Vector3 form above keeps a fixed centre.
    return CreateRotationTween(transform.gameObject(), TweenType::Rotation, tweenStyle, point, axis,
                               angle, duration, loopType);
}

Tween* Tween::Colour(ui::Image& image, TweenStyle tweenStyle, Color fromValue, Color toValue,
                     float duration, LoopType loopType) {
    // Only the widget's object is handed on; UpdateColour finds the widget again by type at each
    // write.
    return CreateColourTween(image.gameObject(), TweenType::ColourImage, tweenStyle, fromValue,
                             toValue, duration, loopType);
}

Tween* Tween::Colour(ui::Text& text, TweenStyle tweenStyle, Color fromValue, Color toValue,
                     float duration, LoopType loopType) {
    return CreateColourTween(text.gameObject(), TweenType::ColourText, tweenStyle, fromValue,
                             toValue, duration, loopType);
}

Tween* Tween::Colour(MaterialColour& renderer, TweenStyle tweenStyle, Color fromValue,
                     Color toValue, float duration, LoopType loopType) {
    return CreateColourTween(renderer.gameObject(), TweenType::ColourMaterial, tweenStyle,
                             fromValue, toValue, duration, loopType);
}

// --- creation and lookup ---

Tween* Tween::GetTween(const SceneObject* obj, TweenType tweenType) {
    if (obj == nullptr) {
        return nullptr;
    }
    // Walks the components directly: GetComponents would build a vector, and a RotationPoint
    // tween looks its Rotation tween up every frame.
    for (const auto& c : obj->components()) {
        auto* tween = c->As<Tween>();
        if (tween != nullptr && tween->tweenType == tweenType) {
            // A tween marked destroyed counts as none, so TakeOrAttach adds a new one instead of
            // refilling one that is on its way out.
            return tween->isDestroyed ? nullptr : tween;
        }
    }
    return nullptr;
}

// A repeated request for a type refills the live tween, so two do not write the same property
// against each other, while PositionX and PositionY can run side by side. The caller must set
// tweenType on the result, since a newly attached tween does not have it yet and GetTween searches
// by it.
Tween& Tween::TakeOrAttach(SceneObject& obj, TweenType tweenType) {
    if (Tween* existing = GetTween(&obj, tweenType)) {
        return *existing;
    }
    return obj.AddComponent<Tween>();
}

Tween* Tween::CreateTween(SceneObject& obj, TweenType tweenType, TweenStyle tweenStyle,
                          float fromValue, float toValue, float duration, bool transformLocal,
                          LoopType loopType) {
    // On a reused tween, the finish callback and the useRectTransform choice survive, as neither
    // is written here.
    Tween& tween = TakeOrAttach(obj, tweenType);
    tween.tweenType = tweenType;
    tween.tweenStyle = tweenStyle;
    tween.fromValue = fromValue;
    tween.toValue = toValue;
    tween.duration = duration;
    tween.useLocal = transformLocal;
    tween.loopType = loopType;
    return &tween;
}

Tween* Tween::CreateRotationTween(SceneObject& obj, TweenType tweenType, TweenStyle tweenStyle,
                                  Vector3 point, Vector3 axis, float angle, float duration,
                                  LoopType loopType) {
    Tween& tween = TakeOrAttach(obj, tweenType);
    tween.point = point;
    // A reused tween may still follow a transform, and Rotate would prefer that to the fixed point
    // just set.
    tween.pointT = nullptr;
    // Angles count from the object's orientation at this moment, so the turn runs from 0 to
    // `angle` on top of whatever rotation it already has.
    tween.angleSoFar = 0;
    tween.tweenType = tweenType;
    tween.tweenStyle = tweenStyle;
    tween.axis = axis;
    tween.fromValue = 0;
    tween.toValue = angle;
    tween.duration = duration;
    tween.loopType = loopType;
    return &tween;
}

Tween* Tween::CreateRotationTween(SceneObject& obj, TweenType tweenType, TweenStyle tweenStyle,
                                  Transform& point, Vector3 axis, float angle, float duration,
                                  LoopType loopType) {
    // The centre follows `point`; the fixed one is not read while there is one to follow.
    Tween* tween = CreateRotationTween(obj, tweenType, tweenStyle, point.position(), axis, angle,
                                       duration, loopType);
    // Must come after the call above, which clears pointT.
    tween->pointT = &point;
    return tween;
}

Tween* Tween::CreateColourTween(SceneObject& obj, TweenType tweenType, TweenStyle tweenStyle,
                                Color fromValue, Color toValue, float duration, LoopType loopType) {
    Tween& tween = TakeOrAttach(obj, tweenType);
    tween.tweenType = tweenType;
    tween.tweenStyle = tweenStyle;
    tween.fromColour = fromValue;
    tween.toColour = toValue;
    tween.duration = duration;
    tween.loopType = loopType;
    return &tween;
}

void Tween::RemoveTween(const SceneObject* obj, TweenType tweenType) {
    if (Tween* tween = GetTween(obj, tweenType)) {
        tween->DestroyTween();
    }
}

// --- operations ---

void Tween::SetFinishCallback(OnTweenFinished callback, Bundle bundle) {
    // Counts calls, so that Update can tell a callback that cleared itself from one that changed
    // nothing; the field is empty in both cases while the callback runs.
    ++callbackSets_;
    finishCallback = std::move(callback);
    bundleObjects = std::move(bundle);
}

void Tween::SetUseRectTransform(bool useRect) {
    // The rect is checked here, when the choice is made. The choice matters only to PositionX and
    // PositionY tweens that are not local; see UpdatePosition.
    if (useRect && gameObject().rectTransform() == nullptr) {
        throw std::invalid_argument("Tween.SetUseRectTransform: '" + gameObject().name() +
                                    "' has no RectTransform");
    }
    useRectTransform = useRect;
}

Tween* Tween::TweenRotationPoint(TweenStyle style, Vector3 from, Vector3 to, float time,
                                 LoopType loop) {
    // Only a Rotation tween has a centre to move. The returned tween is the second one, with its
    // own duration, style and loop type, not the tween this was called on.
    if (tweenType != TweenType::Rotation) {
        Log::Warning(
            "Cannot set a TweenType.RotationPoint on a Tween that is not a TweenType.Rotation.");
        return nullptr;
    }
    Tween& tween = TakeOrAttach(gameObject(), TweenType::RotationPoint);
    tween.fromPoint = from;
    tween.toPoint = to;
    tween.duration = time;
    tween.tweenType = TweenType::RotationPoint;
    tween.tweenStyle = style;
    tween.loopType = loop;
    return &tween;
}

void Tween::DestroyTween() {
    Object::Destroy(this);
    // The flag works at once: from here GetTween reports no tween and Update does nothing, even if
    // the component is still listed on the object.
    isDestroyed = true;
}

// --- the per-frame step ---

double Tween::Now() const {
    return engine().clock().NowMs();
}

void Tween::SetTimes() {
    startTime = Now();
    // The clock counts milliseconds, so `duration` does too: a pass of 500 started at 10000 ends
    // at 10500.
    endTime = startTime + duration;
}

float Tween::GetLerpT() const {
    // A pass of no length is complete at once; dividing by it would give inf or NaN.
    if (!(duration > 0)) {
        return 1.0f;
    }
    // The subtraction is done in double and only the small difference is narrowed. Milliseconds
    // since 1970 are above 10^12, where neighbouring floats lie more than a minute apart.
    const float p = static_cast<float>(Now() - startTime) / duration;
    switch (tweenStyle) {
        case TweenStyle::Linear:
            return p;
        case TweenStyle::EaseIn:
            return p * (p * p);
        // The mirror image of EaseIn: halfway through the time, EaseIn has covered 0.125 of the
        // way and EaseOut 0.875.
        case TweenStyle::EaseOut: {
            const float q = 1.0f - p;
            return 1.0f - q * (q * q);
        }
    }
    return p;
}

float Tween::Progress() const {
    return Clamp01(GetLerpT());
}

void Tween::Update() {
    // A tween removed earlier in this frame is gone as far as the game is concerned.
    if (isDestroyed) {
        return;
    }
    const double now = Now();
    if (now < endTime) {
        // The result can be ignored: if it is false, the tween has already marked itself destroyed
        // and the next Update returns at the top.
        WriteAt(Progress());
        return;
    }
    bool alive = true;
    switch (loopType) {
        case LoopType::None:
            // Frames rarely land on endTime, so the exact end value is written before the tween
            // goes. Removal precedes the callback, so a callback that starts another tween of this
            // type gets a new one.
            alive = SetToValue();
            if (alive) {
                DestroyTween();
            }
            break;
        case LoopType::Reset:
            // The new pass counts from this frame, not from the old end. If a pass of 500 was due
            // at 10500 and is seen at 10512, the next runs from 10512 to 11012.
            startTime = now;
            endTime = now + duration;
            // Goes straight to the start value; the end value is not written in this frame. A
            // Rotation tween turns back by the whole angle applied so far.
            alive = Reset();
            break;
        case LoopType::Reverse:
            startTime = now;
            endTime = now + duration;
            alive = SetToValue();
            if (alive) {
                // The swap must follow the write of the end value; done earlier, SetToValue would
                // jump to the start of the pass just finished.
                Reverse();
            }
            break;
    }
    // A RotationPoint tween without its Rotation tween has removed itself, silently.
    if (!alive) {
        return;
    }
    // Reached at the end of every completed pass, so a looping tween calls back once per pass
    // rather than once in all.
    if (finishCallback) {
        // The callback may set or clear itself or its bundle while it runs; it runs from a
        // local (moved, not copied: no allocation) and is put back unless SetFinishCallback
        // was called meanwhile (also with none), also when it throws.
        struct Restore {
            Tween& tween;
            OnTweenFinished callback;
            Bundle bundle;
            std::uint64_t setsBefore;
            // Runs on normal return and on a throw alike. An equal count means SetFinishCallback
            // was not called, so the old callback and bundle go back. It reads and writes the
            // tween after the callback, so the tween's memory must outlast the call.
            ~Restore() {
                if (tween.callbackSets_ == setsBefore && !tween.finishCallback) {
                    tween.finishCallback = std::move(callback);
                    tween.bundleObjects = std::move(bundle);
                }
            }
        } running{*this, std::move(finishCallback), std::move(bundleObjects), callbackSets_};
        // A moved-from std::function is valid but not certain to be empty, and the test in
        // ~Restore relies on it being empty.
        finishCallback = nullptr;
        running.callback(gameObject(), running.bundle);
    }
}

// Gives false only for a RotationPoint tween that found no Rotation tween and removed itself;
// Update then skips both its own removal and the callback.
bool Tween::WriteAt(float t) {
    if (IsPosition(tweenType)) {
        UpdatePosition(Lerp(fromValue, toValue, t));
    } else if (IsScale(tweenType)) {
        UpdateScale(Lerp(fromValue, toValue, t));
    } else if (tweenType == TweenType::Rotation) {
        UpdateRotation(Lerp(fromValue, toValue, t));
    } else if (tweenType == TweenType::RotationPoint) {
        return UpdateRotationPoint(Lerp(fromPoint, toPoint, t));
    } else if (IsColour(tweenType)) {
        UpdateColour(Lerp(fromColour, toColour, t));
    }
    return true;
}

bool Tween::SetToValue() {
    return WriteAt(1);
}

bool Tween::Reset() {
    return WriteAt(0);
}

void Tween::Reverse() {
    if (tweenType == TweenType::RotationPoint) {
        std::swap(fromPoint, toPoint);
    } else if (IsColour(tweenType)) {
        std::swap(fromColour, toColour);
    } else {
        // For a Rotation tween, 0 to 90 becomes 90 to 0. As angleSoFar stands at 90 by then, the
        // next pass turns the object back smoothly.
        std::swap(fromValue, toValue);
    }
}

void Tween::UpdatePosition(float v) {
    Transform& t = transform();
    // Z is handled apart because an anchored position has only x and y; useRectTransform therefore
    // has no effect on it.
    if (tweenType == TweenType::PositionZ) {
        if (useLocal) {
            const Vector3 p = t.localPosition();
            t.SetLocalPosition({p.x, p.y, v});
        } else {
            const Vector3 p = t.position();
            t.SetPosition({p.x, p.y, v});
        }
        return;
    }
    const bool isX = tweenType == TweenType::PositionX;
    // Local wins over useRectTransform when both are set. In each branch the other axes are read
    // afresh and written back unchanged, so tweens on different axes do not undo each other.
    if (useLocal) {
        const Vector3 p = t.localPosition();
        t.SetLocalPosition(isX ? Vector3{v, p.y, p.z} : Vector3{p.x, v, p.z});
    } else if (RectTransform* rect = useRectTransform ? gameObject().rectTransform() : nullptr) {
        const Vector2 p = rect->anchoredPosition();
        rect->SetAnchoredPosition(isX ? Vector2{v, p.y} : Vector2{p.x, v});
    } else {
        const Vector3 p = t.position();
        t.SetPosition(isX ? Vector3{v, p.y, p.z} : Vector3{p.x, v, p.z});
    }
}

void Tween::UpdateScale(float v) {
    Transform& t = transform();
    // Starts from the current scale so that the two axes this tween does not own keep their
    // values.
    Vector3 s = t.localScale();
    if (tweenType == TweenType::ScaleX) {
        s.x = v;
    } else if (tweenType == TweenType::ScaleY) {
        s.y = v;
    } else {
        s.z = v;
    }
    t.SetLocalScale(s);
}

void Tween::Rotate(float degrees) {
    const Transform* centre = pointT.get();
    // If the followed transform is gone, the turn goes on about `point`, which CreateRotationTween
    // filled with that transform's position at creation.
    transform().RotateAround(centre != nullptr ? centre->position() : point, axis, degrees);
}

void Tween::UpdateRotation(float angle) {
    // Turns by what is left from the angle applied so far, which is not the pass's last
    // angle when the pass ended between two frames; what is applied now is where a reversed
    // or reset pass turns back from.
    Rotate(angle - angleSoFar);
    // Writes of 30, 80 and 90 degrees turn the object by 30, 50 and 10, which add up to the full
    // angle.
    angleSoFar = angle;
}

bool Tween::UpdateRotationPoint(Vector3 c) {
    Tween* rotation = GetTween(&gameObject(), TweenType::Rotation);
    // Also the case when the Rotation tween was destroyed earlier in this frame, since GetTween no
    // longer reports it.
    if (rotation == nullptr) {
        DestroyTween();
        return false;
    }
    // Takes effect when the Rotation tween next turns the object, and only if it has no live
    // transform to follow, as Rotate reads that first.
    rotation->point = c;
    return true;
}

void Tween::UpdateColour(Color c) {
    // Looked up at every write: the widget may come and go with the object's set-up.
    SceneObject& obj = gameObject();
    if (tweenType == TweenType::ColourImage) {
        // Without the widget nothing is written, but the tween keeps its timing and still finishes
        // or loops.
        if (auto* image = obj.GetComponent<ui::Image>()) {
            image->SetColor(c);
        }
    } else if (tweenType == TweenType::ColourText) {
        if (auto* text = obj.GetComponent<ui::Text>()) {
            text->SetColor(c);
        }
    } else if (auto* material = obj.GetComponent<MaterialColour>()) {
        material->color = c;
    }
}
