/*
 * Sets up one canvas holding a sample of UI widgets at fixed places, and reads colours back from a
 * bitmap drawn of it. Build creates the objects through the engine, placing most of them with
 * MakeRect, and returns a WidgetScene whose pointers lead to the objects a caller wants to drive
 * or inspect. MakeRect and PixelAtDesign both count x and y from the top left with y downwards, so
 * a place given to a child of the canvas can be looked up in the picture. Near then compares the
 * colour found there with the expected one.
 */
#include "WidgetScene.h"

#include <cmath>

#include "platform/core/RectTransform.h"
#include "platform/input/EventSystem.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/MascotRig.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Skeleton.h"
#include "platform/ui/Text.h"

// Both anchors sit on the parent's top left corner, so the size delta is the whole size, and y is
// negated because it grows upwards in the rect. Radial at (760, 60), sized 260 x 260, gets the
// anchored position (760, -60) and covers 760 to 1020 across.
SceneObject& MakeRect(Engine& engine, const std::string& name, SceneObject& parent, float x,
                      float y, float w, float h) {
    SceneObject& obj = *engine.CreateObject(name, &parent.transform(), true).get();
    RectTransform& rt = *obj.rectTransform();
    rt.SetAnchors({0, 1}, {0, 1});
    rt.SetPivot({0, 1});
    rt.SetAnchoredPosition({x, -y});
    rt.SetSizeDelta({w, h});
    return obj;
}

namespace {

// Sets no sprite, only a colour, and returns the image so that callers can chain
// SetRaycastTarget(false).
ui::Image& Flat(SceneObject& obj, Color c) {
    auto& img = obj.AddComponent<ui::Image>();
    img.SetColor(c);
    return img;
}

}  // namespace

