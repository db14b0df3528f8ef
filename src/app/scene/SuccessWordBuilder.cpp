/*
 * Builds the praise node from an image, an animator and a SuccessWord component that points at
 * both. One clip drives the picture's scale and opacity, and its closing event calls back into the
 * component.
 */
#include "app/scene/SuccessWordBuilder.h"

#include "app/scene/SceneKit.h"
#include "board/SuccessWord.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"

namespace scene {

using ui::AnimationClip;

SuccessWord& BuildSuccessWord(Engine& engine, Transform& parent, float centreY) {
    // Between the word grid and the letter board, where the dragged word stood: never over
    // the word that just landed.
    SceneObject& praise = Node(engine, "SuccessWord", parent, {540, centreY}, {512, 160}, false);
    ui::Image& image = AddImage(praise, "");
    auto& animator = praise.AddComponent<ui::Animator>();
    auto& successWord = praise.AddComponent<SuccessWord>();
    successWord.animator = &animator;
    successWord.image = &image;
    for (const char* name : {"praise_great_en", "praise_super_en", "praise_awesome_en",
                             "praise_harika_tr", "praise_super_tr", "praise_mukemmel_tr"}) {
        successWord.images.emplace_back(name);
    }
    // The word overshoots to 1.1 at 0.25 s, settles at 1 by 0.4 s and holds until 1.1 s. It then
    // shrinks and fades together until 1.3 s, where the event fires, so that time must follow the
    // clip's length.
    animator.AddState(
        Clip("Praise", 1.3f, false,
             {{"",
               AnimationClip::Property::Scale,
               {{0, 0.2f}, {0.25f, 1.1f}, {0.4f, 1}, {1.1f, 1}, {1.3f, 0.2f}},
               true},
              {"",
               AnimationClip::Property::ColorAlpha,
               {{0, 0}, {0.2f, 1}, {1.1f, 1}, {1.3f, 0}},
               true}},
             {{1.3f, Call(Ref<SuccessWord>(successWord), &SuccessWord::AnimationFinished)}}));
    animator.SetEnabled(false);
    return successWord;
}

}  // namespace scene
