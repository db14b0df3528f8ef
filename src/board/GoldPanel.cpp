#include "board/GoldPanel.h"

#include <algorithm>
#include <string>

#include "board/GoldEgg.h"
#include "board/LetterBoard.h"
#include "board/WordLetterTile.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/system/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "session/GameManager.h"
#include "session/Session.h"

namespace {

void CheckBoardComplete() {
    if (GameManager* session = Session::Current()) {
        session->CheckBoardComplete();
    }
}

// A popup that opened meanwhile keeps the board locked; its closing unlocks it.
void UnlockUnlessPopup(LetterBoard* board) {
    GameManager* session = Session::Current();
    if (board != nullptr && !(session != nullptr && session->HasPopup())) {
        board->Unlock();
    }
}

}  // namespace

void GoldPanel::Awake() {
    if (RectTransform* rect = gameObject().rectTransform()) {
        initialPosition_ = rect->anchoredPosition();
    }
}

void GoldPanel::OnEnable() {
    Activate(false);
}

SceneObject* GoldPanel::openingEgg() const {
    return egg_.get();
}

void GoldPanel::Activate(bool isActive) {
    if (ui::Image* picture = image.get()) {
        picture->SetEnabled(isActive);
    }
    panelActive_ = isActive;
    RectTransform* rect = gameObject().rectTransform();
    if (isActive) {
        if (rect != nullptr) {
            rect->SetAnchoredPosition(initialPosition_);
        }
        if (characterSet) {
            characterSet();
        }
    } else if (rect != nullptr) {
        rect->SetAnchoredPosition({initialPosition_.x, HiddenY});
    }
}

void GoldPanel::BringGoldEgg(const std::vector<Ref<WordLetterTile>>& tiles) {
    if (tiles.empty()) {
        UnlockUnlessPopup(letterBoard.get());
        return;
    }
    Activate(true);
    bringing_ = true;
    leaving_ = false;
    if (tiles.size() > eggPositions.size()) {
        Log::Error("[GoldPanel] " + std::to_string(tiles.size()) + " eggs asked for; only " +
                   std::to_string(eggPositions.size()) + " are brought.");
    }
    Transform* parent = eggPlace ? eggPlace.get() : &transform();
    const std::size_t count = std::min(tiles.size(), eggPositions.size());
    for (std::size_t i = 0; i < count; ++i) {
        Ref<SceneObject> made = engine().Instantiate(goldEgg, parent);
        GoldEgg* incoming = made->GetComponent<GoldEgg>();
        if (incoming == nullptr) {
            Log::Error("[GoldPanel] The egg template has no GoldEgg.");
            Object::Destroy(made.get());
            continue;
        }
        made->transform().SetLocalPosition({0, 0, 0});
        made->transform().SetLocalEulerZ(0);
        made->transform().SetLocalScale({1, 1, 1});
        if (RectTransform* rect = made->rectTransform()) {
            rect->SetAnchoredPosition(eggPositions[i]);
        }
        flyingTiles_.push_back(tiles[i]);
        flyingEggs_.emplace_back(incoming);
    }
    if (ui::Animator* a = animator.get()) {
        a->SetTrigger("Come");
    } else {
        // Without the panel's animation the eggs leave as if it had come.
        Came();
    }
}

void GoldPanel::Came() {
    time_ = 0;
    flying_ = true;
    flyingStart_ = true;
}

void GoldPanel::Gone() {
    bringing_ = false;
    leaving_ = false;
    FinishWhenIdle();
}

void GoldPanel::FinishWhenIdle() {
    if (egg_ || !eggPool_.empty()) {
        return;  // the opening's Next() finishes
    }
    Activate(false);
    UnlockUnlessPopup(letterBoard.get());
    CheckBoardComplete();
}

void GoldPanel::Landed(GoldEgg& landed) {
    std::erase_if(landingEggs_, [&](const Ref<GoldEgg>& e) { return e.get() == &landed; });
    LeaveWhenDone();
}

void GoldPanel::LeaveWhenDone() {
    // An egg destroyed on its way (its board torn down) will not land.
    std::erase_if(landingEggs_, [](const Ref<GoldEgg>& e) { return !e; });
    if (!bringing_ || leaving_ || flying_ || !flyingEggs_.empty() || !landingEggs_.empty() ||
        egg_ || !eggPool_.empty()) {
        return;
    }
    leaving_ = true;
    if (ui::Animator* a = animator.get()) {
        a->SetTrigger("Go");
    } else {
        Gone();
    }
}

