/*
 * Builds an egg whose root carries the picture, the animator and the egg component, with a middle
 * marker and an amount label as children. Triggers start the Wave and Open clips, and Open calls
 * back into the egg component as it ends. Since the root pivots at its bottom edge, a clip that
 * turns or scales it leaves the base in place.
 */
#include "app/scene/GoldEggBuilder.h"

#include "app/scene/SceneKit.h"
#include "board/GoldEgg.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"

namespace scene {

using ui::AnimationClip;

Prefab BuildGoldEggPrefab() {
    return Prefab{
        "GoldEgg", true, true, [](SceneObject& root) {
            Engine& engine = root.engine();
            root.rectTransform()->SetSizeDelta(GoldEggSize);
            // Pivot at the bottom: set half its height below a cell's middle, the egg stands
            // centred on the cell.
            root.rectTransform()->SetPivot({0.5f, 0});
            AddImage(root, "egg");
            SceneObject& mid = Node(engine, "Mid", root.transform(), {540, 960}, {1, 1});
            // The 110-high label is centred 150 above the egg's middle, so it spans 95 to 205
            // above it, while the 200-high picture ends at 100.
            SceneObject& amount =
                Node(engine, "Amount", root.transform(), {540, 960 - 150}, {300, 110});
            auto& text = amount.AddComponent<ui::Text>();
            text.SetFontSize(90);
            text.SetColor(Color::Hex(0xc98a06));
            auto& animator = root.AddComponent<ui::Animator>();
            auto& egg = root.AddComponent<GoldEgg>();
            egg.animator = &animator;
            egg.midPoint = &mid.transform();
            egg.text = &text;
            const Ref<GoldEgg> self(egg);
            animator.AddState(Clip("Idle", 1, true, {}));
            // The last key returns to 0 degrees because Idle has no curves and would not undo a
            // tilt left by this clip.
            animator.AddState(Clip("Wave", 0.6f, false,
                                   {{"",
                                     AnimationClip::Property::RotationZ,
                                     {{0, 0}, {0.15f, -12}, {0.3f, 12}, {0.45f, -8}, {0.6f, 0}},
                                     true}}));
            // The event shares its time with the last keys, so Opened comes when the egg has
            // reached scale 1.2 and alpha 0.25. No transition leads from Open back to Idle.
            animator.AddState(Clip(
                "Open", 0.5f, false,
                {{"", AnimationClip::Property::Scale, {{0, 1}, {0.25f, 1.3f}, {0.5f, 1.2f}}, true},
                 {"", AnimationClip::Property::ColorAlpha, {{0, 1}, {0.5f, 0.25f}}, true}},
                {{0.5f, Call(self, &GoldEgg::Opened)}}));
            // A transition with no source state can start from any state; one with no trigger
            // follows when its clip ends.
            animator.AddTransition({"", "Wave", "Wave", "", true});
            animator.AddTransition({"Wave", "Idle", "", "", true});
            animator.AddTransition({"", "Open", "Open", "", true});
        }};
}

}  // namespace scene
