#pragma once

#include <string>

// The answer of the weekly endpoint: a puzzle id and its level line.
struct WeeklyPuzzle {
    int id = 0;
    std::string level;
    // Sent by the endpoint but not used: the weekly reward is fixed.
    int prize = 0;
};
