/*
 * Drives one clip at a time and switches between clips by conditions. Each frame Update passes the
 * frame time to Step, which first tries a transition, then advances the play time, runs the events
 * passed, writes the curve values to their targets and, at the end of a clip that does not loop,
 * tries the transitions again. Changes of state go through Enter, which restarts the time and
 * raises entries_. Event callbacks may change the state or destroy the animator, so the loops that
 * call them check for both after each call.
 */
#include "platform/ui/Animator.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace ui {

// Only the first state starts by itself, and only on a running animator; one filled while disabled
// starts in OnEnable instead.
void Animator::AddState(AnimationClip clip) {
    states_.push_back(std::move(clip));
    if (states_.size() == 1 && isActiveAndEnabled()) {
        Enter(states_.front().name);
    }
}

void Animator::AddTransition(Transition t) {
    transitions_.push_back(std::move(t));
}

// A bool that was never set reads as false, and the lookup adds no entry.
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

// The search runs in the order of adding, so of two clips with the same name only the first is
// ever found.
const AnimationClip* Animator::Clip(const std::string& state) const {
    for (const AnimationClip& c : states_) {
        if (c.name == state) {
            return &c;
        }
    }
    return nullptr;
}

// The name is checked before anything changes, so a throw leaves the running state as it was.
// Playing the current state restarts it.
void Animator::Play(const std::string& state) {
    if (Clip(state) == nullptr) {
        throw std::invalid_argument("animator on '" + gameObject().name() + "' has no state '" +
                                    state + "'");
    }
    Enter(state);
}

// A name without a clip, possible through a transition's target, still becomes the current state;
// Step then plays nothing until another transition leads out of it.
void Animator::Enter(const std::string& state) {
    current_ = state;
    time_ = 0;
    ended_ = false;
    ++entries_;
    if (const AnimationClip* clip = Clip(state)) {
        // The first pose is set before the events run, so a callback finds the targets already at
        // time 0.
        Apply(*clip, 0);
        // Events at the very start run on entry.
        const unsigned entry = entries_;
        const Ref<Component> self(this);
        // A copy, because a callback may destroy the animator or add states, and either could take
        // the clip's own list away during the loop.
        const auto events = clip->events;
        for (const auto& e : events) {
            if (e.time <= 0 && e.call) {
                e.call();
                // The reference is tested first: entries_ can only be read while the animator
                // still exists. A changed count means the callback entered a state, so the rest of
                // these events are dropped.
                if (!self || entries_ != entry) {
                    return;
                }
            }
        }
    }
}

// Triggers left from before are dropped, while bools keep their values and can lead out of the
// first state at the next step.
void Animator::OnEnable() {
    triggers_.clear();
    if (!states_.empty()) {
        Enter(states_.front().name);
    }
}

void Animator::Update() {
    Step(engine().time().deltaTime);
}

// Transitions are tried in the order they were added, so an earlier one wins when several hold. A
// trigger name takes precedence over a bool name.
bool Animator::TryTransition(bool clipEnded) {
    for (const Transition& t : transitions_) {
        if (!t.from.empty() && t.from != current_) {
            continue;
        }
        // Without this, an any-state transition on a bool would re-enter its own target at every
        // step and hold the clip at its start.
        if (t.from.empty() && t.to == current_) {
            continue;
        }
        bool holds = false;
        if (!t.trigger.empty()) {
            auto it = triggers_.find(t.trigger);
            holds = it != triggers_.end() && it->second;
            if (holds) {
                // Used up before Enter runs, so a start event that sets the same trigger again
                // keeps it for a later transition.
                triggers_.erase(it);
            }
        } else if (!t.boolName.empty()) {
            holds = GetBool(t.boolName) == t.boolValue;
        } else {
            // Ending a clip counts only for a transition that names its source state; one with
            // neither source nor condition never holds.
            holds = clipEnded && !t.from.empty();
        }
        if (holds) {
            Enter(t.to);
            return true;
        }
    }
    return false;
}

