/*
 * Copies a board's ids, size and letter tiles into a new board; the remaining fields keep their
 * defaults.
 */
#include "data/WordBoard.h"

WordBoard WordBoard::Copy() const {
    WordBoard copy;
    copy.categoryId = categoryId;
    copy.levelIndex = levelIndex;
    copy.size = size;
    // A zero or negative size gives no tiles; widening before multiplying keeps the product from
    // overflowing int.
    const std::size_t count = size > 0 ? static_cast<std::size_t>(size) * size : 0;
    copy.wordTiles.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const WordTile& tile = wordTiles.at(i);
        WordTile& made = copy.wordTiles.emplace_back();
        made.hasLetter = tile.hasLetter;
        made.letter = tile.letter;
        made.region = tile.region;
        made.regionLocked = tile.regionLocked;
        made.used = tile.used;
    }
    return copy;
}
