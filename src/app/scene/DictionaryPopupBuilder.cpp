/*
 * Describes the dictionary popup as a prefab with two alternative views in one panel. The first is
 * a word page: counter, word, description and paging buttons. The second is a note for an empty
 * dictionary, which starts hidden. The texts that depend on the words are created empty, and the
 * DictionaryPopup on the root gets pointers to them and to the parts of both views.
 */
#include "app/scene/DictionaryPopupBuilder.h"

#include <string>

#include "app/scene/SceneKit.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "popups/DictionaryPopup.h"

namespace scene {

Prefab BuildDictionaryPopupPrefab() {
    return Prefab{
        "DictionaryPopup", true, true, [](SceneObject& root) {
            Engine& engine = root.engine();
            PopupPanel(root, {900, 1000});
            auto& popup = root.AddComponent<DictionaryPopup>();
            Transform& rootT = root.transform();

            // Positions are centres measured downwards, so the rows stack without touching:
            // heading 495 to 605, counter 618 to 702, word 715 to 845, description 860 to 1200.
            SceneObject& heading = Node(engine, "Heading", rootT, {540, 550}, {640, 110});
            AddLocalizedLabel(engine, heading, "Text", "dictionaryTitle", 72, Accent)
                .SetBestFit(true, 40);
            AddCloseButton(engine, root, popup);

            SceneObject& counter = Node(engine, "Counter", rootT, {540, 660}, {240, 84});
            AddImage(counter, "panel", Color::Hex(0xffd9a8));
            ui::Text& title = AddLabel(engine, counter, "Text", "", 46, Ink);

            SceneObject& wordObject = Node(engine, "Word", rootT, {540, 780}, {780, 130});
            ui::Text& word = AddLabel(engine, wordObject, "Text", "", 100, Accent);
            word.SetBestFit(true, 48);

            SceneObject& page =
                Node(engine, "DescriptionBackground", rootT, {540, 1030}, {780, 340});
            AddImage(page, "panel", Cream);
            ui::Text& description = AddLabel(engine, page, "Text", "", 54, Ink);
            description.SetWrap(true);
            description.rectTransform().SetOffsetMin({48, 36});
            description.rectTransform().SetOffsetMax({-48, -36});

            // The names matter: the buttons are looked up as "left" and "right" below, so a
            // renamed button would no longer be found there. They stand 190 to either side of the
            // middle.
            AddPopupButton(engine, root, popup, "left", {540 - 190, 1335}, "\u25C0");
            AddPopupButton(engine, root, popup, "right", {540 + 190, 1335}, "\u25B6");

            // Centred on the design's centre, so its children, which are placed as if their parent
            // stood there, can use the same coordinates as the rest of the popup.
            SceneObject& noWords = Node(engine, "NoWords", rootT, {540, 960}, {780, 700}, false);
            SceneObject& badge = Node(engine, "Badge", noWords.transform(), {540, 860}, {180, 180});
            AddImage(badge, "button_round");
            AddLabel(engine, badge, "Text", "i", 110, Color::White());
            SceneObject& note = Node(engine, "Note", noWords.transform(), {540, 1130}, {780, 300});
            AddImage(note, "panel", Cream);
            ui::Text& empty = AddLocalizedLabel(engine, note, "Text", "dictionaryEmpty", 54, Ink);
            empty.SetWrap(true);
            empty.rectTransform().SetOffsetMin({48, 36});
            empty.rectTransform().SetOffsetMax({-48, -36});

            popup.title = &title;
            popup.word = &word;
            popup.description = &description;
            popup.left = root.FindChild("left");
            popup.right = root.FindChild("right");
            popup.noWords = &noWords;
            // These two are the boxes behind the description and the counter, while description
            // and title above are the labels inside them. Hiding a box therefore takes its label
            // along.
            popup.dBackground = &page;
            popup.tBackground = &counter;
        }};
}

}  // namespace scene
