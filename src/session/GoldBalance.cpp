/*
 * Updates the balance whether or not the sounds and top bar are linked.
 */
#include "session/GoldBalance.h"

#include "session/SaturatingAdd.h"

void GoldBalance::Spend(int price) {
    balance_ -= price;
    if (ITopBar* bar = topBar_.get()) {
        bar->RemoveGoldAnimation(price);
    }
}

void GoldBalance::Add(int number, Vector3 position) {
    if (ISounds* s = sounds_.get()) {
        s->PlayEffect("Purchased");
    }
    balance_ = SaturatingAdd(balance_, number);
    // Must follow the addition, since Save snapshots the session and would otherwise store the old
    // balance.
    save_();
    if (ITopBar* bar = topBar_.get()) {
        bar->AddGoldAnimation(number, position);
    }
}
