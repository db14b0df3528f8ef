#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "session/IGoldPanel.h"

class GoldEgg;
class LetterBoard;
class SceneObject;
class Transform;
class WordLetterTile;
namespace ui {
class Animator;
class Image;
}  // namespace ui

// The panel that brings new gold eggs on screen and sends them into their cells, and at
// which eggs open when their letters are revealed. While it is busy the letter board is
// locked and the session holds back the completion of the board. Idle, it waits far below
// the screen. Its animator has the triggers "Come" and "Go"; the ends of those animations
// call Came() and Gone(). The panel goes ("Go") only once every egg it sent has landed and
// no egg is opening, whatever the lengths of the clips.
class GoldPanel : public Component, public IGoldPanel {
public:
    // --- set by the scene ---
    // The egg template.
    Prefab goldEgg;
    Ref<LetterBoard> letterBoard;
    Ref<ui::Animator> animator;
    // Enabled only while the panel is active.
    Ref<ui::Image> image;
    // Starts the mascot on the panel; empty while there is no mascot.
    std::function<void()> characterSet;
    // Parent of the incoming eggs.
    Ref<Transform> eggPlace;

    // Anchored positions of incoming eggs under eggPlace, by egg number.
    std::vector<Vector2> eggPositions{{0, 0}, {-140, 0}, {140, 0}, {-100, 20}, {100, 20}};

    // Seconds before the first incoming egg leaves, and between the later ones.
    static constexpr float FirstEggDelay = 2.0f;
    static constexpr float NextEggDelay = 0.2f;
    // Seconds an opening egg takes to reach the panel's centre.
    static constexpr float MoveSeconds = 0.5f;
    // Seconds an egg stays in its cell before the hidden panel comes for it: the word that
    // revealed it lands in sight first.
    static constexpr float RevealSeconds = 0.45f;
    // Where the idle panel waits, anchored y.
    static constexpr float HiddenY = -5000;

    // Brings one new egg for each cell; with no cells it only unlocks the letter board. At
    // most as many eggs as eggPositions has.
    void BringGoldEgg(const std::vector<Ref<WordLetterTile>>& tiles);
    // Opens `egg` at the panel, or queues it while another egg is opening.
    void OpenEgg(SceneObject& egg) override;
    // Shows or hides the panel.
    void Activate(bool isActive);
    // IGoldPanel: the panel is in view and busy.
    bool panelActive() const override { return panelActive_; }
    // After an opening: the next queued egg, or done.
    void Next();
    // The ends of the "Come" and "Go" animations.
    void Came();
    void Gone();
    // An egg sent by this panel has ended its flight (in its cell, or back here to open).
    void Landed(GoldEgg& egg);

    // --- state, for tests and the state dump ---
    SceneObject* openingEgg() const;
    std::size_t queuedEggs() const { return eggPool_.size(); }
    std::size_t incomingEggs() const { return flyingEggs_.size(); }
    bool flying() const { return flying_; }
    bool animate() const { return animate_; }
    Vector2 initialPosition() const { return initialPosition_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void MoveOpeningEgg(float dt);
    // Shows the panel and takes the opening egg from its cell to the panel's centre.
    void StartOpening(SceneObject& egg);
    void DispatchEggs(float dt);
    // Triggers "Go" once the eggs brought are all sent and landed and none is opening.
    void LeaveWhenDone();
    // Idle again when no egg is opening or queued: hidden, the board unlocked, and a board
    // completed meanwhile finished.
    void FinishWhenIdle();

    Ref<SceneObject> egg_;
    std::deque<Ref<SceneObject>> eggPool_;
    float time_ = 0;
    float prevScale_ = 1;
    Vector2 prevPosition_;
    bool animate_ = false;
    // The opening egg waits in its cell for the panel to come (time_ counts up to 0).
    bool revealing_ = false;
    bool flying_ = false;
    bool flyingStart_ = false;
    bool panelActive_ = false;
    Vector2 initialPosition_;
    std::vector<Ref<GoldEgg>> flyingEggs_;
    std::vector<Ref<WordLetterTile>> flyingTiles_;
    // From BringGoldEgg until the end of "Go"; "Go" has been triggered.
    bool bringing_ = false;
    bool leaving_ = false;
    // Eggs sent and still on their way to their cells.
    std::vector<Ref<GoldEgg>> landingEggs_;
};
