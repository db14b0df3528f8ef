/*
 * Assembles the whole game scene, connects its parts and wakes them in a fixed order. Build calls
 * the builders one after another, hands the results to the session through SessionLinks, copies
 * them into the GameScene's fields and only then activates the roots. Which popups, buttons and
 * services exist depends on the sandbox switch in the services config, read once and applied
 * throughout. Attach wraps Build for the app: it applies the command line's options around it and
 * registers the script commands and the state dump. PlayLevel works on the finished scene through
 * the fields Build filled.
 */
#include "app/GameScene.h"

#include <algorithm>
#include <exception>
#include <string>

#include "app/App.h"
#include "app/AppOptions.h"
#include "app/ScriptCommands.h"
#include "app/StateDump.h"
#include "app/scene/AdSettings.h"
#include "app/scene/AdsBuilder.h"
#include "app/scene/AnalyticsBuilder.h"
#include "app/scene/CanvasBuilder.h"
#include "app/scene/CategoriesScreenBuilder.h"
#include "app/scene/DictionaryPopupBuilder.h"
#include "app/scene/EventSystemBuilder.h"
#include "app/scene/ExtraWordsPopupBuilder.h"
#include "app/scene/FinishPopupBuilder.h"
#include "app/scene/GameScreenBuilder.h"
#include "app/scene/GiftPopupBuilder.h"
#include "app/scene/GoldEggBuilder.h"
#include "app/scene/LanguageScreenBuilder.h"
#include "app/scene/MainScreenBuilder.h"
#include "app/scene/MarketPopupBuilder.h"
#include "app/scene/MessagePopupBuilder.h"
#include "app/scene/PausePopupBuilder.h"
#include "app/scene/PopupOverlayBuilder.h"
#include "app/scene/PurchasePopupBuilder.h"
#include "app/scene/PushPopupBuilder.h"
#include "app/scene/QuitPopupBuilder.h"
#include "app/scene/RewardPopupBuilder.h"
#include "app/scene/SceneKit.h"
#include "app/scene/ScreenControllerBuilder.h"
#include "app/scene/ServiceAddresses.h"
#include "app/scene/ServiceSandboxes.h"
#include "app/scene/SessionBuilder.h"
#include "app/scene/SettingsPopupBuilder.h"
#include "app/scene/StoreBuilder.h"
#include "app/scene/StoreSettings.h"
#include "app/scene/ToastBuilder.h"
#include "app/scene/TopBarBuilder.h"
#include "app/scene/TutorialPopupBuilder.h"
#include "app/scene/VotePopupBuilder.h"
#include "app/scene/WarningPopupBuilder.h"
#include "board/GoldPanel.h"
#include "board/LetterBoard.h"
#include "board/SuccessWord.h"
#include "board/UIScreenGame.h"
#include "board/WordGrid.h"
#include "localization/Language.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/SandboxAds.h"
#include "platform/sdk/SandboxStore.h"
#include "platform/storage/ConfigFile.h"
#include "platform/system/Log.h"
#include "platform/text/JsonWriter.h"
#include "platform/ui/Button.h"
#include "screens/TopBarController.h"
#include "screens/UIScreenCategories.h"
#include "screens/UIScreenController.h"
#include "screens/UIScreenLanguage.h"
#include "screens/UIScreenMain.h"
#include "services/Ads.h"
#include "services/Analytics.h"
#include "services/Purchaser.h"
#include "session/GameManager.h"

namespace {

bool HasPopup(const std::vector<PopupInfo>& popups, const std::string& id) {
    return std::any_of(popups.begin(), popups.end(),
                       [&](const PopupInfo& info) { return info.name == id; });
}

// Works from what was really built instead of asking the sandbox switch again. With the sandboxes
// off, purchaser is null, hasAds is false and the list has no GiftPopup, so the market, video and
// gift buttons all go and the balance stops being a button. It must see the finished popup list,
// or it would hide buttons whose popup is added later.
void HideButtonsOfLaterServices(const std::vector<PopupInfo>& popups,
                                const scene::GameScreenParts& game, TopBarController& bar,
                                const Purchaser* purchaser, bool hasAds) {
    // A button that would open nothing is not shown at all; each comes back with the popup
    // (or service) that answers it.
    if (purchaser == nullptr || !HasPopup(popups, "Market")) {
        game.market->SetActive(false);
        // The balance stays in sight, but it is not a button until there is a market.
        if (SceneObject* gold = bar.gameObject().FindChild("Gold")) {
            if (auto* button = gold->GetComponent<ui::Button>()) {
                button->SetEnabled(false);
            }
        }
    }
    // Without ads there is no rewarded video to offer, without referral gifts no gift.
    game.video->SetActive(hasAds);
    if (!HasPopup(popups, "GiftPopup")) {
        game.gift->SetActive(false);
    }
}

}  // namespace

