#pragma once

// The wall clock of the running game.
class WallClock {
public:
    // Milliseconds since 1970-01-01 00:00 UTC, from the current engine's clock (a fake clock
    // in tests and scripts).
    static double NowMs();
};
