#pragma once

#include <functional>
#include <utility>

#include "components/ISounds.h"
#include "platform/math/Vector3.h"
#include "session/ComponentLink.h"
#include "session/ITopBar.h"

// The player's gold: the balance, and what earning and spending it show and sound. Every
// change is saved through the callback given.
class GoldBalance {
public:
    // The sounds and the top bar are the session's links, set by the scene.
    GoldBalance(ComponentLink<ISounds>& sounds, ComponentLink<ITopBar>& topBar,
                std::function<void()> save)
        : sounds_(sounds), topBar_(topBar), save_(std::move(save)) {}

    int Balance() const { return balance_; }
    // The balance read from a save file or given at a fresh start.
    void SetBalance(int golds) { balance_ = golds; }
    bool CanSpend(int price) const { return balance_ >= price; }
    // Takes `price` off the balance and shows it leaving the top bar; the caller has had
    // CanSpend answer true, and saves.
    void Spend(int price);
    // Adds `number` with the purchase sound and saves, the coins flying from `position`.
    void Add(int number, Vector3 position);

private:
    ComponentLink<ISounds>& sounds_;
    ComponentLink<ITopBar>& topBar_;
    std::function<void()> save_;
    int balance_ = 0;
};
