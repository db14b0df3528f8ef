/*
 * Builds the ring in two forms that share the track, the fill and the upgrade icon. The form with
 * a curtain adds the button, the dark cover and an animated pair of half discs. Its clip closes
 * the halves, calls CurtainAnimation::Change while they are shut, opens them and calls Finish at
 * the end. Pointers to the parts are stored in ProgressRing as they are made.
 */
#include "app/scene/ProgressRingBuilder.h"

#include "app/scene/SceneKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "screens/CurtainAnimation.h"
#include "screens/ProgressRing.h"

namespace scene {

namespace {

using ui::AnimationClip;

// Seconds of the curtain: it closes, the session changes category behind it, it opens.
constexpr float CurtainClosed = 0.45f;
constexpr float CurtainChange = 0.6f;
constexpr float CurtainOpens = 1.0f;
constexpr float CurtainLength = 1.45f;

}  // namespace

ProgressRing& BuildProgressRing(Engine& engine, Transform& parent, Vector2 centre, float diameter,
                                bool curtain) {
    SceneObject& root = Node(engine, "ProgressRing", parent, centre, {diameter, diameter});
    // The track takes presses only when the ring is to work as a button.
    AddImage(root, "ring_track", Color::White(), curtain);
    auto& ring = root.AddComponent<ProgressRing>();

    SceneObject& bar = Stretched(engine, "LevelBar", root.transform());
    ui::Image& fill = AddImage(bar, "ring");
    fill.SetFillMethod(ui::Image::FillMethod::Radial360);
    fill.SetFillAmount(0);
    ring.levelBar = &fill;

    const float iconSize = diameter * 0.38f;
    // The design's centre, 540 and 960, stands for the middle of the parent in Node, so the icon
    // sits in the ring's middle wherever the ring is.
    SceneObject& icon = Node(engine, "Upgrade", root.transform(), {540, 960}, {iconSize, iconSize});
    ring.upgradeGrey = ui::Sprite("upgrade_grey");
    ring.upgradeBlue = ui::Sprite("upgrade_blue");
    ring.upgrade = &AddImage(icon, "upgrade_grey");

    // The plain ring leaves progressBlack and curtainContainer unset.
    if (!curtain) {
        return ring;
    }
    root.AddComponent<ui::Button>().onClick.AddListener(
        Call(Ref<ProgressRing>(ring), &ProgressRing::OnClick));

    SceneObject& black = Stretched(engine, "ProgressBlack", root.transform(), false);
    AddImage(black, "disc", Color{0.1f, 0.07f, 0.05f, 0.55f});
    ring.progressBlack = &black;

    SceneObject& container = Stretched(engine, "Curtain", root.transform(), false);
    container.AddComponent<ui::Mask>();
    // Two half discs that meet over the ring, each waiting beside it while the curtain is open.
    const float closed = -diameter / 4;
    // For a diameter of 400 a half is 200 wide: centred at -100 it covers the left half of the
    // ring, at -300 it lies just outside the ring's edge.
    const float open = -diameter * 3 / 4;
    for (const auto& [name, side] : {std::pair{"Left", -1.0f}, std::pair{"Right", 1.0f}}) {
        // Here side is -1 for the left half, so it starts at 540 + open, where its curve begins
        // too. The 2 extra pixels of width make the halves overlap at the seam.
        SceneObject& piece = Node(engine, name, container.transform(), {540 - side * open, 960},
                                  {diameter / 2 + 2, diameter});
        AddImage(piece, side < 0 ? "curtain_left" : "curtain_right");
    }
    auto& animator = container.AddComponent<ui::Animator>();
    auto& events = container.AddComponent<CurtainAnimation>();
    events.ring = &ring;
    ring.curtainContainer = &container;
    const Ref<CurtainAnimation> eventsRef(events);
    // In this function side is 1 for the left half and -1 for the right, the reverse of the loop
    // above. The path must equal the name of the child it moves. The two equal middle keys hold
    // the half still while the curtain is shut.
    auto curve = [&](const std::string& path, float side) {
        return AnimationClip::Curve{path,
                                    AnimationClip::Property::AnchoredX,
                                    {{0, side * open},
                                     {CurtainClosed, side * closed},
                                     {CurtainOpens, side * closed},
                                     {CurtainLength, side * open}},
                                    true};
    };
    animator.AddState(Clip("Curtain", CurtainLength, false, {curve("Left", 1), curve("Right", -1)},
                           {{CurtainChange, Call(eventsRef, &CurtainAnimation::Change)},
                            {CurtainLength, Call(eventsRef, &CurtainAnimation::Finish)}}));
    return ring;
}

}  // namespace scene