std::shared_ptr<GameScene> GameScene::Build(Engine& engine, const std::filesystem::path& dataDir,
                                            const std::filesystem::path& cacheDir,
                                            const Values& values) {
    auto self = std::make_shared<GameScene>();
    self->engine = &engine;
    const std::weak_ptr<GameScene> weak = self;
    auto with = [weak](auto action) {
        return [weak, action] {
            if (std::shared_ptr<GameScene> s = weak.lock()) {
                action(*s);
            }
        };
    };

    // Everything is made under inactive roots and woken at the end, so that every
    // component wakes with its fields filled in. Parts are built in drawing order.
    const scene::CanvasParts canvas = scene::BuildCanvas(engine);
    Transform& top = canvas.root->transform();
    self->canvas = canvas.canvas;

    const scene::MainScreenParts main = scene::BuildMainScreen(engine, top);
    UIScreenCategories& categories = scene::BuildCategoriesScreen(engine, top);
    const Prefab egg = scene::BuildGoldEggPrefab();
    scene::GameScreenSettings gameSettings;
    gameSettings.tileSpacing = values.tileSpacing;
    gameSettings.tileTouchOffset = values.tileTouchOffset;
    gameSettings.cacheDir = cacheDir;
    // Asked when the id is needed, not now: the session does not exist yet and gameManager is
    // filled only further down. The scene is held weakly, so a call made after it is gone finds
    // null instead of freed memory. In both cases the answer is category 1.
    gameSettings.categoryId = [weak] {
        const std::shared_ptr<GameScene> s = weak.lock();
        return s != nullptr && s->gameManager ? s->gameManager->ActiveCategoryId() : 1;
    };
    const scene::GameScreenParts game =
        scene::BuildGameScreen(engine, top, *canvas.canvas, egg, gameSettings);
    UIScreenLanguage& language = scene::BuildLanguageScreen(engine, top);
    TopBarController& bar = scene::BuildTopBar(engine, top, game.hint);
    const scene::PopupOverlayParts overlay = scene::BuildPopupOverlay(engine, top);
    // Coins fly over the popups: a purchase in the open market shows its flight.
    bar.coinLayer = &scene::Stretched(engine, "CoinLayer", top).transform();
    scene::BuildToast(engine, top);
    UIScreenController& controller = scene::BuildScreenController(
        *canvas.root, *canvas.canvas, values.animationSpeed,
        {main.screen, &categories, game.screen, &language}, bar, game.wordGridRect);

    scene::SessionLinks links;
    links.letterBoard = game.letterBoard;
    links.wordGrid = game.wordGrid;
    links.successWord = game.successWord;
    links.goldPanel = game.goldPanel;
    links.gameScreen = game.screen;
    links.topBar = &bar;
    links.screens = &controller;
    links.popupBackground = overlay.background;
    links.loading = overlay.loading;
    links.weeklyButton = main.weeklyButton;
    const ConfigFile services = ConfigFile::Load("config/services", dataDir / "services.json");
    const scene::ServiceAddresses addresses = scene::ServiceAddresses::Read(services);
    // Without the sandboxes the game has no store, no ads and no referral gifts: their
    // objects and popups are not made, and the buttons that lead to them hide themselves.
    const bool sandboxes = scene::ServiceSandboxes::Read(services).on;
    // One record of what the outside services were told, shared by all their sandboxes.
    if (sandboxes) {
        // An empty dataDir is passed on as an empty path. Joining it with the file name would give
        // a bare relative name, which points into the working directory. With the sandboxes off
        // eventLog stays null, and BuildAnalytics receives that null.
        self->eventLog = std::make_shared<EventLog>(dataDir.empty() ? std::filesystem::path()
                                                                    : dataDir / EventLog::FileName);
    }
    // Read even with the sandboxes off, because the Message popup, which is in the list either
    // way, needs the promotion ids.
    const scene::StoreSettings storeSettings = scene::StoreSettings::Read(services);
    // The empty StoreParts stands for no store: its null pointers are what
    // HideButtonsOfLaterServices and the activation at the end test for.
    const scene::StoreParts store =
        sandboxes ? scene::BuildStore(engine, storeSettings, self->eventLog, dataDir)
                  : scene::StoreParts{};
    const scene::AnalyticsParts analytics =
        scene::BuildAnalytics(engine, services, addresses, dataDir, self->eventLog,
                              main.screen->giftButton.get(), sandboxes);
    links.analytics = analytics.analytics;
    // These eleven popups are there in every configuration. The string is the id HasPopup searches
    // for, so renaming Market or GiftPopup below without changing HideButtonsOfLaterServices would
    // hide their buttons.
    links.popups = {
        PopupInfo{"Finish", scene::BuildFinishPopupPrefab(), nullptr},
        PopupInfo{"Pause", scene::BuildPausePopupPrefab(), nullptr},
        PopupInfo{"Settings", scene::BuildSettingsPopupPrefab(sandboxes), nullptr},
        PopupInfo{"Warning", scene::BuildWarningPopupPrefab(), nullptr},
        PopupInfo{"Vote", scene::BuildVotePopupPrefab(addresses), nullptr},
        PopupInfo{"Dictionary", scene::BuildDictionaryPopupPrefab(), nullptr},
        PopupInfo{"Message",
                  scene::BuildMessagePopupPrefab(addresses, storeSettings.PromotionIds()), nullptr},
        PopupInfo{"Push", scene::BuildPushPopupPrefab(), nullptr},
        PopupInfo{"Tutorial", scene::BuildTutorialPopupPrefab(), nullptr},
        PopupInfo{"Quit", scene::BuildQuitPopupPrefab(), nullptr},
        PopupInfo{"ExtraWords", scene::BuildExtraWordsPopupPrefab(), nullptr}};
    if (sandboxes) {
        links.popups.push_back(PopupInfo{"Reward", scene::BuildRewardPopupPrefab(), nullptr});
        links.popups.push_back(
            PopupInfo{"PurchasePopup", scene::BuildPurchasePopupPrefab(), nullptr});
        links.popups.push_back(
            PopupInfo{"Market", scene::BuildMarketPopupPrefab(storeSettings.packs), nullptr});
        links.popups.push_back(PopupInfo{"GiftPopup", scene::BuildGiftPopupPrefab(), nullptr});
    }
    const scene::AdsParts ads = sandboxes
                                    ? scene::BuildAds(engine, scene::AdSettings::Read(services),
                                                      values.gameConfig, self->eventLog)
                                    : scene::AdsParts{};
    links.ads = ads.ads;
    // This has to come before links is moved into BuildSession: afterwards the popup list and the
    // ads link can no longer be relied on.
    HideButtonsOfLaterServices(links.popups, game, bar, store.purchaser,
                               static_cast<bool>(links.ads));
    const scene::SessionParts session =
        scene::BuildSession(engine, std::move(links), dataDir, values.startingGolds);

    // The fields are copied from the builders' results, not from links, which has been moved from.
    // They are filled before the first root is activated, so a component that asks for the
    // category while waking already reaches the session through gameManager.
    self->mainScreen = main.screen;
    self->categoriesScreen = &categories;
    self->gameScreen = game.screen;
    self->languageScreen = &language;
    self->letterBoard = game.letterBoard;
    self->wordGrid = game.wordGrid;
    self->goldPanel = game.goldPanel;
    self->successWord = game.successWord;
    self->topBar = &bar;
    self->screenController = &controller;
    self->gameManager = session.session;
    self->purchaser = store.purchaser;
    self->store = store.store;
    self->analytics = analytics.analytics;
    self->ads = ads.ads;
    self->adService = ads.service;

    // The services answer the session from its first frame on.
    analytics.servicesObject->SetActive(true);
    analytics.object->SetActive(true);
    // The canvas wakes before the session, so the tree holding the boards, screens and popup layer
    // that the session was linked to is active when it starts. The event system is made only once
    // the canvas is active.
    canvas.root->SetActive(true);
    scene::BuildEventSystem(engine, *canvas.canvas);
    session.soundsObject->SetActive(true);
    session.object->SetActive(true);
    if (store.object != nullptr) {
        store.object->SetActive(true);
    }
    if (ads.object != nullptr) {
        ads.object->SetActive(true);
    }
    return self;
}

