/*
 * Assembles the gold panel and wires it to the letter board, the egg template and its own
 * animator. The Come and Go clips scale the whole panel, mascot included, report their end to the
 * panel component and then hand over to Idle. The mascot gets no figure here: the characterSet
 * callback loads one when it is called, asking for the category at that moment.
 */
#include "app/scene/GoldPanelBuilder.h"

#include <algorithm>
#include <string>

#include "app/scene/MascotBuilder.h"
#include "app/scene/SceneKit.h"
#include "board/GoldPanel.h"
#include "board/LetterBoard.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/MascotRig.h"
#include "platform/ui/Skeleton.h"

namespace scene {

using ui::AnimationClip;

GoldPanel& BuildGoldPanel(Engine& engine, Transform& parent, LetterBoard& letterBoard,
                          const Prefab& egg, std::function<int()> categoryId) {
    SceneObject& panelObject = Node(engine, "GoldPanel", parent, {540, 545}, {760, 560});
    ui::Image& panelImage = AddImage(panelObject, "panel");
    auto& panelAnimator = panelObject.AddComponent<ui::Animator>();
    // The mascot's box spans 350 to 110 left of the panel's middle, which keeps it clear of the
    // egg place 60 to the right.
    ui::Skeleton& skeleton =
        BuildMascot(engine, panelObject.transform(), "Mascot", {540 - 230, 960 + 40}, {240, 320});
    SceneObject& eggPlace =
        Node(engine, "EggPlace", panelObject.transform(), {540 + 60, 960}, {10, 10});
    auto& goldPanel = panelObject.AddComponent<GoldPanel>();
    goldPanel.goldEgg = egg;
    goldPanel.letterBoard = &letterBoard;
    goldPanel.animator = &panelAnimator;
    goldPanel.image = &panelImage;
    goldPanel.eggPlace = &eggPlace.transform();
    // The callback keeps a Ref to the skeleton and does nothing once that Ref is empty. It owns
    // the category function, which was moved into it.
    goldPanel.characterSet = [skeletonRef = Ref<ui::Skeleton>(skeleton),
                              categoryId = std::move(categoryId)] {
        ui::Skeleton* s = skeletonRef.get();
        if (s == nullptr) {
            return;
        }
        // Ids below 1 are raised to 1. The same id picks both the rig and the animation, so 3
        // loads the rig for category 3 and loops Character_3_Idle.
        const int id = categoryId ? std::max(categoryId(), 1) : 1;
        s->SetSkeletonData(ui::MascotRig::ForCategory(id));
        s->SetAnimation(0, "Character_" + std::to_string(id) + "_Idle", true);
    };
    const Ref<GoldPanel> panelRef(goldPanel);
    // Idle holds the full size, so that an egg opening later finds the panel whole.
    panelAnimator.AddState(
        Clip("Idle", 1, true, {{"", AnimationClip::Property::Scale, {{0, 1}}, false}}));
    // The clip's length, last key and event share one constant so that Came falls on the full
    // size. The constant must stay above 0.3, the time of the overshoot key, to keep the keys in
    // order.
    panelAnimator.AddState(Clip("Come", GoldPanelComeSeconds, false,
                                {{"",
                                  AnimationClip::Property::Scale,
                                  {{0, 0.2f}, {0.3f, 1.05f}, {GoldPanelComeSeconds, 1}},
                                  true}},
                                {{GoldPanelComeSeconds, Call(panelRef, &GoldPanel::Came)}}));
    // Ends at 0.2, the scale Come starts from; the move to Idle afterwards sets the panel back to
    // 1.
    panelAnimator.AddState(
        Clip("Go", GoldPanelGoSeconds, false,
             {{"", AnimationClip::Property::Scale, {{0, 1}, {GoldPanelGoSeconds, 0.2f}}, true}},
             {{GoldPanelGoSeconds, Call(panelRef, &GoldPanel::Gone)}}));
    panelAnimator.AddTransition({"", "Come", "Come", "", true});
    panelAnimator.AddTransition({"", "Go", "Go", "", true});
    panelAnimator.AddTransition({"Come", "Idle", "", "", true});
    panelAnimator.AddTransition({"Go", "Idle", "", "", true});
    return goldPanel;
}

}  // namespace scene
