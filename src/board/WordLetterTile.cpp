/*
 * Drives one grid cell: the look of its background and letter, and the life of the egg it may
 * hold. Reset returns a cell to its empty state and sets the size that AddGoldEgg scales by, so it
 * has to run before an egg is added. The timer field links the egg methods: AddGoldEgg starts it,
 * Update counts it down, and OpenEgg and Reset stop it.
 */
#include "board/WordLetterTile.h"

#include <algorithm>
#include <string>

#include "board/GoldEgg.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Random.h"
#include "platform/system/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/GameManager.h"
#include "session/Session.h"

ui::Text* WordLetterTile::LetterLabel() const {
    SceneObject* letter = gameObject().FindChild("Letter");
    return letter != nullptr ? letter->GetComponent<ui::Text>() : nullptr;
}

void WordLetterTile::SetLetterText(const std::string& text) {
    if (ui::Text* label = LetterLabel()) {
        label->SetText(text);
    }
}

void WordLetterTile::SetLook(Look look) {
    // Only Found to Hinted is refused. Found to Hidden passes, which lets Reset clear a cell whose
    // word was found.
    if (look_ == Look::Found && look == Look::Hinted) {
        return;
    }
    look_ = look;
    if (ui::Image* image = background.get()) {
        image->SetSprite(ui::Sprite(look == Look::Found ? foundSprite : hiddenSprite));
    }
    if (ui::Text* label = LetterLabel()) {
        label->SetColor(look == Look::Hinted ? hintedColor : foundColor);
    }
}

void WordLetterTile::Reset(float height) {
    tileHeight = height;
    letterShown_ = false;
    SetLook(Look::Hidden);
    SetLetterText("");
    if (SceneObject* old = egg.get()) {
        // An egg handed to the gold panel belongs to the panel now: destroying it mid-opening
        // would leave the panel waiting for it for good.
        if (old->transform().parent() == &transform()) {
            old->transform().SetParent(nullptr);
            Object::Destroy(old);
        }
        timer = 0;
        // The reference is dropped even when the egg has moved to another parent, so the cell can
        // take a new one.
        egg = nullptr;
    }
}

float WordLetterTile::NextWaveTime() {
    return engine().random().Range(MinWaveSeconds, MaxWaveSeconds);
}

void WordLetterTile::AddGoldEgg() {
    if (egg || letterShown_) {
        return;
    }
    if (!goldEgg.build) {
        Log::Error("[WordLetterTile] The cell has no egg template.");
        return;
    }
    Ref<SceneObject> made = engine().Instantiate(goldEgg, &transform());
    egg = made;
    RectTransform* rect = made->rectTransform();
    if (rect == nullptr) {
        Log::Error("[WordLetterTile] The egg template has no rect transform.");
        return;
    }
    rect->SetLocalPosition({0, 0, 0});
    rect->SetLocalEulerZ(0);
    rect->SetAnchoredPosition({0, 0});
    const Rect own = rect->rect();
    // The smaller factor wins, so the egg fits both ways. With tileHeight 80 and an egg of 100 by
    // 120, the factors are 0.6 and 0.5; s is 0.5 and the egg shows as 50 by 60, shifted down by
    // 30. A side of zero length gives factor 0, which avoids the division but scales the egg to
    // nothing.
    const float byWidth = own.width > 0 ? 0.75f * tileHeight / own.width : 0;
    const float byHeight = own.height > 0 ? 0.75f * tileHeight / own.height : 0;
    const float s = std::min(byWidth, byHeight);
    timer = NextWaveTime();
    rect->SetLocalScale({s, s, 1});
    // The egg sits half its scaled height below the cell's centre.
    rect->SetAnchoredPosition({0, -0.5f * s * own.height});
}

void WordLetterTile::OpenEgg() {
    SceneObject* current = egg.get();
    if (current == nullptr) {
        return;
    }
    // Wiggling stops even if no panel is found. The egg reference stays set; Reset later checks
    // the egg's parent to decide whether to destroy it.
    timer = 0;
    GameManager* session = Session::Current();
    IGoldPanel* panel = session != nullptr ? session->goldPanel.get() : nullptr;
    if (panel == nullptr) {
        Log::Error("[WordLetterTile] There is no gold panel to open the egg.");
        return;
    }
    panel->OpenEgg(*current);
}

void WordLetterTile::Update() {
    if (timer <= 0) {
        return;
    }
    timer -= engine().time().deltaTime;
    if (timer <= 0) {
        // The new pause ignores any overshoot, so a long frame causes one wave at most.
        timer = NextWaveTime();
        if (SceneObject* current = egg.get()) {
            if (GoldEgg* goldEggComponent = current->GetComponent<GoldEgg>()) {
                goldEggComponent->Wave();
            }
        }
    }
}
