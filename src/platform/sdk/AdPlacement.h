#pragma once

#include <string>

// A rewarded-video placement as the ad service reports it with a reward.
struct AdPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};
