#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/Sprite.h"

class RectTransform;
namespace ui {
class Image;
class Text;
}  // namespace ui

// One letter of the letter board. The template carries, besides this component, the
// background image, the letter's text label, a canvas group (its alpha dims the tile) and
// a rect transform; tiles come from the session's letter-tile pool.
class LetterTile : public Component {
public:
    // --- set by the scene ---
    Ref<ui::Image> backgroundImage;
    Ref<ui::Text> letterText;
    Color letterNormalColor;
    Color letterSelectedColor;
    // The look of copies that fly into the word grid.
    Color letterPuzzleColor;
    ui::Sprite normalSprite;
    ui::Sprite selectedSprite;
    ui::Sprite puzzleSprite;

    // Selected or normal look; selecting plays "Letter".
    void SetSelected(bool selected);
    // The puzzle look: puzzle background and letter colour.
    void SetPuzzle();
    // A short shake from side to side: the letters spelled nothing.
    void Shake();
    bool Shaking() const { return shakeLeft_ > 0; }

    static constexpr float ShakeSeconds = 0.35f;
    // How far the tile swings, canvas units.
    static constexpr float ShakeAmplitude = 16;
    // A duplicate of this tile in the puzzle look, beside it under the same parent, for the
    // flight into the word grid; the tile itself is not changed. Throws std::runtime_error
    // when there is no session to take the tile template from.
    RectTransform& Copy();

    int TileIndex() const { return tileIndex_; }
    void SetTileIndex(int index) { tileIndex_ = index; }
    bool Selected() const { return selected_; }
    bool Found() const { return found_; }
    // A found tile cannot be selected.
    void SetFound(bool found) { found_ = found; }
    char16_t Letter() const { return letter_; }
    // Sets the letter and shows it on the label (the character 0 shows nothing).
    void SetLetter(char16_t letter);
    ui::Text* LetterText() const { return letterText.get(); }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void StopShake();

    float shakeLeft_ = 0;
    int tileIndex_ = 0;
    bool selected_ = false;
    bool found_ = false;
    char16_t letter_ = 0;
};
