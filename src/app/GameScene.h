#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/scene/AdsBuilder.h"
#include "platform/core/Ref.h"

class Ads;
class Analytics;
class App;
struct AppOptions;
class ConfigFile;
class Engine;
class EventLog;
class GameManager;
class GoldPanel;
class LetterBoard;
class Purchaser;
class SandboxAds;
class SandboxStore;
class SuccessWord;
class TopBarController;
class UIScreen;
class UIScreenController;
class UIScreenGame;
class UIScreenMain;
class WordGrid;
namespace ui {
class Canvas;
}

// The game's scene: the canvas with the four screens, the top bar, the game screen with its
// letter board, word grid, gold panel and praise, the tile, cell, egg and coin templates,
// the session object, and the values an editor would set on them. Each part is made by its
// builder in app/scene/ (see SceneKit.h); Build assembles them.
class GameScene {
public:
    // The values set on the scene's components.
    struct Values {
        int startingGolds = 100;
        // Gap between letter tiles, canvas units.
        float tileSpacing = 24;
        // Side of a tile's touch square as a fraction of the tile: the gaps and the rounded
        // corners do not register, so a diagonal drag does not catch a neighbour.
        float tileTouchOffset = 0.8f;
        // Length of a screen slide, milliseconds.
        float animationSpeed = 300;
        // The tunables of GameConfig.
        scene::GameConfigValues gameConfig;
    };

    // The values of `config` (config/game.json and the data folder's game.json) over the
    // built-in ones, key by key. A value that is missing from the assets' file, not a number
    // or out of range keeps the value before it, with a warning line naming the key and file.
    static Values ReadValues(const ConfigFile& config);

    // Builds the scene into `engine`, which must have its settings store. `cacheDir` gets
    // the screenshots to share, `dataDir` the save files.
    static std::shared_ptr<GameScene> Build(Engine& engine, const std::filesystem::path& dataDir,
                                            const std::filesystem::path& cacheDir,
                                            const Values& values);
    // Builds the scene into the app's engine as its options say, and adds the script
    // commands (ScriptCommands) and state-dump sections (StateDump). The one call App makes.
    static std::shared_ptr<GameScene> Attach(App& app, const AppOptions& options);

    // The script command `start`: starts (categoryId, levelIndex) and shows the game screen
    // when the game screen is not already seen. False when the level could not be started.
    bool PlayLevel(int categoryId, int levelIndex);

    Engine* engine = nullptr;
    Ref<ui::Canvas> canvas;
    Ref<GameManager> gameManager;
    Ref<UIScreenController> screenController;
    Ref<TopBarController> topBar;
    Ref<UIScreenMain> mainScreen;
    Ref<UIScreen> categoriesScreen;
    Ref<UIScreenGame> gameScreen;
    Ref<UIScreen> languageScreen;
    Ref<LetterBoard> letterBoard;
    Ref<WordGrid> wordGrid;
    Ref<GoldPanel> goldPanel;
    Ref<SuccessWord> successWord;
    // The record of the outside services' calls (events.jsonl), shared by their sandboxes.
    std::shared_ptr<EventLog> eventLog;
    Ref<Purchaser> purchaser;
    Ref<SandboxStore> store;
    Ref<Analytics> analytics;
    Ref<Ads> ads;
    Ref<SandboxAds> adService;
};
