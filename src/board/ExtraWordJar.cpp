/*
 * Animates the jar with three countdowns, for flight, bounce and shake, each run down in Update
 * and idle at 0. Take starts a flight, and its end calls Land, which hides the flying copy, starts
 * the bounce and refreshes the count. The count is read from the session, not kept here.
 */
#include "board/ExtraWordJar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"
#include "session/GameManager.h"
#include "session/Session.h"

void ExtraWordJar::OnEnable() {
    Refresh();
}

// There is one flying copy, so a call during a flight restarts it with the new word and origin.
// The earlier word then has no landing of its own; the next Refresh still shows the session's full
// count.
void ExtraWordJar::Take(const std::string& word, Vector3 from) {
    Transform* moving = flight.get();
    if (moving == nullptr) {
        Land();
        return;
    }
    if (ui::Text* text = flyingWord.get()) {
        text->SetText(word);
    }
    moving->gameObject().SetActive(true);
    moving->SetPosition(from);
    moving->SetLocalScale({1, 1, 1});
    from_ = from;
    flightLeft_ = FlightSeconds;
}

void ExtraWordJar::Shake() {
    shakeLeft_ = ShakeSeconds;
}

void ExtraWordJar::Refresh() {
    ui::Text* text = countText.get();
    const GameManager* session = Session::Current();
    if (text == nullptr || session == nullptr) {
        return;
    }
    // At 10 words a reward, 13 words show as "3/10" and 10 words as "0/10".
    const int inRound = session->ExtraWordCount() % GameManager::ExtraWordsPerReward;
    text->SetText(std::to_string(inRound) + "/" + std::to_string(GameManager::ExtraWordsPerReward));
}

Vector3 ExtraWordJar::JarPosition() const {
    const Transform* t = jar.get();
    return t != nullptr ? t->position() : transform().position();
}

void ExtraWordJar::Land() {
    flightLeft_ = 0;
    if (Transform* moving = flight.get()) {
        moving->gameObject().SetActive(false);
    }
    bounceLeft_ = BounceSeconds;
    Refresh();
}

void ExtraWordJar::Update() {
    const float dt = engine().time().deltaTime;
    if (flightLeft_ > 0) {
        flightLeft_ = std::max(0.0f, flightLeft_ - dt);
        if (Transform* moving = flight.get()) {
            // Ease out: quick off the board, settling into the jar.
            const float t = 1.0f - flightLeft_ / FlightSeconds;
            // Halfway through the time, t = 0.5 gives 0.75 of the way and a scale of 0.475; the
            // word arrives at scale 0.3.
            const float eased = 1.0f - (1.0f - t) * (1.0f - t);
            const Vector3 to = JarPosition();
            moving->SetPosition(from_ + (to - from_) * eased);
            const float scale = 1.0f - 0.7f * eased;
            moving->SetLocalScale({scale, scale, 1});
        }
        if (flightLeft_ <= 0) {
            Land();
        }
    }
    Transform* picture = jar.get();
    if (picture == nullptr) {
        return;
    }
    if (bounceLeft_ > 0) {
        bounceLeft_ = std::max(0.0f, bounceLeft_ - dt);
        const float t = 1.0f - bounceLeft_ / BounceSeconds;
        // Half a sine wave: the scale rises from 1 to 1.25 at mid-bounce and is back at 1 when the
        // time is up.
        const float scale = 1.0f + 0.25f * std::sin(t * 3.14159265f);
        picture->SetLocalScale({scale, scale, 1});
    }
    if (shakeLeft_ > 0) {
        shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
        const float t = 1.0f - shakeLeft_ / ShakeSeconds;
        // Two full swings whose reach shrinks from 12 degrees to nothing; the factor 1 - t is 0 in
        // the last frame, which leaves the jar upright.
        picture->SetLocalEulerZ(12.0f * std::sin(t * 4 * 3.14159265f) * (1.0f - t));
    }
}