// Each field goes in by reference holding its built-in value, so a key that gives nothing usable
// leaves it alone: without a usable startingGolds the value stays 100. The strings are the keys of
// game.json and must match it exactly.
GameScene::Values GameScene::ReadValues(const ConfigFile& config) {
    Values values;
    scene::ReadValue(config, "startingGolds", values.startingGolds, false);
    scene::ReadValue(config, "tileSpacing", values.tileSpacing, false);
    scene::ReadValue(config, "tileTouchOffset", values.tileTouchOffset, true);
    scene::ReadValue(config, "animationSpeed", values.animationSpeed, true);
    // A reference, not a copy: the reads below must land in values.gameConfig, which is returned
    // with the rest.
    scene::GameConfigValues& tunables = values.gameConfig;
    scene::ReadValue(config, "rewardedVideoPeriod", tunables.rewardedVideoPeriod, false);
    scene::ReadValue(config, "rewardedVideoAmount", tunables.rewardedVideoAmount, false);
    scene::ReadValue(config, "adPeriod", tunables.adPeriod, false);
    scene::ReadValue(config, "completeWeeklyPuzzleAward", tunables.completeWeeklyPuzzleAward,
                     false);
    scene::ReadValue(config, "completeNormalLevelAward", tunables.completeNormalLevelAward, false);
    return values;
}

