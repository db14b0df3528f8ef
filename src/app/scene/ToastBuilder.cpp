#include "app/scene/ToastBuilder.h"

#include <string>

#include "app/scene/SceneKit.h"
#include "components/Toast.h"
#include "localization/ShareMessage.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/net/Share.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace scene {

using ui::AnimationClip;

Toast& BuildToast(Engine& engine, Transform& parent) {
    // Held to the bottom edge of the screen, whatever the window's shape.
    SceneObject& toastObject = Stretched(engine, "Toast", parent);
    RectTransform& rect = *toastObject.rectTransform();
    rect.SetAnchors({0.5f, 0}, {0.5f, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetSizeDelta({ToastWidth, ToastHeight});
    rect.SetAnchoredPosition({0, ToastShownY});
    toastObject.AddComponent<ui::CanvasGroup>().SetInteractable(false);

    SceneObject& plate =
        Node(engine, "Plate", toastObject.transform(), {540, 960}, {ToastWidth / 2, ToastHeight});
    AddImage(plate, "panel", Color{0.2f, 0.2f, 0.25f, 0.92f});
    ui::Text& text = AddLabel(engine, toastObject, "Message", "", 46, Color::White());
    text.SetAlignment(ui::TextAnchor::MiddleCenter);
    // A long message shrinks to stay clear of the plate's rounded ends.
    text.rectTransform().SetOffsetMin({Toast::PlateMargin, 0});
    text.rectTransform().SetOffsetMax({-Toast::PlateMargin, 0});
    text.SetBestFit(true, 24);

    // It rises into place as it fades in, and sinks back as it fades out, within the hide.
    auto& animator = toastObject.AddComponent<ui::Animator>();
    animator.AddState(
        Clip("Hidden", ToastHideAnimation, false,
             {{"", AnimationClip::Property::GroupAlpha, {{0, 1}, {ToastHideAnimation, 0}}},
              {"",
               AnimationClip::Property::AnchoredY,
               {{0, ToastShownY}, {ToastHideAnimation, ToastHiddenY}}}}));
    animator.AddState(
        Clip("Shown", ToastShowAnimation, false,
             {{"", AnimationClip::Property::GroupAlpha, {{0, 0}, {ToastShowAnimation, 1}}},
              {"",
               AnimationClip::Property::AnchoredY,
               {{0, ToastHiddenY}, {ToastShowAnimation, ToastShownY}}}}));
    animator.AddTransition({"", "Shown", "", "show", true});
    animator.AddTransition({"", "Hidden", "", "show", false});
    auto& toast = toastObject.AddComponent<Toast>();
    toast.backgroundTransform = plate.rectTransform();
    toast.messageTransform = text.gameObject().rectTransform();
    // The desktop share copies its text and keeps its picture; the toast says so.
    Share::SetNotifier([](const Share::Shared& shared) {
        if (Toast* t = Toast::instance()) {
            t->ShowMessage(ShareMessage::Text(shared), 3);
        }
    });
    return toast;
}

}  // namespace scene
