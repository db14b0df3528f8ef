#pragma once

#include <string>

// The sound effects.
class ISounds {
public:
    virtual ~ISounds() = default;
    // Plays the effect named `type` once.
    virtual void PlayEffect(const std::string& type) = 0;
};