void Animator::Step(float seconds) {
    if (states_.empty()) {
        return;
    }
    if (current_.empty()) {
        Enter(states_.front().name);
    }
    const Ref<Component> self(this);
    // After a transition here the new clip advances by the full step at once. Passing false means
    // that end-of-clip transitions are not considered; they get their one try in the step that
    // reaches the end.
    if (TryTransition(false)) {
        if (!self) {
            return;
        }
    }
    const AnimationClip* clip = Clip(current_);
    if (clip == nullptr || ended_) {
        return;
    }
    const float before = time_;
    float after = before + seconds;
    // The length check keeps fmod from dividing by zero; a looping clip of length 0 neither wraps
    // nor ends.
    const bool wraps = clip->loop && clip->length > 0 && after >= clip->length;
    const bool ends = !clip->loop && after >= clip->length;
    if (ends) {
        after = clip->length;
    }
    // Events passed in (before, after], those at the length included.
    const unsigned entry = entries_;
    const auto events = clip->events;
    auto fire = [&](float from, float to) {
        for (const auto& e : events) {
            if (e.time > from && e.time <= to && e.call) {
                e.call();
                // Returning false makes Step stop at once, so the old clip's time is not written
                // over the state just entered.
                if (!self || entries_ != entry) {
                    return false;
                }
            }
        }
        return true;
    };
    if (wraps) {
        if (!fire(before, clip->length)) {
            return;
        }
        // With length 1, a step of 0.3 from 0.9 gives 1.2: events in (0.9, 1] run, the time
        // becomes 0.2, then events up to 0.2 run. The lower bound of -1 lets events at time 0 run
        // again on each wrap.
        after = std::fmod(after, clip->length);
        if (!fire(-1.0f, after)) {
            return;
        }
    } else if (!fire(before, after)) {
        return;
    }
    time_ = after;
    Apply(*clip, time_);
    if (ends) {
        // Set before the transition is tried, because Enter clears it for the next clip. If no
        // transition holds, the last pose stays.
        ended_ = true;
        TryTransition(true);
    }
}

// A curve whose path finds no object, or whose target lacks the needed component, is skipped
// without an error.
void Animator::Apply(const AnimationClip& clip, float time) {
    for (const AnimationClip::Curve& curve : clip.curves) {
        SceneObject* target = curve.path.empty() ? &gameObject() : gameObject().Find(curve.path);
        if (target == nullptr) {
            continue;
        }
        const float v = AnimationClip::Sample(curve, time);
        Transform& tr = target->transform();
        RectTransform* rt = target->rectTransform();
        switch (curve.property) {
            case AnimationClip::Property::AnchoredX:
                if (rt != nullptr) {
                    // The other coordinate is read back, so separate X and Y curves can move the
                    // same target.
                    rt->SetAnchoredPosition({v, rt->anchoredPosition().y});
                }
                break;
            case AnimationClip::Property::AnchoredY:
                if (rt != nullptr) {
                    rt->SetAnchoredPosition({rt->anchoredPosition().x, v});
                }
                break;
            case AnimationClip::Property::Scale:
                tr.SetLocalScale({v, v, tr.localScale().z});
                break;
            case AnimationClip::Property::ScaleX:
                tr.SetLocalScale({v, tr.localScale().y, tr.localScale().z});
                break;
            case AnimationClip::Property::ScaleY:
                tr.SetLocalScale({tr.localScale().x, v, tr.localScale().z});
                break;
            case AnimationClip::Property::RotationZ:
                tr.SetLocalEulerZ(v);
                break;
            case AnimationClip::Property::GroupAlpha:
                if (auto* g = target->GetComponent<CanvasGroup>()) {
                    g->SetAlpha(v);
                }
                break;
            case AnimationClip::Property::ColorAlpha:
                if (auto* g = target->GetComponent<Graphic>()) {
                    Color c = g->color();
                    c.a = v;
                    g->SetColor(c);
                }
                break;
            case AnimationClip::Property::Active:
                // A curve on the animator's own object is ignored; only descendants are switched,
                // and a value of exactly 0.5 switches them off.
                if (target != &gameObject()) {
                    target->SetActive(v > 0.5f);
                }
                break;
        }
    }
}

}  // namespace ui
