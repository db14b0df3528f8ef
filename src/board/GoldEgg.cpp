/*
 * Runs a gold egg through two timed phases that share one timer: the flight into a cell, and the
 * short stay after opening. Landing either gives the cell its own egg and destroys this one, or
 * hands this one to the panel to open. Open only fires the animation; Opened pays the gold and
 * starts the stay, after which the panel is told to go on.
 */
#include "board/GoldEgg.h"

#include <string>

#include "board/GoldPanel.h"
#include "board/WordLetterTile.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "platform/system/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"
#include "session/GameManager.h"
#include "session/Session.h"

void GoldEgg::Awake() {
    if (ui::Text* label = text.get()) {
        label->SetText("");
    }
}

void GoldEgg::Wave() {
    if (ui::Animator* a = animator.get()) {
        a->SetTrigger("Wave");
    }
}

void GoldEgg::Open() {
    if (ui::Animator* a = animator.get()) {
        a->SetTrigger("Open");
    }
    Session::PlayEffect("Egg");
}

void GoldEgg::SetPanel(GoldPanel* panel) {
    panel_ = panel;
}

void GoldEgg::Opened() {
    // 1 to 9: the upper bound is exclusive.
    const int amount = engine().random().Range(1, 10);
    if (ui::Text* label = text.get()) {
        std::string caption = "+";
        caption += std::to_string(amount);
        label->SetText(caption);
    }
    if (GameManager* session = Session::Current()) {
        const Vector3 from = midPoint ? midPoint->position() : transform().position();
        session->AddGold(amount, from);
    } else {
        Log::Error("[GoldEgg] There is no session to pay the gold to.");
    }
    // Set even when there was no session to pay: the end of this countdown calls the panel's
    // Next(), without which the panel would stay busy with this egg.
    timer = OpenedSeconds;
    disabling = true;
}

void GoldEgg::go(WordLetterTile& cell) {
    tile = &cell;
    target = cell.transform().position();
    initPosition = transform().position();
    timer = FlightSeconds;
    going = true;
}

void GoldEgg::Update() {
    const float dt = engine().time().deltaTime;
    if (going) {
        timer -= dt;
        // The factor 2 is 1 / FlightSeconds and must change with it: at 0.25 s left the egg is 2 *
        // 0.25 = half of the way. Only x and y follow the step; z stays as it was at the start.
        const Vector3 step = (target - initPosition) * (2 * (FlightSeconds - timer));
        transform().SetPosition({initPosition.x + step.x, initPosition.y + step.y, initPosition.z});
        if (timer <= 0) {
            timer = -1;
            going = false;
            WordLetterTile* cell = tile.get();
            GoldPanel* panel = panel_.get();
            if (cell != nullptr && !cell->LetterShown()) {
                cell->AddGoldEgg();
                Object::Destroy(&gameObject());
            } else if (panel != nullptr && cell != nullptr) {
                // Its letter was revealed during the flight: an egg in a shown cell would
                // never open, so it opens now.
                panel->OpenEgg(gameObject());
            } else {
                Object::Destroy(&gameObject());
            }
            // Must come after OpenEgg: by then the egg is the panel's opening or queued one, so
            // Landed does not find the panel idle and send it away.
            if (panel != nullptr) {
                panel->Landed(*this);
            }
        }
    }
    if (disabling) {
        timer -= dt;
        if (timer <= 0) {
            disabling = false;
            timer = -1;
            // Next() lets go of this egg and starts the next one in the queue, or lets the panel
            // finish.
            if (GoldPanel* panel = panel_.get()) {
                panel->Next();
            }
            Object::Destroy(&gameObject());
        }
    }
}