// Build runs in the middle: the language is settled before it, while the languageChosen and
// saveInBackground flags need the controller and session that it makes.
std::shared_ptr<GameScene> GameScene::Attach(App& app, const AppOptions& options) {
    Engine& engine = app.engine();
    // The command line's language is the player's choice made before the game starts: it is
    // stored as the language screen would store it, and that screen is not shown. Without
    // it the first lookup takes the stored choice, else the system's language.
    if (options.lang) {
        Language::SetLanguage(*options.lang);
        Language::SaveLanguage();
    }
    std::shared_ptr<GameScene> scene =
        Build(engine, app.paths().DataDir(), app.paths().CacheDir(),
              ReadValues(ConfigFile::Load("config/game", app.paths().DataDir() / "game.json")));
    if (options.lang) {
        scene->screenController->languageChosen = true;
    }
    // On the player's own clock the frames never wait for the disk; runs on the fake clock
    // (headless, scripted) wait for each save, so that they repeat exactly.
    if (GameManager* session = scene->gameManager.get();
        session != nullptr && !options.headless && !options.script) {
        // Both conditions count: a windowed run with a script still waits for its saves, and so
        // does a headless run without one.
        session->saveInBackground = true;
    }
    // The commands and the dump section each hold a shared pointer to the scene, so it lives as
    // long as the app keeps them, even when the caller drops the returned pointer.
    ScriptCommands::Register(scene, app.scripts(), app);
    app.AddDumpSection([scene](JsonWriter& json) { StateDump::Write(*scene, json); });
    return scene;
}

// Gives false in three cases: no session, a StartLevel that throws, and one that returns false. An
// exception derived from std::exception is caught here, so the start command turns it into a
// script error of its own. The analytics entry and the screen change happen only after a
// successful start.
bool GameScene::PlayLevel(int categoryId, int levelIndex) {
    GameManager* session = gameManager.get();
    if (session == nullptr) {
        return false;
    }
    bool started = false;
    try {
        started = session->StartLevel(categoryId, levelIndex, true);
    } catch (const std::exception& e) {
        // The script error that follows names only the level and category and points to the log,
        // so the reason has to be written here.
        Log::Error("GameScene.PlayLevel: level " + std::to_string(levelIndex) + " of category " +
                   std::to_string(categoryId) + " cannot be played: " + e.what());
        return false;
    }
    if (!started) {
        return false;
    }
    if (IAnalytics* analytics = session->analytics.get()) {
        analytics->Log("StartTime", 0, "");
    }
    UIScreenController* controller = screenController.get();
    // Null with no controller or no current screen. The first skips the screen change, the second
    // goes on to show the game screen.
    const UIScreen* current = controller != nullptr ? controller->CurrentUIScreen() : nullptr;
    // Showing the screen that is already seen would slide it out again.
    if (controller != nullptr &&
        (current == nullptr || current->id != UIScreenController::GameScreenId)) {
        controller->Show(UIScreenController::GameScreenId, false, true, false, TweenStyle::EaseOut);
    }
    return true;
}
