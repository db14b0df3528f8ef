#pragma once

#include <array>
#include <cstdint>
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

    // A bone's picture is rasterized at its setup-pose size and stretched for its pose,
    // unless the animation makes it more than this much larger (then at the largest size
    // the animation gives it).
    static constexpr float MaxRasterStretch = 1.25f;

    void SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
        SetDrawn(data_, std::move(data));
    }
    const SkeletonData* skeletonData() const { return data_.get(); }

    // Starts `animationName` on `trackIndex` from its beginning. Only track 0 exists: other
    // tracks throw std::out_of_range; an unknown name throws std::invalid_argument.
    const TrackEntry& SetAnimation(int trackIndex, const std::string& animationName, bool loop);
    // What track 0 plays; empty name when nothing.
    const TrackEntry& current() const { return entry_; }

    // Adds a listener of completed animations.
    void AddCompleteListener(CompleteListener listener);

    // Seconds a looping animation holds still between two turns (0, the default: none). A
    // figure that pauses between its moves still looks alive, and its still frames cost no
    // drawing.
    void SetLoopRest(float seconds) { loopRest_ = seconds > 0 ? seconds : 0; }
    // True while a looping animation rests between turns.
    bool resting() const { return resting_ > 0; }
    // Poses a second that a looping animation shows (0, the default: a new pose every
    // frame). Slow idle moves look the same in fewer, discrete poses, and every frame that
    // repeats the pose before costs no drawing.
    void SetLoopPoseRate(float posesPerSecond) {
        SetDrawn(loopPoseRate_, posesPerSecond > 0 ? posesPerSecond : 0.0f);
    }

    // Advances the animation by `seconds` (Update does it with the frame time).
    void Step(float seconds);

    void Draw(DrawContext& ctx) override;

protected:
    void Update() override;

private:
    struct Affine;
    void Advance(float seconds);
    // The time of the animation the pose drawn now shows.
    float PoseTime() const;
    // The bones' world maps, setup-pose scales and colours at `time` of `anim` (none: the
    // setup pose), the skeleton's origin at `origin`.
    void Evaluate(const SkeletonData::Animation* anim, float time, Vector2 origin,
                  std::vector<Affine>& world, std::vector<Vector2>& restScale,
                  std::vector<Color>& colors) const;
    // The largest scale of each bone over the whole of `anim`, worked out once per animation.
    const std::vector<Vector2>& LargestScales(const SkeletonData::Animation* anim);

    std::shared_ptr<const SkeletonData> data_;
    TrackEntry entry_;
    bool playing_ = false;
    float loopRest_ = 0;
    float loopPoseRate_ = 0;
    // Seconds left of the rest under way.
    float resting_ = 0;
    std::vector<CompleteListener> listeners_;
    // The quads of the last pose drawn and what they were worked out from: a pose that
    // has not changed (a rest, a repeated discrete pose) is drawn again without the bones'
    // sums and picture lookups.
    struct Quad {
        std::shared_ptr<const render::Bitmap> bitmap;
        std::array<Vector3, 4> corners;
        Color color;
    };
    struct Pose {
        std::uint64_t layoutVersion = 0;
        const SkeletonData* data = nullptr;
        const SkeletonData::Animation* animation = nullptr;
        float time = -1;
        Color base;
        std::vector<Quad> quads;
    };
    Pose pose_;
    // The pose last told to the engine as drawn: a new one is a change to the frame.
    std::string notedAnimation_;
    float notedTime_ = -1;
    struct Largest {
        const SkeletonData* data = nullptr;
        const SkeletonData::Animation* animation = nullptr;
        std::vector<Vector2> scales;
    };
    Largest largest_;
};

}  // namespace ui
