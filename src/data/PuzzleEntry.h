#pragma once

// One entry of a level's puzzle field, "start;word;direction": where an answer word lies in
// the crossword.
struct PuzzleEntry {
    // Each next letter one row lower.
    static constexpr int Down = 1;
    // Each next letter one column to the right.
    static constexpr int Across = 2;

    // The cell of the first letter, counted row by row in a grid puzzleDimension columns wide.
    int start = 0;
    // The word's number in the level's words, from 1.
    int word = 0;
    // Down or Across; any other value places nothing.
    int direction = 0;

    bool operator==(const PuzzleEntry&) const = default;
};
