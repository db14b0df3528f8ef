#pragma once

#include <string>

// Why the ad service could not load or show an ad.
struct AdError {
    int code = 0;
    std::string description;
};
