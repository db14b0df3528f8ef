/*
 * Describes the popup behind the jar as a prefab: a panel with a title, a picture of the jar, the
 * list of words and a line about the next reward. Only the title has its text from the start. The
 * other two labels are created empty and handed to the ExtraWordsPopup on the root.
 */
#include "app/scene/ExtraWordsPopupBuilder.h"

#include "app/scene/PopupParts.h"
#include "app/scene/SceneKit.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "popups/ExtraWordsPopup.h"

namespace scene {

Prefab BuildExtraWordsPopupPrefab() {
    return Prefab{
        "ExtraWordsPopup", true, true, [](SceneObject& root) {
            Engine& engine = root.engine();
            PopupPanel(root, {800, 860});
            auto& popup = root.AddComponent<ExtraWordsPopup>();
            Transform& t = root.transform();
            // The panel reaches 400 to the right of 540 and 430 above 960, so its corner is at
            // 940, 530. The button ends 10 from the right edge and 20 from the top.
            AddActionButton(engine, root, popup, "close", {880, 600}, {100, 100}, "cross", "");
            SceneObject& title = Node(engine, "Title", t, {540, 690}, {560, 110});
            AddLocalizedLabel(engine, title, "Text", "extraWordsTitle", 72, Accent)
                .SetBestFit(true, 36);
            SceneObject& jar = Node(engine, "Jar", t, {540, 845}, {120, 144});
            AddImage(jar, "jar");
            // A board may hold many: the list wraps and, past its box, shrinks.
            ui::Text& words = AddPopupText(engine, t, "Words", {540, 1060}, {700, 230}, "", 50);
            words.SetBestFit(true, 24);
            popup.words = &words;
            SceneObject& next = Node(engine, "Next", t, {540, 1270}, {700, 100});
            ui::Text& nextText = AddLabel(engine, next, "Text", "", 52, Ink);
            nextText.SetBestFit(true, 26);
            popup.next = &nextText;
        }};
}

}  // namespace scene
