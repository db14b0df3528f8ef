#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "session/Popup.h"

class SceneObject;
namespace ui {
class Text;
}

// The dictionary ("Dictionary"): the descriptions of the words the player has found, one
// word a page, with a counter "position/total". Opened without data it shows the word
// found last; with {"word": WORD} (from the game screen's banner) it shows that word.
class DictionaryPopup : public Popup {
public:
    // --- set by the scene ---
    // The counter.
    Ref<ui::Text> title;
    Ref<ui::Text> word;
    Ref<ui::Text> description;
    // The paging buttons.
    Ref<SceneObject> left;
    Ref<SceneObject> right;
    // Shown instead of the pages when no found word has a description.
    Ref<SceneObject> noWords;
    // Backgrounds of the description and of the counter.
    Ref<SceneObject> dBackground;
    Ref<SceneObject> tBackground;

    // --- state ---
    // The index in `words` of the word shown.
    int head = 0;
    // The found words that have a description, in the order they were found.
    std::vector<std::string> words;

    // Collects the found words with a description and shows the chosen one, or the
    // no-words view when there is none.
    void Prepare(const PopupData* data) override;
    // Shows the word at `head`, its description, the counter and the paging buttons it has.
    void Set();
    // "close" closes the dictionary, "left" and "right" turn the page; every action clicks.
    void OnClick(const std::string& action) override;
};
