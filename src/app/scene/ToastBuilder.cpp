#include "app/scene/ToastBuilder.h"

#include <string>

#include "app/scene/SceneKit.h"
#include "components/Toast.h"
#include "localization/ShareMessage.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/Share.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace scene {

using ui::AnimationClip;

Toast& BuildToast(Engine& engine, Transform& parent) {
    SceneObject& toastObject = Node(engine, "Toast", parent, {540, 1855}, {1000, 110});
    toastObject.AddComponent<ui::CanvasGroup>().SetInteractable(false);
    SceneObject& plate = Node(engine, "Plate", toastObject.transform(), {540, 960}, {400, 110});
    AddImage(plate, "panel", Color{0.2f, 0.2f, 0.25f, 0.92f});
    ui::Text& text = AddLabel(engine, toastObject, "Message", "", 46, Color::White());
    text.SetAlignment(ui::TextAnchor::MiddleCenter);
    text.SetBestFit(true, 28);
    auto& animator = toastObject.AddComponent<ui::Animator>();
    animator.AddState(Clip("Hidden", 0.3f, false,
                           {{"", AnimationClip::Property::GroupAlpha, {{0, 1}, {0.3f, 0}}}}));
    animator.AddState(Clip("Shown", 0.3f, false,
                           {{"", AnimationClip::Property::GroupAlpha, {{0, 0}, {0.3f, 1}}}}));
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
