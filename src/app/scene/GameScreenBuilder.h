#pragma once

#include <filesystem>
#include <functional>

#include "platform/core/Prefab.h"

class Engine;
class DictionaryPanel;
class GoldPanel;
class LetterBoard;
class RectTransform;
class SceneObject;
class SuccessWord;
class Transform;
class UIScreenGame;
class WordGrid;
namespace ui {
class Canvas;
}

namespace scene {

struct GameScreenSettings {
    // Gap between letter tiles, canvas units, and the side of a tile's touch square as a
    // fraction of the tile.
    float tileSpacing = 24;
    float tileTouchOffset = 0.8f;
    // Where the share button's screenshots go.
    std::filesystem::path cacheDir;
    // The category whose look the gold panel's mascot takes; empty: category 1.
    std::function<int()> categoryId;
};

struct GameScreenParts {
    UIScreenGame* screen = nullptr;
    LetterBoard* letterBoard = nullptr;
    WordGrid* wordGrid = nullptr;
    RectTransform* wordGridRect = nullptr;
    GoldPanel* goldPanel = nullptr;
    SuccessWord* successWord = nullptr;
    // The hint button, where the top bar's coins fly to when a hint is bought.
    Transform* hint = nullptr;
    // The buttons whose answers come with the store, the ads and the referral services.
    SceneObject* market = nullptr;
    SceneObject* video = nullptr;
    SceneObject* gift = nullptr;
    // The banner with a found word's description.
    DictionaryPanel* dictionaryPanel = nullptr;
};

// The game screen ("game"), inactive: the word grid, the selected word's box, the letter
// board, the side buttons, the found word's description banner, the praise word, the gold
// panel, the category title overlay and the tutorial's hand. Its gold panel and word cells hatch
// eggs from `egg`.
GameScreenParts BuildGameScreen(Engine& engine, Transform& parent, ui::Canvas& canvas,
                                const Prefab& egg, const GameScreenSettings& settings);

}  // namespace scene
