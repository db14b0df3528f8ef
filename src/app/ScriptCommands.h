#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"

struct BoardState;
class GameManager;
class GameScene;
class ScriptRunner;
class ScriptTarget;

// The script commands that reach into the game's scene: start, find, drag-tiles, solve,
// click, click-path and play-through.
class ScriptCommands {
public:
    // Adds the commands to `runner`; they drive `target` and keep `scene` alive.
    static void Register(const std::shared_ptr<GameScene>& scene, ScriptRunner& runner,
                         ScriptTarget& target);

    // The centre of letter-board tile `index` in design pixels; throws std::out_of_range
    // for a tile that does not exist.
    static Vector2 TileDesignCenter(const GameScene& scene, int index);
    // A path of adjacent, distinct tiles of `state`'s letter board that spells `word`, or
    // nullopt when there is none.
    static std::optional<std::vector<int>> FindPath(const BoardState& state,
                                                    const std::u16string& word);
    // The command `find WORD`: reports the word as the letter board would when it is an
    // answer of `session`'s board in play not yet found. False when it is not.
    static bool FindAnswer(GameManager& session, const std::string& wordUtf8);
};
