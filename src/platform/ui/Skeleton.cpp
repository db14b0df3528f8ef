/*
 * Plays one animation at a time on a figure of bones and draws each bone's picture as a quad. Step
 * moves the track time on through Advance, and PoseTime turns that into the time to show; a change
 * is noted when the time or the animation name differs from the last noted one. Draw takes the
 * same PoseTime, has Evaluate build the bones' maps from parent to child, and keeps the finished
 * quads in pose_ to replay while nothing they depend on has changed. The figure's data must be set
 * before SetAnimation, which looks the name up in it.
 */
#include "platform/ui/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/render/SvgCache.h"

namespace ui {

// A 2D affine map: p' = (a x + c y + tx, b x + d y + ty).
struct Skeleton::Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The result applies `local` first and this map after it. With a parent that doubles and
    // shifts x by 10, a child at x = 3 lands at 2 * 3 + 10 = 16.
    Affine Then(const Affine& local) const {
        return {a * local.a + c * local.b,        b * local.a + d * local.b,
                a * local.c + c * local.d,        b * local.c + d * local.d,
                a * local.tx + c * local.ty + tx, b * local.tx + d * local.ty + ty};
    }
    // Scales first, then turns, then moves: at 90 degrees with scale {2, 1}, the point (1, 0)
    // lands at pos + (0, 2).
    static Affine Of(Vector2 pos, float degrees, Vector2 scale) {
        const float r = degrees * std::numbers::pi_v<float> / 180.0f;
        const float cs = std::cos(r);
        const float sn = std::sin(r);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, pos.x, pos.y};
    }
};

const Skeleton::TrackEntry& Skeleton::SetAnimation(int trackIndex, const std::string& name,
                                                   bool loop) {
    if (trackIndex != 0) {
        throw std::out_of_range("the skeleton plays on track 0 only, not " +
                                std::to_string(trackIndex));
    }
    // With no data the lookup is skipped and ends in the same exception as an unknown name. Both
    // throws come before entry_ is touched, so what was playing goes on.
    const SkeletonData::Animation* anim = data_ ? data_->FindAnimation(name) : nullptr;
    if (anim == nullptr) {
        throw std::invalid_argument("Animation not found: " + name);
    }
    entry_ = {0, name, loop, 0, anim->duration};
    playing_ = true;
    // A rest left over from the previous animation would otherwise hold the new one back in
    // Advance.
    resting_ = 0;
    NoteDrawChange();
    return entry_;
}

void Skeleton::AddCompleteListener(CompleteListener listener) {
    listeners_.push_back(std::move(listener));
}

void Skeleton::Update() {
    Step(engine().time().deltaTime);
}

void Skeleton::Step(float seconds) {
    Advance(seconds);
    const float time = PoseTime();
    // Compares the time shown, not the track time: at 10 poses a second, track times 0.41 and 0.47
    // both show 0.4, so the second notes no change.
    if (notedTime_ != time || notedAnimation_ != entry_.animationName) {
        notedTime_ = time;
        notedAnimation_ = entry_.animationName;
        NoteDrawChange();
    }
}

float Skeleton::PoseTime() const {
    // During a rest the exact end time is shown. Rounded down, an animation of 1.05 s at 10 poses
    // a second would rest on its pose at 1.0 instead of its last one.
    if (entry_.loop && loopPoseRate_ > 0 && resting_ <= 0) {
        return std::floor(entry_.trackTime * loopPoseRate_) / loopPoseRate_;
    }
    return entry_.trackTime;
}

