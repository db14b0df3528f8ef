#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/SkeletonData.h"

namespace ui {

// The skeletal-animation graphic: draws a SkeletonData figure centred on its rectangle and
// plays one animation at a time on track 0. An animation played once holds its last pose;
// a looping one starts over, after holding its last pose for the loop rest, if any. Each
// time an animation reaches its end the completion listeners hear of it (a looping one at
// every turn, as the rest begins).
class Skeleton : public Graphic {
public:
    // What is playing on a track.
    struct TrackEntry {
        int trackIndex = 0;
        std::string animationName;
        bool loop = false;
        float trackTime = 0;
        float duration = 0;
    };
    using CompleteListener = std::function<void(const TrackEntry&)>;

    Skeleton() { SetRaycastTarget(false); }

    void SetSkeletonData(std::shared_ptr<const SkeletonData> data) { data_ = std::move(data); }
    const SkeletonData* skeletonData() const { return data_.get(); }

    // Starts `animationName` on `trackIndex` from its beginning. Only track 0 exists: other
    // tracks throw std::out_of_range; an unknown name throws std::invalid_argument.
    const TrackEntry& SetAnimation(int trackIndex, const std::string& animationName, bool loop);
    // What track 0 plays; empty name when nothing.
    const TrackEntry& current() const { return entry_; }

    // Adds a listener of completed animations; returns its id for removal.
    int AddCompleteListener(CompleteListener listener);
    void RemoveCompleteListener(int id);

    // Seconds a looping animation holds still between two turns (0, the default: none). A
    // figure that pauses between its moves still looks alive, and its still frames cost no
    // drawing.
    void SetLoopRest(float seconds) { loopRest_ = seconds > 0 ? seconds : 0; }
    float loopRest() const { return loopRest_; }
    // True while a looping animation rests between turns.
    bool resting() const { return resting_ > 0; }

    // Advances the animation by `seconds` (Update does it with the frame time).
    void Step(float seconds);

    void Draw(DrawContext& ctx) override;

protected:
    void Update() override;

private:
    std::shared_ptr<const SkeletonData> data_;
    TrackEntry entry_;
    bool playing_ = false;
    float loopRest_ = 0;
    // Seconds left of the rest under way.
    float resting_ = 0;
    std::vector<std::pair<int, CompleteListener>> listeners_;
    int nextListenerId_ = 1;
};

}  // namespace ui
