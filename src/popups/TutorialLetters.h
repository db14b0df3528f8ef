#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ui {
class Text;
}

// Spells the localized text of a key across the letter labels of a tutorial picture (the
// tiles of a small board, the cells of a word), one letter a label, so that the pictures
// show words of the player's language. It refreshes whenever it is shown.
class TutorialLetters : public Component {
public:
    // --- set by the scene ---
    std::string key;
    // Label k shows letter k of the text (letter indices[k] when indices are given); labels
    // past its end show nothing.
    std::vector<Ref<ui::Text>> labels;
    std::vector<std::size_t> indices;

    // Fills the labels from the current language's text.
    void Refresh();

protected:
    void OnEnable() override { Refresh(); }
};
