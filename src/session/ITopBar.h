#pragma once

#include <string>

#include "platform/math/Vector3.h"

// What the session needs of the top bar.
class ITopBar {
public:
    virtual ~ITopBar() = default;
    // Sets the title.
    virtual void SetText(const std::string& text) = 0;
    // Coins fly from a world position to the balance.
    virtual void AddGoldAnimation(int value, Vector3 position) = 0;
    // Coins fly from the balance to the hint button.
    virtual void RemoveGoldAnimation(int value) = 0;
};
