#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "components/ISounds.h"
#include "platform/core/Component.h"

// Records the sound effects asked for, in place of the synthesised ones.
struct RecordingSounds : Component, ISounds {
    void PlayEffect(const std::string& type) override { played.push_back(type); }
    int Count(const std::string& type) const {
        return static_cast<int>(std::count(played.begin(), played.end(), type));
    }
    std::vector<std::string> played;
};
