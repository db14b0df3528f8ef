#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

class SceneObject;
namespace ui {
class Image;
class Text;
}  // namespace ui

// A letter cell of the word grid. The template carries, besides this component, a rect
// transform and a child "Letter" with the text label that shows the letter. A cell may hold
// a gold egg, which wiggles every 10 to 20 seconds until the cell's letter is revealed.
class WordLetterTile : public Component {
public:
    // --- set by the scene ---
    // The egg template.
    Prefab goldEgg;
    // The cell's picture, and how it looks while hidden or hinted and once its word is found
    // (found letters look like the tiles that flew in; bought letters stand out in colour).
    Ref<ui::Image> background;
    std::string hiddenSprite = "cell";
    std::string foundSprite = "tile_puzzle";
    Color hintedColor = Color::Hex(0xe0762b);
    Color foundColor = Color::White();

    enum class Look { Hidden, Hinted, Found };

    // --- state ---
    // The egg in this cell, or none.
    Ref<SceneObject> egg;
    // The cell size given at the last Reset.
    float tileHeight = 0;
    // Seconds to the egg's next wiggle; 0: no wiggling.
    float timer = 0;

    // Wiggle pauses, seconds (both ends possible).
    static constexpr float MinWaveSeconds = 10;
    static constexpr float MaxWaveSeconds = 20;

    // Readies a cell taken from the pool: no letter shown and no egg.
    void Reset(float tileHeight);
    // Puts an egg into the cell, three quarters of the cell in size; nothing if it has one
    // or if its letter is shown (such an egg could never open).
    void AddGoldEgg();
    // Hands the cell's egg, if any, to the gold panel to be opened.
    void OpenEgg();
    // Shows the cell's letter as bought (Hinted) or as part of a found word (Found); a found
    // cell stays found when a hint reaches it later.
    void SetLook(Look look);
    Look look() const { return look_; }
    // Shows `text` on the "Letter" child.
    void SetLetterText(const std::string& text);
    // The label of the "Letter" child, or nullptr.
    ui::Text* LetterLabel() const;
    // True when an egg is in the cell.
    bool HasEgg() const { return egg.get() != nullptr; }
    // The cell's letter is known (found, hinted or covered by a flying copy); the word grid
    // marks it. An egg lands only in a cell whose letter is still hidden.
    bool LetterShown() const { return letterShown_; }
    void SetLetterShown(bool shown) { letterShown_ = shown; }

protected:
    void Update() override;

private:
    float NextWaveTime();

    bool letterShown_ = false;
    Look look_ = Look::Hidden;
};
