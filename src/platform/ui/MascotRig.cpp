#include "platform/ui/MascotRig.h"

#include <array>
#include <string>

namespace ui {

namespace {

using Channel = SkeletonData::Channel;
using Key = AnimationClip::Key;

constexpr std::array<unsigned, 8> Palette = {0xffa62b, 0x58c25d, 0x4aa3f0, 0xa77be8,
                                             0xff7eb0, 0x2ec4b6, 0xffd23f, 0xff6b5b};

}  // namespace

Color MascotRig::BodyColor(int categoryId) {
    const auto index =
        static_cast<std::size_t>(categoryId < 0 ? -categoryId : categoryId) % Palette.size();
    return Color::Hex(Palette[index]);
}

std::shared_ptr<const SkeletonData> MascotRig::Create(int maxCategoryId) {
    auto data = std::make_shared<SkeletonData>();
    auto& b = data->bones;
    // Feet and arms come first so that the body covers their roots.
    b.push_back({"root", -1, {0, -150}, 0, {1, 1}, "", {}, {0.5f, 0.5f}, Color::White()});
    b.push_back(
        {"foot_l", 0, {-68, 8}, 0, {1, 1}, "mascot_foot", {96, 52}, {0.5f, 0.5f}, Color::White()});
    b.push_back(
        {"foot_r", 0, {68, 8}, 0, {-1, 1}, "mascot_foot", {96, 52}, {0.5f, 0.5f}, Color::White()});
    b.push_back({"arm_l",
                 0,
                 {-128, 140},
                 -35,
                 {1, 1},
                 "mascot_arm",
                 {64, 118},
                 {0.5f, 0.9f},
                 Color::White()});
    b.push_back({"arm_r",
                 0,
                 {128, 140},
                 35,
                 {-1, 1},
                 "mascot_arm",
                 {64, 118},
                 {0.5f, 0.9f},
                 Color::White()});
    b.push_back(
        {"leaf", 0, {14, 282}, 8, {1, 1}, "mascot_leaf", {84, 96}, {0.2f, 0.0f}, Color::White()});
    b.push_back(
        {"body", 0, {0, 0}, 0, {1, 1}, "mascot_body", {300, 300}, {0.5f, 0.0f}, Color::White()});
    b.push_back({"cheek_l",
                 6,
                 {-92, 122},
                 0,
                 {1, 1},
                 "mascot_cheek",
                 {52, 30},
                 {0.5f, 0.5f},
                 Color::White()});
    b.push_back({"cheek_r",
                 6,
                 {92, 122},
                 0,
                 {1, 1},
                 "mascot_cheek",
                 {52, 30},
                 {0.5f, 0.5f},
                 Color::White()});
    b.push_back(
        {"eye_l", 6, {-52, 172}, 0, {1, 1}, "mascot_eye", {52, 64}, {0.5f, 0.5f}, Color::White()});
    b.push_back(
        {"eye_r", 6, {52, 172}, 0, {1, 1}, "mascot_eye", {52, 64}, {0.5f, 0.5f}, Color::White()});
    b.push_back(
        {"mouth", 6, {0, 116}, 0, {1, 1}, "mascot_mouth", {64, 34}, {0.5f, 0.5f}, Color::White()});

    const int root = 0;
    const int armL = data->BoneIndex("arm_l");
    const int armR = data->BoneIndex("arm_r");
    const int leaf = data->BoneIndex("leaf");
    const int body = data->BoneIndex("body");
    const int eyeL = data->BoneIndex("eye_l");
    const int eyeR = data->BoneIndex("eye_r");
    const int footL = data->BoneIndex("foot_l");
    const int footR = data->BoneIndex("foot_r");

    for (int id = 0; id <= maxCategoryId; ++id) {
        const Color c = BodyColor(id);
        const std::vector<std::pair<int, Color>> colors = {
            {body, c}, {armL, c}, {armR, c}, {footL, c}, {footR, c}};
        SkeletonData::Animation start;
        start.name = "Character_" + std::to_string(id) + "_Start";
        start.duration = 1.0f;
        start.colors = colors;
        start.timelines = {
            {root,
             Channel::Y,
             {Key{0, 260}, Key{0.35f, 0}, Key{0.5f, 0}, Key{0.7f, 30}, Key{0.85f, 0}}},
            {root,
             Channel::ScaleX,
             {Key{0, 0.2f}, Key{0.35f, 1.18f}, Key{0.5f, 0.92f}, Key{0.85f, 1.02f}, Key{1.0f, 1}}},
            {root,
             Channel::ScaleY,
             {Key{0, 0.2f}, Key{0.35f, 0.84f}, Key{0.5f, 1.08f}, Key{0.85f, 0.98f}, Key{1.0f, 1}}},
            {armL, Channel::Rotation, {Key{0, 0}, Key{0.5f, -70}, Key{0.75f, -20}, Key{1.0f, 0}}},
            {armR, Channel::Rotation, {Key{0, 0}, Key{0.5f, 70}, Key{0.75f, 20}, Key{1.0f, 0}}},
        };
        SkeletonData::Animation idle;
        idle.name = "Character_" + std::to_string(id) + "_Idle";
        idle.duration = 2.4f;
        idle.colors = colors;
        idle.timelines = {
            {body, Channel::ScaleY, {Key{0, 1}, Key{1.2f, 1.035f}, Key{2.4f, 1}}},
            {body, Channel::ScaleX, {Key{0, 1}, Key{1.2f, 0.985f}, Key{2.4f, 1}}},
            {eyeL,
             Channel::ScaleY,
             {Key{0, 1}, Key{1.85f, 1}, Key{1.95f, 0.1f}, Key{2.05f, 1}, Key{2.4f, 1}}},
            {eyeR,
             Channel::ScaleY,
             {Key{0, 1}, Key{1.85f, 1}, Key{1.95f, 0.1f}, Key{2.05f, 1}, Key{2.4f, 1}}},
            {armL, Channel::Rotation, {Key{0, 0}, Key{1.2f, -10}, Key{2.4f, 0}}},
            {armR, Channel::Rotation, {Key{0, 0}, Key{1.2f, 10}, Key{2.4f, 0}}},
            {leaf, Channel::Rotation, {Key{0, -6}, Key{1.2f, 6}, Key{2.4f, -6}}},
        };
        data->animations.push_back(std::move(start));
        data->animations.push_back(std::move(idle));
    }
    return data;
}

}  // namespace ui