void GoldPanel::OpenEgg(SceneObject& egg) {
    if (egg_) {
        eggPool_.emplace_back(&egg);
        return;
    }
    if (LetterBoard* board = letterBoard.get()) {
        board->Lock(false);
    }
    egg_ = &egg;
    animate_ = true;
    if (panelActive_) {
        StartOpening(egg);
        return;
    }
    // Busy from now on (the board's completion waits), but out of sight for a moment. The
    // egg is the panel's already, where it is, so that a new setup of its board keeps it.
    panelActive_ = true;
    revealing_ = true;
    time_ = -RevealSeconds;
    egg.transform().SetParent(&transform(), true);
}

void GoldPanel::StartOpening(SceneObject& egg) {
    revealing_ = false;
    const Vector3 at = egg.transform().position();
    const bool waited = egg.transform().parent() == &transform();
    Activate(true);
    if (waited) {
        // The panel came: the egg leaves from where it waited.
        egg.transform().SetPosition(at);
    } else {
        egg.transform().SetParent(&transform(), true);
    }
    RectTransform* rect = egg.rectTransform();
    prevPosition_ = rect != nullptr ? rect->anchoredPosition() : Vector2{};
    prevScale_ = egg.transform().localScale().x;
    time_ = 0;
    if (GoldEgg* opening = egg.GetComponent<GoldEgg>()) {
        opening->SetPanel(this);
    }
}

void GoldPanel::Next() {
    egg_ = nullptr;
    // Eggs destroyed while they waited (their board was left) are skipped.
    while (!eggPool_.empty() && !eggPool_.front()) {
        eggPool_.pop_front();
    }
    if (eggPool_.empty()) {
        // While eggs are still being brought, the panel's "Go" ends its work.
        if (bringing_) {
            LeaveWhenDone();
        } else {
            FinishWhenIdle();
        }
        return;
    }
    SceneObject& next = *eggPool_.front();
    eggPool_.pop_front();
    OpenEgg(next);
}

void GoldPanel::MoveOpeningEgg(float dt) {
    time_ += dt;
    if (revealing_) {
        if (time_ < 0) {
            return;
        }
        if (SceneObject* waiting = egg_.get()) {
            StartOpening(*waiting);
        }
        // An egg gone meanwhile is skipped below.
        time_ = 0;
        revealing_ = false;
    }
    if (time_ >= MoveSeconds) {
        time_ = MoveSeconds;
        animate_ = false;
    }
    SceneObject* opening = egg_.get();
    if (opening == nullptr) {
        // The egg went away on its way to the centre: nothing will open, so move on.
        animate_ = false;
        Next();
        return;
    }
    const float f = time_ / MoveSeconds;
    const float p = prevScale_ + (1 - prevScale_) * f;
    opening->transform().SetLocalScale({p, p, 1});
    if (RectTransform* rect = opening->rectTransform()) {
        rect->SetAnchoredPosition(prevPosition_ * (1 - f));
    }
    if (!animate_) {
        if (GoldEgg* arrived = opening->GetComponent<GoldEgg>()) {
            arrived->Open();
        }
    }
}

void GoldPanel::DispatchEggs(float dt) {
    time_ += dt;
    const float wait = flyingStart_ ? FirstEggDelay : NextEggDelay;
    if (time_ < wait) {
        return;
    }
    time_ = 0;
    flyingStart_ = false;
    if (!flyingEggs_.empty()) {
        Ref<GoldEgg> leaving = flyingEggs_.front();
        Ref<WordLetterTile> cell = flyingTiles_.front();
        flyingEggs_.erase(flyingEggs_.begin());
        flyingTiles_.erase(flyingTiles_.begin());
        if (GoldEgg* e = leaving.get()) {
            WordLetterTile* c = cell.get();
            if (c == nullptr) {
                Object::Destroy(&e->gameObject());
            } else if (c->LetterShown()) {
                // A hint showed the cell's letter before the egg left: it opens here and
                // pays, as it would have in its cell.
                OpenEgg(e->gameObject());
            } else {
                e->SetPanel(this);
                e->go(*c);
                landingEggs_.push_back(leaving);
            }
        }
    }
    if (flyingEggs_.empty()) {
        flying_ = false;
        LeaveWhenDone();
    }
}

void GoldPanel::Update() {
    const float dt = engine().time().deltaTime;
    if (animate_) {
        MoveOpeningEgg(dt);
    } else if (flying_) {
        DispatchEggs(dt);
    } else if (bringing_ && !leaving_) {
        LeaveWhenDone();
    }
}
