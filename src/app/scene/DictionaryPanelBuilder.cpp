/*
 * Builds the banner that shows a found word's description: a panel with a round badge on the left
 * and a text beside it. The whole banner is one button that calls the DictionaryPanel on the same
 * object. The canvas group and the text are handed to that component, which starts out idle with
 * an empty text.
 */
#include "app/scene/DictionaryPanelBuilder.h"

#include "app/scene/SceneKit.h"
#include "board/DictionaryPanel.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace scene {

DictionaryPanel& BuildDictionaryPanel(Engine& engine, Transform& gameScreen, float centreY) {
    constexpr Vector2 Size{1040, 116};
    SceneObject& banner = Node(engine, "DictionaryPanel", gameScreen, {540, centreY}, Size);
    auto& group = banner.AddComponent<ui::CanvasGroup>();
    AddImage(banner, "panel", Color::White(), true);
    auto& panel = banner.AddComponent<DictionaryPanel>();
    banner.AddComponent<ui::Button>().onClick.AddListener(
        Call(Ref<DictionaryPanel>(panel), &DictionaryPanel::OnClick));

    // The dictionary button's mark, so that the banner reads as a way into it.
    SceneObject& badge =
        Node(engine, "Badge", banner.transform(), {540 - Size.x / 2 + 64, 960}, {84, 84});
    AddImage(badge, "button_round");
    AddLabel(engine, badge, "Text", "i", 52, Color::White());

    ui::Text& text = AddLabel(engine, banner, "Text", "", 40, Ink);
    text.SetAlignment(ui::TextAnchor::MiddleLeft);
    text.SetBestFit(true, 26);
    // The badge's centre is 64 from the banner's left edge and its half width is 42, so it ends at
    // 106. Starting the text at 124 leaves a gap of 18.
    text.rectTransform().SetOffsetMin({124, 0});
    text.rectTransform().SetOffsetMax({-32, 0});

    panel.group = &group;
    panel.text = &text;
    // Nothing to fade out before the first found word.
    panel.timer = -1;
    return panel;
}

}  // namespace scene
