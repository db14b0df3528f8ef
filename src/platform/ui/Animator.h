#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/AnimationClip.h"

namespace ui {

// Plays clips by state. The first state added is the default one, entered whenever the
// animator is enabled. Transitions lead from a state (or from any state) to another when a
// named trigger was set, when a named bool has a given value, or when the state's clip has
// played to its end. A trigger stays set until a transition uses it. Clip events run when
// the play time passes them, an event at the clip's length when it ends. The play time is
// game time.
class Animator : public Component {
public:
    struct Transition {
        // The state it leaves; "" for any state but the target itself.
        std::string from;
        std::string to;
        // At most one condition: a trigger, a bool, or (neither) the end of `from`'s clip.
        std::string trigger;
        std::string boolName;
        bool boolValue = true;
    };

    // Adds a state playing `clip`; its name is the clip's name.
    void AddState(AnimationClip clip);
    void AddTransition(Transition t);

    void SetTrigger(const std::string& name) { triggers_[name] = true; }
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;

    // Enters a state now; throws std::invalid_argument for an unknown state.
    void Play(const std::string& state);
    const std::string& currentState() const { return current_; }

    // Advances by `seconds` (Update does it with the frame time).
    void Step(float seconds);

protected:
    void OnEnable() override;
    void Update() override;

private:
    const AnimationClip* Clip(const std::string& state) const;
    void Enter(const std::string& state);
    // Takes the first transition whose condition holds; true when one was taken.
    bool TryTransition(bool clipEnded);
    void Apply(const AnimationClip& clip, float time);

    std::vector<AnimationClip> states_;
    std::vector<Transition> transitions_;
    std::map<std::string, bool> triggers_;
    std::map<std::string, bool> bools_;
    std::string current_;
    float time_ = 0;
    bool ended_ = false;
    // Counts state changes, so that an event that changes the state stops the old clip.
    unsigned entries_ = 0;
};

}  // namespace ui
