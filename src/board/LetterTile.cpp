/*
 * Shows one letter of the board and switches its sprite and colour between normal, selected and
 * puzzle looks. A shake is a countdown that Update turns into a fading sideways swing, and
 * disabling the tile ends it centred. Copy builds a duplicate from the session's template and
 * carries over geometry and state.
 */
#include "board/LetterTile.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/text/Utf.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/GameManager.h"
#include "session/Session.h"

void LetterTile::SetSelected(bool selected) {
    selected_ = selected;
    if (ui::Image* background = backgroundImage.get()) {
        background->SetSprite(selected ? selectedSprite : normalSprite);
    }
    if (ui::Text* label = letterText.get()) {
        label->SetColor(selected ? letterSelectedColor : letterNormalColor);
    }
    // Deselecting is silent, so clearing a long selection plays nothing.
    if (selected) {
        Session::PlayEffect("Letter");
    }
}

// Changes the look only; selected_ keeps its value, and the next SetSelected replaces this look.
void LetterTile::SetPuzzle() {
    if (ui::Image* background = backgroundImage.get()) {
        background->SetSprite(puzzleSprite);
    }
    if (ui::Text* label = letterText.get()) {
        label->SetColor(letterPuzzleColor);
    }
}

void LetterTile::Shake() {
    shakeLeft_ = ShakeSeconds;
}

void LetterTile::StopShake() {
    // Without a running shake the position is left alone, wherever the tile has been placed.
    if (shakeLeft_ > 0) {
        shakeLeft_ = 0;
        // The tile sits at the centre of its holder.
        transform().SetLocalPosition({0, 0, 0});
    }
}

void LetterTile::Update() {
    if (shakeLeft_ <= 0) {
        return;
    }
    // Kept in a local because StopShake acts only while shakeLeft_ is positive; storing the
    // expired value first would leave the tile off centre.
    const float left = shakeLeft_ - engine().time().deltaTime;
    if (left <= 0) {
        StopShake();
        return;
    }
    shakeLeft_ = left;
    const float t = 1.0f - shakeLeft_ / ShakeSeconds;
    // Three full swings as t runs from 0 to 1, shrinking to nothing: at t = 0.25 the sine is -1
    // and x is -0.75 of the amplitude.
    const float x = ShakeAmplitude * std::sin(t * 6 * 3.14159265f) * (1.0f - t);
    transform().SetLocalPosition({x, 0, 0});
}

void LetterTile::OnDisable() {
    StopShake();
}

void LetterTile::SetLetter(char16_t letter) {
    letter_ = letter;
    if (ui::Text* label = letterText.get()) {
        label->SetText(letter == 0 ? std::string() : Utf::ToUtf8(std::u16string(1, letter)));
    }
}

RectTransform& LetterTile::Copy() {
    GameManager* session = Session::Current();
    if (session == nullptr) {
        throw std::runtime_error("LetterTile.Copy: there is no session with the tile template");
    }
    RectTransform* own = gameObject().rectTransform();
    if (own == nullptr) {
        throw std::runtime_error("LetterTile.Copy: the tile has no rect transform");
    }
    // The tile was made from the session's template; a fresh copy of it, given this tile's
    // state, is the duplicate.
    Ref<SceneObject> copy = engine().Instantiate(session->letterTilePrefab, own->parent());
    RectTransform* rect = copy->rectTransform();
    LetterTile* tile = copy->GetComponent<LetterTile>();
    if (rect == nullptr || tile == nullptr) {
        // Destroyed before throwing, so no half-made copy stays in the scene.
        Object::Destroy(copy.get());
        throw std::runtime_error("LetterTile.Copy: the tile template makes no letter tile");
    }
    rect->SetAnchors(own->anchorMin(), own->anchorMax());
    rect->SetPivot(own->pivot());
    rect->SetSizeDelta(own->sizeDelta());
    rect->SetLocalRotation(own->localRotation());
    rect->SetAnchoredPosition(own->anchoredPosition());
    rect->SetLocalScale(own->localScale());
    tile->SetTileIndex(tileIndex_);
    tile->SetFound(found_);
    tile->SetLetter(letter_);
    // Set directly because SetSelected would play the letter sound; SetPuzzle below decides the
    // look.
    tile->selected_ = selected_;
    if (ui::CanvasGroup* group = copy->GetComponent<ui::CanvasGroup>()) {
        group->SetAlpha(1.0f);
    }
    tile->SetPuzzle();
    return *rect;
}