WidgetScene WidgetScene::Build(Engine& engine) {
    WidgetScene s;
    engine.CreateObject("EventSystem").get()->AddComponent<ui::EventSystem>();
    SceneObject& root = *engine.CreateObject("Canvas", nullptr, true).get();
    s.root = &root;
    s.canvas = &root.AddComponent<ui::Canvas>();

    SceneObject& bg = *engine.CreateObject("Background", &root.transform(), true).get();
    bg.rectTransform()->Stretch();
    Flat(bg, Background).SetRaycastTarget(false);

    Flat(MakeRect(engine, "Red", root, 60, 60, 200, 200), Red).SetRaycastTarget(false);

    auto& sliced =
        MakeRect(engine, "GreenButtonArt", root, 320, 80, 400, 160).AddComponent<ui::Image>();
    sliced.SetSprite(ui::Sprite("button_green"));
    sliced.SetRaycastTarget(false);

    auto& radial = Flat(MakeRect(engine, "Radial", root, 760, 60, 260, 260), Blue);
    radial.SetFillMethod(ui::Image::FillMethod::Radial360);
    // A quarter of the full turn, so a 90 degree wedge is blue.
    radial.SetFillAmount(0.25f);
    radial.SetRaycastTarget(false);

    auto& label = MakeRect(engine, "Turkish", root, 60, 380, 960, 120).AddComponent<ui::Text>();
    label.SetText("ĞÜŞİÖÇ ığüşöç");
    label.SetFontSize(80);
    label.SetColor(Color::Hex(0x2b2d42));
    label.SetAlignment(ui::TextAnchor::MiddleLeft);

    // Two buttons on top of each other: only the upper one may take the click.
    SceneObject& under = MakeRect(engine, "Under", root, 60, 560, 400, 160);
    Flat(under, Color::Hex(0x888888));
    s.underButton = &under.AddComponent<ui::Button>();
    s.underButton->onClick.AddListener([&c = s.underClicks] { ++c; });
    // Under and Top have the same rectangle and parent, so keep their order of creation.
    SceneObject& top = MakeRect(engine, "Top", root, 60, 560, 400, 160);
    top.AddComponent<ui::Image>().SetSprite(ui::Sprite("button_blue"));
    s.topButton = &top.AddComponent<ui::Button>();
    auto& caption = MakeRect(engine, "Caption", top, 0, 0, 400, 160).AddComponent<ui::Text>();
    caption.SetText("Tap");
    caption.SetFontSize(64);

    // Half-transparent group over the background; its button is off with the group.
    SceneObject& group = MakeRect(engine, "Group", root, 560, 560, 460, 160);
    group.AddComponent<ui::CanvasGroup>().SetAlpha(0.5f);
    SceneObject& groupButton = MakeRect(engine, "GroupButton", group, 0, 0, 460, 160);
    // The black is opaque in itself, so whatever background shows through comes from the group's
    // alpha.
    Flat(groupButton, Color{0, 0, 0, 1});
    groupButton.AddComponent<ui::Button>().onClick.AddListener([&c = s.groupClicks] { ++c; });

    SceneObject& masked = MakeRect(engine, "Mask", root, 60, 800, 400, 200);
    masked.AddComponent<ui::Mask>();
    Flat(masked, Color::White());
    // Spans 160 to 760 on the canvas while the mask ends at 460, so the right 300 units must be
    // clipped.
    Flat(MakeRect(engine, "Overflow", masked, 100, 50, 600, 100), Magenta).SetRaycastTarget(false);

    SceneObject& grid = MakeRect(engine, "Grid", root, 560, 800, 460, 260);
    auto& layout = grid.AddComponent<ui::GridLayoutGroup>();
    layout.SetCellSize({100, 100});
    layout.SetSpacing({20, 20});
    layout.SetConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount);
    // Three columns take 3 * 100 + 2 * 20 = 340 of the 460 width, and six cells make two rows.
    layout.SetConstraintCount(3);
    for (int i = 0; i < 6; ++i) {
        SceneObject& cell =
            *engine.CreateObject("cell_" + std::to_string(i), &grid.transform(), true).get();
        auto& img = cell.AddComponent<ui::Image>();
        img.SetSprite(ui::Sprite(i == 4 ? "cell_filled" : "cell"));
        img.SetRaycastTarget(false);
    }

    // A scroll view: a masked viewport, and content taller than it.
    SceneObject& view = MakeRect(engine, "Scroll", root, 60, 1100, 400, 400);
    Flat(view, Color::Hex(0xdddddd));
    view.AddComponent<ui::Mask>();
    s.scroll = &view.AddComponent<ui::ScrollRect>();
    // Content of 1000 in a view of 400 leaves 600 to scroll.
    SceneObject& content = MakeRect(engine, "Content", view, 0, 0, 400, 1000);
    s.scrollContent = content.rectTransform();
    s.scroll->SetContent(s.scrollContent);
    for (int i = 0; i < 5; ++i) {
        // Rows start every 200 and are 180 tall, leaving gaps of 20; the last ends at 990, inside
        // the content.
        Flat(MakeRect(engine, "Row" + std::to_string(i), content, 10, 10 + i * 200.0f, 380, 180),
             i % 2 == 0 ? Red : Blue)
            .SetRaycastTarget(false);
    }

    SceneObject& locked = MakeRect(engine, "Locked", root, 560, 1100, 460, 80);
    locked.AddComponent<ui::Image>().SetSprite(ui::Sprite("button_orange"));
    s.lockedButton = &locked.AddComponent<ui::Button>();
    s.lockedButton->SetInteractable(false);
    s.lockedButton->onClick.AddListener([&c = s.lockedClicks] { ++c; });

    SceneObject& pulse = MakeRect(engine, "Pulse", root, 560, 1200, 120, 120);
    pulse.AddComponent<ui::Image>().SetSprite(ui::Sprite("coin"));
    s.animator = &pulse.AddComponent<ui::Animator>();
    // The scale rises from 1 to 1.2 at 0.5 and is back at 1 at the end, so a repeat starts without
    // a jump.
    ui::AnimationClip idle{
        "Idle",
        1,
        true,
        {{"", ui::AnimationClip::Property::Scale, {{0, 1}, {0.5f, 1.2f}, {1, 1}}, true}},
        {}};
    s.animator->AddState(std::move(idle));

    SceneObject& mascot = MakeRect(engine, "Mascot", root, 700, 1220, 320, 420);
    s.skeleton = &mascot.AddComponent<ui::Skeleton>();
    s.skeleton->SetSkeletonData(ui::MascotRig::ForCategory(1));
    s.skeleton->SetAnimation(0, "Character_1_Idle", true);

    const char* sprites[] = {"tile", "tile_selected", "egg", "hand", "panel"};
    // The bound must match the array's length; the fifth sprite spans 860 to 1020.
    for (int i = 0; i < 5; ++i) {
        auto& img = MakeRect(engine, sprites[i], root, 60 + i * 200.0f, 1720, 160, 160)
                        .AddComponent<ui::Image>();
        img.SetSprite(ui::Sprite(sprites[i]));
        img.SetRaycastTarget(false);
    }
    return s;
}

// The smaller ratio to 1080 x 1920 sets the scale, and no offset is added. On a 540 x 960 bitmap
// the scale is 0.5, so (860, 160) reads pixel (430, 80); fractions are cut off.
Color PixelAtDesign(const render::Bitmap& bitmap, float x, float y) {
    const float s = std::min(bitmap.width() / 1080.0f, bitmap.height() / 1920.0f);
    return bitmap.GetPixel(static_cast<int>(x * s), static_cast<int>(y * s));
}

// Each channel, alpha included, is held to the tolerance on its own, and a difference equal to it
// still passes.
bool Near(Color a, Color b, float tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}