void Skeleton::Advance(float seconds) {
    if (!playing_ || entry_.duration <= 0) {
        return;
    }
    if (resting_ > 0) {
        resting_ -= seconds;
        if (resting_ > 0) {
            return;
        }
        // The next turn begins with what the step had left after the rest.
        entry_.trackTime = 0;
        // With 0.1 s of rest left and a step of 0.25 s, resting_ is now -0.15, so the new turn
        // starts 0.15 s in.
        seconds = -resting_;
        resting_ = 0;
    }
    entry_.trackTime += seconds;
    if (entry_.trackTime < entry_.duration) {
        return;
    }
    // Copied before the time is wrapped or clamped, so listeners see the time actually reached,
    // such as 1.2 for a duration of 1.
    const TrackEntry done = entry_;
    // For a duration of 1, a rest of 0.5 and a track time of 1.2, 0.3 s of rest remain. The tiny
    // minimum keeps resting_ above zero even when the step outran the whole rest; at zero, the
    // next Advance would skip the restart and complete the same turn again.
    if (entry_.loop && loopRest_ > 0) {
        // The last pose holds; the time past the end counts towards the rest.
        resting_ = std::max(loopRest_ - (entry_.trackTime - entry_.duration), 1e-6f);
        entry_.trackTime = entry_.duration;
    } else if (entry_.loop) {
        // A step spanning several turns still reports one completion: 2.3 s of a 1 s animation
        // leaves 0.3.
        entry_.trackTime = std::fmod(entry_.trackTime, entry_.duration);
    } else {
        entry_.trackTime = entry_.duration;
        playing_ = false;
    }
    // A listener may start another animation or add listeners.
    const Ref<Component> self(this);
    // Iterating over a copy keeps the loop valid when a listener adds another, which is first
    // called at the next completion. The track state is already settled here, so an animation
    // started by a listener is not overwritten.
    const auto listeners = listeners_;
    for (const CompleteListener& listener : listeners) {
        if (!self) {
            return;
        }
        if (listener) {
            listener(done);
        }
    }
}

void Skeleton::Evaluate(const SkeletonData::Animation* anim, float time, Vector2 origin,
                        std::vector<Affine>& world, std::vector<Vector2>& restScale,
                        std::vector<Color>& colors) const {
    // The three output vectors must already hold one element per bone. One pass is enough because
    // a parent's results are ready before its children need them.
    const std::size_t n = data_->bones.size();
    for (std::size_t i = 0; i < n; ++i) {
        const SkeletonData::Bone& bone = data_->bones[i];
        Vector2 pos = bone.position;
        float rot = bone.rotation;
        Vector2 scale = bone.scale;
        colors[i] = bone.color;
        if (anim != nullptr) {
            for (const auto& tl : anim->timelines) {
                if (tl.bone != static_cast<int>(i)) {
                    continue;
                }
                // Only the keys matter for the value; the channel below decides what it means.
                // Several timelines on one bone and channel add up, or multiply for scales.
                const float v = AnimationClip::Sample(
                    {"", AnimationClip::Property::Scale, tl.keys, true}, time);
                switch (tl.channel) {
                    case SkeletonData::Channel::X:
                        pos.x += v;
                        break;
                    case SkeletonData::Channel::Y:
                        pos.y += v;
                        break;
                    case SkeletonData::Channel::Rotation:
                        rot += v;
                        break;
                    case SkeletonData::Channel::ScaleX:
                        scale.x *= v;
                        break;
                    case SkeletonData::Channel::ScaleY:
                        scale.y *= v;
                        break;
                }
            }
            for (const auto& [b, c] : anim->colors) {
                if (b == static_cast<int>(i)) {
                    // Replaces the bone's own colour rather than tinting it, and the last entry
                    // for a bone wins.
                    colors[i] = c;
                }
            }
        }
        // Magnitudes only, since a mirrored bone needs as large a picture as an unmirrored one. A
        // parent index that is not below i counts as no parent, as its results are not worked out
        // yet.
        const Vector2 ownRest{std::abs(bone.scale.x), std::abs(bone.scale.y)};
        restScale[i] = bone.parent >= 0 && static_cast<std::size_t>(bone.parent) < i
                           ? Vector2{restScale[static_cast<std::size_t>(bone.parent)].x * ownRest.x,
                                     restScale[static_cast<std::size_t>(bone.parent)].y * ownRest.y}
                           : ownRest;
        const Affine local = Affine::Of(pos, rot, scale);
        world[i] = bone.parent >= 0 && static_cast<std::size_t>(bone.parent) < i
                       ? world[static_cast<std::size_t>(bone.parent)].Then(local)
                       : Affine::Of(origin, 0, {1, 1}).Then(local);
    }
}

