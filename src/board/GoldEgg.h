#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

class GoldPanel;
class Transform;
class WordLetterTile;
namespace ui {
class Animator;
class Text;
}  // namespace ui

// A gold egg: flies from the gold panel into a cell of the word grid, wiggles there, and,
// once its letter is revealed, opens at the panel and pays 1 to 9 gold. The template also
// carries a rect transform; its animator has the triggers "Wave" and "Open", and the end of
// the opening animation calls Opened().
class GoldEgg : public Component {
public:
    // --- set by the scene ---
    Ref<ui::Animator> animator;
    // Where the paid gold starts its flight.
    Ref<Transform> midPoint;
    // "+" and the amount paid.
    Ref<ui::Text> text;

    // --- state ---
    // Seconds left of the flight, or before removal after opening.
    float timer = 0;
    // Flying into a cell.
    bool going = false;
    // Opened, waiting to be removed.
    bool disabling = false;
    // World position of the cell it flies to, and of where the flight began.
    Vector3 target;
    Vector3 initPosition;
    Ref<WordLetterTile> tile;

    // Length of the flight into a cell, seconds.
    static constexpr float FlightSeconds = 0.5f;
    // How long an opened egg stays, seconds.
    static constexpr float OpenedSeconds = 1.5f;

    // Fires the wiggle.
    void Wave();
    // Fires the opening.
    void Open();
    // The end of the opening animation: pays the gold.
    void Opened();
    // Starts the flight into `tile`'s cell; on landing the cell gets its own egg and this one
    // goes. When the cell's letter was shown meanwhile (a hint), the egg goes back to its
    // panel instead and opens there at once, as it would have in the cell.
    void go(WordLetterTile& tile);

    // The panel that sent or opens this egg; set by GoldPanel.
    void SetPanel(GoldPanel* panel);

protected:
    void Awake() override;
    void Update() override;

private:
    Ref<GoldPanel> panel_;
};
