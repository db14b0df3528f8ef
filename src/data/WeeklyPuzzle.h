#pragma once

#include <string>

// The answer of the weekly endpoint: a puzzle id and its level line.
struct WeeklyPuzzle {
    // Ids are the weeks of the endpoint's seasons, counted from 1. One beyond this cannot be
    // a week (it is about 19,000 years of them) and would leave no greater id for every
    // later puzzle.
    static constexpr int MaxId = 1'000'000;

    int id = 0;
    std::string level;
    // Sent by the endpoint but not used: the weekly reward is fixed.
    int prize = 0;
};