// Needs data_ to be set. Only the latest pair of data and animation is kept, and the returned
// reference shows the new values after a call for another pair.
const std::vector<Vector2>& Skeleton::LargestScales(const SkeletonData::Animation* anim) {
    if (largest_.data == data_.get() && largest_.animation == anim) {
        return largest_.scales;
    }
    const std::size_t n = data_->bones.size();
    largest_ = {data_.get(), anim, std::vector<Vector2>(n, Vector2{0, 0})};
    std::vector<Affine> world(n);
    std::vector<Vector2> restScale(n);
    std::vector<Color> colors(n);
    // Sampled more finely than any pose rate the game uses.
    const float duration = anim != nullptr ? anim->duration : 0.0f;
    // Half a second gives 30 steps, so 31 poses with both ends included. The minimum of 1 avoids
    // dividing zero by zero below when the duration is 0.
    const int samples = std::max(1, static_cast<int>(std::ceil(duration * 60.0f)));
    for (int k = 0; k <= samples; ++k) {
        Evaluate(anim, duration * static_cast<float>(k) / static_cast<float>(samples), {0, 0},
                 world, restScale, colors);
        for (std::size_t i = 0; i < n; ++i) {
            Vector2& most = largest_.scales[i];
            // The length of a map's column is how far it stretches that axis, parents included,
            // whatever the rotation.
            most.x = std::max(most.x, std::hypot(world[i].a, world[i].b));
            most.y = std::max(most.y, std::hypot(world[i].c, world[i].d));
        }
    }
    return largest_.scales;
}

void Skeleton::Draw(DrawContext& ctx) {
    if (!data_ || data_->bones.empty()) {
        return;
    }
    const Color base = DrawColor(ctx);
    if (base.a <= 0) {
        return;
    }
    // Looked up at each draw because the data may have been replaced since SetAnimation; a null
    // result draws the setup pose.
    const SkeletonData::Animation* anim = data_->FindAnimation(entry_.animationName);
    const float time = PoseTime();
    const std::uint64_t version = engine().layoutVersion();
    if (pose_.layoutVersion == version && pose_.data == data_.get() && pose_.animation == anim &&
        pose_.time == time && pose_.base == base) {
        for (const Quad& q : pose_.quads) {
            ctx.DrawQuad(q.bitmap, q.corners, q.color);
        }
        return;
    }
    // The key is stored with an empty quad list, which the loop below fills with exactly what it
    // draws.
    pose_ = {version, data_.get(), anim, time, base, {}};
    const std::size_t n = data_->bones.size();
    std::vector<Affine> world(n);
    std::vector<Vector2> restScale(n, Vector2{1, 1});
    std::vector<Color> colors(n);
    const RectTransform& rt = rectTransform();
    Evaluate(anim, time, rt.rect().center(), world, restScale, colors);
    const std::vector<Vector2>& largest = LargestScales(anim);
    render::SvgCache& svg = render::SvgCache::Shared();
    const float pxPerUnit = std::abs(rt.lossyScale().x);
    for (std::size_t i = 0; i < n; ++i) {
        const SkeletonData::Bone& bone = data_->bones[i];
        // A bone without a picture still moves its children, as Evaluate has already worked out
        // its map.
        if (bone.sprite.empty() || bone.size.x <= 0 || bone.size.y <= 0) {
            continue;
        }
        const Affine& m = world[i];
        const float x0 = -bone.pivot.x * bone.size.x;
        const float y0 = -bone.pivot.y * bone.size.y;
        const float x1 = x0 + bone.size.x;
        const float y1 = y0 + bone.size.y;
        const std::array<Vector3, 4> corners = {rt.TransformPoint(Vector3(m.Apply({x0, y0}))),
                                                rt.TransformPoint(Vector3(m.Apply({x0, y1}))),
                                                rt.TransformPoint(Vector3(m.Apply({x1, y1}))),
                                                rt.TransformPoint(Vector3(m.Apply({x1, y0})))};
        // The setup pose's size, unless the animation blows the picture up well beyond it:
        // then the largest size it reaches, so that every pose of the animation draws from
        // the same raster, whichever poses a run happens to show.
        auto rasterScale = [&](float most, float rest) {
            // With a setup scale of 1, a largest scale of 1.2 keeps the raster at 1 and stretches
            // it, while 1.5 rasterizes at 1.5.
            return most > rest * MaxRasterStretch ? most : rest;
        };
        const float sx = rasterScale(largest[i].x, restScale[i].x) * pxPerUnit;
        const float sy = rasterScale(largest[i].y, restScale[i].y) * pxPerUnit;
        auto bmp =
            svg.Get(bone.sprite,
                    render::SvgCache::BucketSize(static_cast<int>(std::ceil(bone.size.x * sx))),
                    render::SvgCache::BucketSize(static_cast<int>(std::ceil(bone.size.y * sy))));
        const Color c = colors[i];
        const Color color{base.r * c.r, base.g * c.g, base.b * c.b, base.a * c.a};
        ctx.DrawQuad(bmp, corners, color);
        // The bitmap is moved only after DrawQuad has used it; the stored quad then shares
        // ownership, keeping it alive for replays.
        pose_.quads.push_back({std::move(bmp), corners, color});
    }
}

}  // namespace ui
