#include "app/GameScene.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "app/App.h"
#include "app/AppOptions.h"
#include "app/PlainFinishPopup.h"
#include "app/PlainPausePopup.h"
#include "app/PlainScreen.h"
#include "app/ScriptRunner.h"
#include "app/ScriptTarget.h"
#include "board/GoldEgg.h"
#include "board/GoldPanel.h"
#include "board/LetterBoard.h"
#include "board/LetterTile.h"
#include "board/SetDragThreshold.h"
#include "board/SuccessWord.h"
#include "board/UIScreenGame.h"
#include "board/WordGrid.h"
#include "board/WordLetterTile.h"
#include "components/LetterFitter.h"
#include "components/Sounds.h"
#include "components/Toast.h"
#include "data/Utilities.h"
#include "localization/Language.h"
#include "platform/ConfigFile.h"
#include "platform/Engine.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Share.h"
#include "platform/Utf.h"
#include "platform/audio/SoundSynth.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/MascotRig.h"
#include "platform/ui/Skeleton.h"
#include "platform/ui/Text.h"
#include "screens/GoldIcon.h"
#include "screens/TopBarController.h"
#include "screens/UIScreenController.h"
#include "session/GameManager.h"

namespace {

// The most categories any language ships (looked for up to 64): the mascot needs a look
// for each of them.
int ShippedCategoryCount() {
    int count = 0;
    for (int id = 1; id <= 64; ++id) {
        const std::string tail = "/" + std::to_string(id) + "/0";
        if (!Resources::LoadText("Levels/tr" + tail) && !Resources::LoadText("Levels/en" + tail)) {
            break;
        }
        count = id;
    }
    return std::max(count, 1);
}

using ui::AnimationClip;

constexpr float DesignWidth = ui::Canvas::ReferenceWidth;
constexpr float DesignHeight = ui::Canvas::ReferenceHeight;

const Color Ink = Color::Hex(0x3d2c1e);
const Color Cream = Color::Hex(0xfff6e9);
const Color Accent = Color::Hex(0xe0762b);

// A user-interface object centred on `centre`, a point of the 1080 x 1920 design measured
// from its top-left corner (y down), anchored to its parent's centre so that a taller or
// wider window keeps the layout in the middle.
SceneObject& Node(Engine& engine, const std::string& name, Transform& parent, Vector2 centre,
                  Vector2 size, bool active = true) {
    SceneObject& object = *engine.CreateObject(name, &parent, true, active).get();
    RectTransform& rect = *object.rectTransform();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition({centre.x - DesignWidth / 2, DesignHeight / 2 - centre.y});
    rect.SetSizeDelta(size);
    return object;
}

// A user-interface object filling its parent.
SceneObject& Stretched(Engine& engine, const std::string& name, Transform& parent,
                       bool active = true) {
    SceneObject& object = *engine.CreateObject(name, &parent, true, active).get();
    object.rectTransform()->Stretch();
    return object;
}

ui::Image& AddImage(SceneObject& object, const std::string& sprite, Color color = Color::White(),
                    bool raycast = false) {
    auto& image = object.AddComponent<ui::Image>();
    if (!sprite.empty()) {
        image.SetSprite(ui::Sprite(sprite));
    }
    image.SetColor(color);
    image.SetRaycastTarget(raycast);
    return image;
}

ui::Text& AddLabel(Engine& engine, SceneObject& parent, const std::string& name,
                   const std::string& text, int fontSize, Color color) {
    SceneObject& object = Stretched(engine, name, parent.transform());
    auto& label = object.AddComponent<ui::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    return label;
}

// A button whose object is named after what it does, with a picture and a caption.
ui::Button& AddButton(Engine& engine, Transform& parent, const std::string& name, Vector2 centre,
                      Vector2 size, const std::string& sprite, const std::string& caption,
                      std::function<void()> onClick, bool active = true) {
    SceneObject& object = Node(engine, name, parent, centre, size, active);
    AddImage(object, sprite, Color::White(), true);
    auto& button = object.AddComponent<ui::Button>();
    if (onClick) {
        button.onClick.AddListener(std::move(onClick));
    }
    if (!caption.empty()) {
        AddLabel(engine, object, "Caption", caption, static_cast<int>(size.y * 0.42f),
                 Color::White());
    }
    return button;
}

template <class T>
std::function<void()> Call(const Ref<T>& target, void (T::*method)()) {
    return [target, method] {
        if (T* t = target.get()) {
            (t->*method)();
        }
    };
}

AnimationClip Clip(std::string name, float length, bool loop,
                   std::vector<AnimationClip::Curve> curves,
                   std::vector<AnimationClip::Event> events = {}) {
    AnimationClip clip;
    clip.name = std::move(name);
    clip.length = length;
    clip.loop = loop;
    clip.curves = std::move(curves);
    clip.events = std::move(events);
    return clip;
}

// --- templates ---

Prefab LetterTilePrefab() {
    return Prefab{"LetterTile", true, true, [](SceneObject& root) {
                      Engine& engine = root.engine();
                      root.rectTransform()->SetSizeDelta({200, 200});
                      ui::Image& background = AddImage(root, "tile", Color::White(), true);
                      root.AddComponent<ui::CanvasGroup>();
                      ui::Text& letter = AddLabel(engine, root, "Letter", "", 120, Ink);
                      auto& tile = root.AddComponent<LetterTile>();
                      tile.backgroundImage = &background;
                      tile.letterText = &letter;
                      tile.letterNormalColor = Ink;
                      tile.letterSelectedColor = Color::White();
                      tile.letterPuzzleColor = Color::White();
                      tile.normalSprite = ui::Sprite("tile");
                      tile.selectedSprite = ui::Sprite("tile_selected");
                      tile.puzzleSprite = ui::Sprite("tile_puzzle");
                  }};
}

Prefab GoldEggPrefab() {
    return Prefab{
        "GoldEgg", true, true, [](SceneObject& root) {
            Engine& engine = root.engine();
            root.rectTransform()->SetSizeDelta({160, 200});
            // Pivot at the bottom: set half its height below a cell's middle, the egg stands
            // centred on the cell.
            root.rectTransform()->SetPivot({0.5f, 0});
            AddImage(root, "egg");
            SceneObject& mid = Node(engine, "Mid", root.transform(), {540, 960}, {1, 1});
            SceneObject& amount =
                Node(engine, "Amount", root.transform(), {540, 960 - 150}, {300, 110});
            auto& text = amount.AddComponent<ui::Text>();
            text.SetFontSize(90);
            text.SetColor(Color::Hex(0xc98a06));
            auto& animator = root.AddComponent<ui::Animator>();
            auto& egg = root.AddComponent<GoldEgg>();
            egg.animator = &animator;
            egg.midPoint = &mid.transform();
            egg.text = &text;
            const Ref<GoldEgg> self(egg);
            animator.AddState(Clip("Idle", 1, true, {}));
            animator.AddState(Clip("Wave", 0.6f, false,
                                   {{"",
                                     AnimationClip::Property::RotationZ,
                                     {{0, 0}, {0.15f, -12}, {0.3f, 12}, {0.45f, -8}, {0.6f, 0}},
                                     true}}));
            animator.AddState(Clip(
                "Open", 0.5f, false,
                {{"", AnimationClip::Property::Scale, {{0, 1}, {0.25f, 1.3f}, {0.5f, 1.2f}}, true},
                 {"", AnimationClip::Property::ColorAlpha, {{0, 1}, {0.5f, 0.25f}}, true}},
                {{0.5f, Call(self, &GoldEgg::Opened)}}));
            animator.AddTransition({"", "Wave", "Wave", "", true});
            animator.AddTransition({"Wave", "Idle", "", "", true});
            animator.AddTransition({"", "Open", "Open", "", true});
        }};
}

Prefab WordCellPrefab(Prefab egg) {
    return Prefab{
        "WordCell", true, true, [egg](SceneObject& root) {
            Engine& engine = root.engine();
            root.rectTransform()->SetSizeDelta({120, 120});
            AddImage(root, "cell");
            AddLabel(engine, root, "Letter", "", 72, Ink).gameObject().AddComponent<LetterFitter>();
            auto& cell = root.AddComponent<WordLetterTile>();
            cell.goldEgg = egg;
        }};
}

Prefab GoldIconPrefab() {
    return Prefab{"GoldIcon", true, true, [](SceneObject& root) {
                      root.rectTransform()->SetSizeDelta({90, 90});
                      AddImage(root, "coin");
                      root.AddComponent<GoldIcon>();
                  }};
}

// A popup's panel centred on the screen, with room for a title and a row of buttons.
void PopupPanel(SceneObject& root, Vector2 size) {
    RectTransform& rect = *root.rectTransform();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta(size);
    // Presses on the panel between its buttons stay in the popup.
    AddImage(root, "panel", Color::White(), true);
}

// A button of a popup, named after the action it sends.
template <class P>
void AddPopupButton(Engine& engine, SceneObject& root, P& popup, const std::string& action,
                    Vector2 centre, const std::string& caption) {
    AddButton(engine, root.transform(), action, centre, {220, 130}, "button_orange", caption,
              [ref = Ref<P>(popup), action] {
                  if (P* p = ref.get()) {
                      p->OnClick(action);
                  }
              });
}

Prefab FinishPopupPrefab() {
    return Prefab{
        "FinishPopup", true, true, [](SceneObject& root) {
            Engine& engine = root.engine();
            PopupPanel(root, {800, 760});
            auto& popup = root.AddComponent<PlainFinishPopup>();
            SceneObject& section =
                Node(engine, "SectionTitle", root.transform(), {540, 700}, {700, 120});
            SceneObject& level =
                Node(engine, "CategoryTitle", root.transform(), {540, 830}, {700, 110});
            SceneObject& gold = Node(engine, "GoldValue", root.transform(), {540, 980}, {500, 120});
            popup.sectionTitle = &AddLabel(engine, section, "Text", "", 80, Ink);
            popup.categoryTitle = &AddLabel(engine, level, "Text", "", 64, Ink);
            popup.goldValue = &AddLabel(engine, gold, "Text", "", 80, Accent);
            popup.sectionTitle->SetBestFit(true, 32);
            popup.categoryTitle->SetBestFit(true, 28);
            AddPopupButton(engine, root, popup, "close", {540 - 160, 1170}, "x");
            AddPopupButton(engine, root, popup, "continue", {540 + 160, 1170}, "\u25B6");
            popup.button = root.FindChild("continue");
        }};
}

Prefab PausePopupPrefab() {
    return Prefab{
        "PausePopup", true, true, [](SceneObject& root) {
            Engine& engine = root.engine();
            PopupPanel(root, {800, 620});
            auto& popup = root.AddComponent<PlainPausePopup>();
            SceneObject& title = Node(engine, "Title", root.transform(), {540, 780}, {700, 140});
            popup.title = &AddLabel(engine, title, "Text", "II", 96, Ink);
            AddPopupButton(engine, root, popup, "exit", {540 - 250, 1080}, "\u2190");
            AddPopupButton(engine, root, popup, "reset", {540, 1080}, "\u21BB");
            AddPopupButton(engine, root, popup, "continue", {540 + 250, 1080}, "\u25B6");
        }};
}

// Sets `field` from each layer of `config` that holds a usable `key`: a finite JSON number
// that fits the field (a whole one for an integer), 0 or more (above 0 when `aboveZero`). Anything
// else is refused with a warning and leaves the field as it was.
template <class Field>
void ReadValue(const ConfigFile& config, const std::string& key, Field& field, bool aboveZero) {
    constexpr bool whole = std::is_integral_v<Field>;
    const std::vector<ConfigFile::Layer>& layers = config.layers();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const ConfigFile::Layer& layer = layers[i];
        const std::string where = layer.where + ": \"" + key + "\"";
        if (!layer.root.HasKey(key)) {
            // The data folder's file sets only what it changes; the assets' file sets all.
            if (i == 0) {
                Log::Warning(where + " is missing; the built-in value is used");
            }
            continue;
        }
        const JsonNode& node = layer.root[key];
        const double number = node.AsDouble();
        // Out of the field's range the conversion would be undefined.
        if (!node.IsNumber() || !std::isfinite(number) ||
            number < static_cast<double>(std::numeric_limits<Field>::lowest()) ||
            number > static_cast<double>(std::numeric_limits<Field>::max()) ||
            (whole && number != std::floor(number))) {
            const std::string shown = node.IsString()        ? "\"" + node.Value() + "\""
                                      : node.Value().empty() ? std::string("a list or object")
                                                             : node.Value();
            Log::Warning(where + " = " + shown + " is refused: it must be " +
                         (whole ? "a whole number" : "a number") + " in range");
            continue;
        }
        const auto value = static_cast<Field>(number);
        if (value < 0 || (aboveZero && value == 0)) {
            Log::Warning(where + " = " + node.Value() + " is refused: it must be " +
                         (aboveZero ? "above 0" : "0 or more"));
            continue;
        }
        field = value;
    }
}

}  // namespace

std::shared_ptr<GameScene> GameScene::Build(Engine& engine, const std::filesystem::path& dataDir,
                                            const std::filesystem::path& cacheDir,
                                            const Values& values) {
    auto scene = std::make_shared<GameScene>();
    scene->engine = &engine;
    const std::weak_ptr<GameScene> weak = scene;
    auto with = [weak](auto action) {
        return [weak, action] {
            if (std::shared_ptr<GameScene> s = weak.lock()) {
                action(*s);
            }
        };
    };

    // Everything is made under inactive roots and woken at the end, so that every
    // component wakes with its fields filled in.
    SceneObject& root = *engine.CreateObject("Canvas", nullptr, true, false).get();
    Transform& top = root.transform();
    auto& canvas = root.AddComponent<ui::Canvas>();
    scene->canvas = &canvas;
    AddImage(Stretched(engine, "Background", top), "", Cream);

    // --- screens ---
    auto makeScreen = [&](const std::string& name) -> SceneObject& {
        return Stretched(engine, name, top, false);
    };

    SceneObject& mainObject = makeScreen("MainScreen");
    auto& mainScreen = mainObject.AddComponent<PlainScreen>();
    mainScreen.id = UIScreenController::MainScreenId;
    scene->mainScreen = &mainScreen;
    SceneObject* mainWeekly = nullptr;
    {
        ui::Text& title = AddLabel(engine, mainObject, "Title", "Tilecross", 150, Accent);
        title.rectTransform().SetSizeDelta({0, 0});
        title.gameObject().rectTransform()->SetAnchors({0, 0.62f}, {1, 0.82f});
        AddButton(engine, mainObject.transform(), "Continue", {540, 1180}, {560, 200},
                  "button_green", "\u25B6", with([](GameScene& s) { s.PlayCurrentLevel(); }));
        ui::Button& weekly = AddButton(engine, mainObject.transform(), "Weekly", {540, 1440},
                                       {360, 150}, "button_blue", "\u2605", with([](GameScene& s) {
                                           if (GameManager* session = s.gameManager.get()) {
                                               s.PlayLevel(-1, session->LastWeeklyIndex());
                                           }
                                       }));
        SceneObject& badge = Node(engine, "Notification", weekly.transform(), {540 + 160, 960 - 60},
                                  {60, 60}, false);
        AddImage(badge, "", Color::Hex(0xe04f4f));
        mainWeekly = &weekly.gameObject();
    }

    SceneObject& categoriesObject = makeScreen("CategoriesScreen");
    auto& categoriesScreen = categoriesObject.AddComponent<PlainScreen>();
    categoriesScreen.id = UIScreenController::CategoriesScreenId;
    scene->categoriesScreen = &categoriesScreen;
    AddLabel(engine, categoriesObject, "Title", "\u2261", 200, Accent);

    SceneObject& gameObject = makeScreen("GameScreen");
    auto& game = gameObject.AddComponent<UIScreenGame>();
    game.id = UIScreenController::GameScreenId;
    game.cacheDir = cacheDir;
    scene->gameScreen = &game;

    SceneObject& languageObject = makeScreen("LanguageScreen");
    auto& languageScreen = languageObject.AddComponent<PlainScreen>();
    languageScreen.id = UIScreenController::LanguageScreenId;
    scene->languageScreen = &languageScreen;
    AddButton(engine, languageObject.transform(), "tr", {540, 820}, {620, 190}, "button_orange",
              "T\u00FCrk\u00E7e", with([](GameScene& s) { s.ChooseLanguage("tr"); }));
    AddButton(engine, languageObject.transform(), "en", {540, 1080}, {620, 190}, "button_blue",
              "English", with([](GameScene& s) { s.ChooseLanguage("en"); }));

    // --- the game screen ---
    Transform& gameT = gameObject.transform();
    const Prefab eggPrefab = GoldEggPrefab();

    SceneObject& gridObject = Node(engine, "WordGrid", gameT, {540, 570}, {900, 640});
    auto& gridLayout = gridObject.AddComponent<ui::GridLayoutGroup>();
    gridLayout.SetConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount);
    gridLayout.SetChildAlignment(ui::TextAnchor::MiddleCenter);
    auto& wordGrid = gridObject.AddComponent<WordGrid>();
    wordGrid.tilePrefab = WordCellPrefab(eggPrefab);
    wordGrid.gridLayout = &gridLayout;
    scene->wordGrid = &wordGrid;

    SceneObject& textbox = Node(engine, "TextBox", gameT, {540, 965}, {620, 120}, false);
    AddImage(textbox, "panel");
    ui::Text& selectedWord = AddLabel(engine, textbox, "SelectedWord", "", 80, Ink);
    // Clear of the mark at the box's right end, and as far from the left so that a word
    // stays centred; a long drag shrinks the word rather than running out of the box.
    selectedWord.rectTransform().SetOffsetMin({110, 0});
    selectedWord.rectTransform().SetOffsetMax({-110, 0});
    selectedWord.SetBestFit(true, 28);
    SceneObject& check =
        Node(engine, "TextCheck", textbox.transform(), {540 + 250, 960}, {84, 84}, false);
    AddImage(check, "check");
    SceneObject& wrong =
        Node(engine, "TextWrong", textbox.transform(), {540 + 250, 960}, {84, 84}, false);
    AddImage(wrong, "cross");

    SceneObject& boardObject = Node(engine, "LetterBoard", gameT, {540, 1420}, {720, 720});
    // Clear, but it takes the pointer: a drag that starts between two tiles reaches the board.
    AddImage(boardObject, "", Color::Clear(), true);
    auto& letterBoard = boardObject.AddComponent<LetterBoard>();
    SceneObject& tiles = Stretched(engine, "Tiles", boardObject.transform());
    auto& tileLayout = tiles.AddComponent<ui::GridLayoutGroup>();
    tileLayout.SetConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount);
    tileLayout.SetChildAlignment(ui::TextAnchor::MiddleCenter);
    letterBoard.uiCanvas = &canvas;
    letterBoard.letterTileContainer = &tileLayout;
    letterBoard.tileSpacing = values.tileSpacing;
    letterBoard.tileTouchOffset = values.tileTouchOffset;
    scene->letterBoard = &letterBoard;
    wordGrid.letterBoard = &letterBoard;

    const Ref<UIScreenGame> gameRef(game);
    constexpr Vector2 SideButton{130, 130};
    AddButton(engine, gameT, "Dictionary", {95, 1150}, SideButton, "button_round", "i",
              Call(gameRef, &UIScreenGame::OnDictionaryClicked));
    ui::Button& message =
        AddButton(engine, gameT, "Message", {95, 1310}, SideButton, "button_round", "\u2709",
                  Call(gameRef, &UIScreenGame::OnMessageClicked), false);
    AddButton(engine, gameT, "Gift", {95, 1470}, SideButton, "button_round", "\u2726",
              Call(gameRef, &UIScreenGame::OnGiftClicked));
    ui::Button& hint = AddButton(engine, gameT, "Hint", {985, 1150}, SideButton, "button_round",
                                 "?", Call(gameRef, &UIScreenGame::OnHintClicked));
    AddButton(engine, gameT, "Video", {985, 1310}, SideButton, "button_round", "\u25B6",
              Call(gameRef, &UIScreenGame::OnVideoClicked));
    AddButton(engine, gameT, "Share", {985, 1470}, SideButton, "button_round", "\u2197",
              Call(gameRef, &UIScreenGame::OnShareClicked));
    AddButton(engine, gameT, "Market", {985, 1630}, SideButton, "button_round", "+",
              Call(gameRef, &UIScreenGame::OnMarketClicked));

    // Letter copies fly above the grid and the board.
    SceneObject& flights = Stretched(engine, "Flights", gameT);
    // A copy still over its tile must not take the press of the next word's drag.
    flights.AddComponent<ui::CanvasGroup>().SetInteractable(false);
    wordGrid.animationContainer = flights.rectTransform();

    SceneObject& praise = Node(engine, "SuccessWord", gameT, {540, 880}, {640, 200}, false);
    ui::Image& praiseImage = AddImage(praise, "");
    auto& praiseAnimator = praise.AddComponent<ui::Animator>();
    auto& successWord = praise.AddComponent<SuccessWord>();
    successWord.animator = &praiseAnimator;
    successWord.image = &praiseImage;
    for (const char* name : {"praise_great_en", "praise_super_en", "praise_awesome_en",
                             "praise_harika_tr", "praise_super_tr", "praise_mukemmel_tr"}) {
        successWord.images.emplace_back(name);
    }
    praiseAnimator.AddState(
        Clip("Praise", 1.3f, false,
             {{"",
               AnimationClip::Property::Scale,
               {{0, 0.2f}, {0.25f, 1.1f}, {0.4f, 1}, {1.1f, 1}, {1.3f, 0.2f}},
               true},
              {"",
               AnimationClip::Property::ColorAlpha,
               {{0, 0}, {0.2f, 1}, {1.1f, 1}, {1.3f, 0}},
               true}},
             {{1.3f, Call(Ref<SuccessWord>(successWord), &SuccessWord::AnimationFinished)}}));
    praiseAnimator.SetEnabled(false);
    scene->successWord = &successWord;

    SceneObject& panelObject = Node(engine, "GoldPanel", gameT, {540, 570}, {760, 560});
    ui::Image& panelImage = AddImage(panelObject, "panel");
    auto& panelAnimator = panelObject.AddComponent<ui::Animator>();
    SceneObject& mascot =
        Node(engine, "Mascot", panelObject.transform(), {540 - 230, 960 + 40}, {240, 320});
    auto& skeleton = mascot.AddComponent<ui::Skeleton>();
    skeleton.SetSkeletonData(ui::MascotRig::Create(ShippedCategoryCount()));
    SceneObject& eggPlace =
        Node(engine, "EggPlace", panelObject.transform(), {540 + 60, 960}, {10, 10});
    auto& goldPanel = panelObject.AddComponent<GoldPanel>();
    goldPanel.goldEgg = eggPrefab;
    goldPanel.letterBoard = &letterBoard;
    goldPanel.animator = &panelAnimator;
    goldPanel.image = &panelImage;
    goldPanel.eggPlace = &eggPlace.transform();
    goldPanel.characterSet = [skeletonRef = Ref<ui::Skeleton>(skeleton), weak] {
        ui::Skeleton* s = skeletonRef.get();
        std::shared_ptr<GameScene> self = weak.lock();
        if (s == nullptr) {
            return;
        }
        int id = 1;
        if (self != nullptr && self->gameManager) {
            id = std::clamp(self->gameManager->ActiveCategoryId(), 1, 64);
        }
        s->SetAnimation(0, "Character_" + std::to_string(id) + "_Idle", true);
    };
    const Ref<GoldPanel> panelRef(goldPanel);
    // Idle holds the full size, so that an egg opening later finds the panel whole.
    panelAnimator.AddState(
        Clip("Idle", 1, true, {{"", AnimationClip::Property::Scale, {{0, 1}}, false}}));
    panelAnimator.AddState(
        Clip("Come", 0.45f, false,
             {{"", AnimationClip::Property::Scale, {{0, 0.2f}, {0.3f, 1.05f}, {0.45f, 1}}, true}},
             {{0.45f, Call(panelRef, &GoldPanel::Came)}}));
    panelAnimator.AddState(Clip(
        "Go", 0.3f, false, {{"", AnimationClip::Property::Scale, {{0, 1}, {0.3f, 0.2f}}, true}},
        {{0.3f, Call(panelRef, &GoldPanel::Gone)}}));
    panelAnimator.AddTransition({"", "Come", "Come", "", true});
    panelAnimator.AddTransition({"", "Go", "Go", "", true});
    panelAnimator.AddTransition({"Come", "Idle", "", "", true});
    panelAnimator.AddTransition({"Go", "Idle", "", "", true});
    scene->goldPanel = &goldPanel;

    SceneObject& overlay = Stretched(engine, "CategoryIndicator", gameT);
    auto& overlayGroup = overlay.AddComponent<ui::CanvasGroup>();
    SceneObject& band = Node(engine, "Band", overlay.transform(), {540, 960}, {1080, 280});
    AddImage(band, "", Color{0.17f, 0.12f, 0.08f, 0.82f});
    ui::Text& categoryText = AddLabel(engine, band, "CategoryText", "", 96, Color::White());

    SceneObject& handObject = Node(engine, "Hand", gameT, {540, 1420}, {160, 200}, false);
    handObject.rectTransform()->SetPivot({69.0f / 160.0f, 1.0f - 14.0f / 200.0f});
    AddImage(handObject, "hand");
    handObject.AddComponent<ui::CanvasGroup>();

    game.textbox = &textbox;
    game.textCheck = &check;
    game.textWrong = &wrong;
    game.selectedWordText = &selectedWord;
    game.letterBoard = &letterBoard;
    game.categoryText = &categoryText;
    game.categoryCanvas = &overlayGroup;
    game.categoryIndicator = &overlay;
    game.hand = &handObject.transform();
    game.messageButton = &message.gameObject();
    game.wordGrid = &wordGrid;
    game.goldPanel = &goldPanel;

    // --- the top bar ---
    SceneObject& barObject = *engine.CreateObject("TopBar", &top, true).get();
    RectTransform& barRect = *barObject.rectTransform();
    barRect.SetAnchors({0, 1}, {1, 1});
    barRect.SetPivot({0.5f, 1});
    barRect.SetAnchoredPosition({0, 0});
    barRect.SetSizeDelta({0, 170});
    auto& barGroup = barObject.AddComponent<ui::CanvasGroup>();
    auto& bar = barObject.AddComponent<TopBarController>();
    scene->topBar = &bar;
    const Ref<TopBarController> barRef(bar);
    ui::Image& notch = AddImage(Stretched(engine, "Notch", barObject.transform()), "",
                                Color{TopBarController::NotchGrey, TopBarController::NotchGrey,
                                      TopBarController::NotchGrey, 1});
    // Bar positions are measured in a 1080 x 170 strip.
    auto barAt = [](float x) { return Vector2{x, DesignHeight / 2}; };
    Transform& barT = barObject.transform();
    constexpr Vector2 BarButton{130, 130};
    bar.categoryButton = &AddButton(engine, barT, "Category", barAt(90), BarButton, "button_round",
                                    "\u2261", Call(barRef, &TopBarController::OnCategoryClicked))
                              .gameObject();
    bar.backButton = &AddButton(engine, barT, "Back", barAt(90), BarButton, "button_round",
                                "\u2190", Call(barRef, &TopBarController::OnBackClicked))
                          .gameObject();
    bar.pauseButton = &AddButton(engine, barT, "Pause", barAt(90), BarButton, "button_round", "II",
                                 Call(barRef, &TopBarController::OnPauseClicked))
                           .gameObject();
    bar.settingsButton = &AddButton(engine, barT, "Settings", barAt(240), BarButton, "button_round",
                                    "\u2699", Call(barRef, &TopBarController::OnSettingsClicked))
                              .gameObject();
    bar.weeklyButton = &AddButton(engine, barT, "Weekly", barAt(240), BarButton, "button_round",
                                  "\u2605", Call(barRef, &TopBarController::OnWeeklyClicked))
                            .gameObject();
    bar.shareButton = &AddButton(engine, barT, "Share", barAt(390), BarButton, "button_round",
                                 "\u2197", Call(barRef, &TopBarController::OnShareClicked))
                           .gameObject();
    bar.languageButton = &AddButton(engine, barT, "Language", barAt(540), BarButton, "button_round",
                                    "Aa", Call(barRef, &TopBarController::OnLanguageClicked))
                              .gameObject();
    SceneObject& titleObject = Node(engine, "Title", barT, barAt(540), {440, 120});
    auto& title = titleObject.AddComponent<ui::Text>();
    title.SetFontSize(64);
    title.SetColor(Ink);
    bar.text = &title;
    ui::Button& goldButton =
        AddButton(engine, barT, "Gold", barAt(900), {280, 110}, "button_orange", "",
                  Call(barRef, &TopBarController::OnGoldClicked));
    SceneObject& coin =
        Node(engine, "GoldCoin", goldButton.transform(), {540 - 100, 960}, {90, 90});
    AddImage(coin, "coin");
    SceneObject& goldLabel =
        Node(engine, "GoldText", goldButton.transform(), {540 + 40, 960}, {180, 100});
    auto& goldText = goldLabel.AddComponent<ui::Text>();
    goldText.SetFontSize(64);
    goldText.SetColor(Color::White());
    bar.goldText = &goldText;
    bar.gold = &coin.transform();
    bar.hint = &hint.transform();
    bar.goldIcon = GoldIconPrefab();
    bar.group = &barGroup;
    bar.notchImage = &notch;

    categoriesScreen.onBack = Call(barRef, &TopBarController::OnBackClicked);

    // --- popups' background and the loading indicator ---
    SceneObject& popupBackground = Stretched(engine, "PopupBackground", top, false);
    AddImage(popupBackground, "", Color{0, 0, 0, 0.6f}, true);
    SceneObject& loading = Stretched(engine, "Loading", top, false);
    AddImage(loading, "", Color{0, 0, 0, 0.4f}, true);
    AddLabel(engine, loading, "Spinner", "\u2026", 160, Color::White());

    // --- the toast: short messages above the bottom edge, one after another ---
    SceneObject& toastObject = Node(engine, "Toast", top, {540, 1855}, {1000, 110});
    toastObject.AddComponent<ui::CanvasGroup>().SetInteractable(false);
    SceneObject& toastPlate =
        Node(engine, "Plate", toastObject.transform(), {540, 960}, {400, 110});
    AddImage(toastPlate, "panel", Color{0.2f, 0.2f, 0.25f, 0.92f});
    ui::Text& toastText = AddLabel(engine, toastObject, "Message", "", 46, Color::White());
    toastText.SetAlignment(ui::TextAnchor::MiddleCenter);
    toastText.SetBestFit(true, 28);
    auto& toastAnimator = toastObject.AddComponent<ui::Animator>();
    toastAnimator.AddState(Clip("Hidden", 0.3f, false,
                                {{"", AnimationClip::Property::GroupAlpha, {{0, 1}, {0.3f, 0}}}}));
    toastAnimator.AddState(Clip("Shown", 0.3f, false,
                                {{"", AnimationClip::Property::GroupAlpha, {{0, 0}, {0.3f, 1}}}}));
    toastAnimator.AddTransition({"", "Shown", "", "show", true});
    toastAnimator.AddTransition({"", "Hidden", "", "show", false});
    auto& toast = toastObject.AddComponent<Toast>();
    toast.backgroundTransform = toastPlate.rectTransform();
    toast.messageTransform = toastText.gameObject().rectTransform();
    // The desktop share copies its text and keeps its picture; the toast says so.
    Share::SetNotifier([](const std::string& message) {
        if (Toast* t = Toast::instance()) {
            t->ShowMessage(message, 3);
        }
    });

    // --- the screen controller ---
    auto& controller = root.AddComponent<UIScreenController>();
    controller.animationSpeed = values.animationSpeed;
    controller.uiScreens = {&mainScreen, &categoriesScreen, &game, &languageScreen};
    controller.topBar = &bar;
    controller.wordGird = gridObject.rectTransform();
    controller.mainCanvas = &canvas;
    scene->screenController = &controller;

    // --- the session ---
    SceneObject& sessionObject = *engine.CreateObject("GameManager", nullptr, false, false).get();
    auto& session = sessionObject.AddComponent<GameManager>();
    session.startingGolds = values.startingGolds;
    session.letterBoard = &letterBoard;
    session.wordGrid = &wordGrid;
    session.letterTilePrefab = LetterTilePrefab();
    session.popupBackground = &popupBackground;
    session.loading = &loading;
    session.weeklyButton = mainWeekly;
    session.succesWord = &successWord;
    session.goldPanel = &goldPanel;
    session.gameScreen = &game;
    session.topBar = &bar;
    session.popups = {PopupInfo{"Finish", FinishPopupPrefab(), nullptr},
                      PopupInfo{"Pause", PausePopupPrefab(), nullptr}};
    session.dataDir = dataDir;
    SceneObject& soundObject = *engine.CreateObject("Sounds", nullptr, false, false).get();
    auto& sounds = soundObject.AddComponent<Sounds>();
    sounds.effectList = audio::SoundSynth::MakeEffects();
    session.sounds = &sounds;
    scene->gameManager = &session;

    root.SetActive(true);
    SceneObject& events = *engine.CreateObject("EventSystem", nullptr, false, false).get();
    events.AddComponent<ui::EventSystem>();
    events.AddComponent<SetDragThreshold>().myCanvas = &canvas;
    events.SetActive(true);
    soundObject.SetActive(true);
    sessionObject.SetActive(true);
    return scene;
}

GameScene::Values GameScene::ReadValues(const ConfigFile& config) {
    Values values;
    ReadValue(config, "startingGolds", values.startingGolds, false);
    ReadValue(config, "tileSpacing", values.tileSpacing, false);
    ReadValue(config, "tileTouchOffset", values.tileTouchOffset, true);
    ReadValue(config, "animationSpeed", values.animationSpeed, true);
    return values;
}

std::shared_ptr<GameScene> GameScene::Attach(App& app, const AppOptions& options) {
    Engine& engine = app.engine();
    // The player's last choice of language, unless the command line preselects one.
    if (options.lang) {
        Language::SetLanguage(*options.lang);
        engine.settings().SetString("LANG", *options.lang);
    } else if (const std::string stored = engine.settings().GetString("LANG"); !stored.empty()) {
        Language::SetLanguage(stored);
    }
    std::shared_ptr<GameScene> scene =
        Build(engine, app.paths().DataDir(), app.paths().CacheDir(),
              ReadValues(ConfigFile::Load("config/game", app.paths().DataDir() / "game.json")));
    scene->RegisterScripts(app.scripts(), app);
    app.AddDumpSection([scene](JsonWriter& json) { scene->WriteDump(json); });
    return scene;
}

bool GameScene::PlayLevel(int categoryId, int levelIndex) {
    GameManager* session = gameManager.get();
    if (session == nullptr) {
        return false;
    }
    bool started = false;
    try {
        started = session->StartLevel(categoryId, levelIndex, true);
    } catch (const std::exception& e) {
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
    const UIScreen* current = controller != nullptr ? controller->CurrentUIScreen() : nullptr;
    // Showing the screen that is already seen would slide it out again.
    if (controller != nullptr &&
        (current == nullptr || current->id != UIScreenController::GameScreenId)) {
        controller->Show(UIScreenController::GameScreenId, false, true, false, TweenStyle::EaseOut);
    }
    return true;
}

bool GameScene::PlayCurrentLevel() {
    GameManager* session = gameManager.get();
    if (session == nullptr) {
        return false;
    }
    session->PlayEffect("Click");
    const CategoryInfo* category = session->ActiveCategory();
    const LevelInfo* level = session->ActiveLevel();
    if (category == nullptr || level == nullptr) {
        Log::Warning("GameScene.PlayCurrentLevel: every level of the current category is done");
        return false;
    }
    return PlayLevel(category->id, level->index);
}

void GameScene::ChooseLanguage(const std::string& code) {
    GameManager* session = gameManager.get();
    if (session == nullptr) {
        return;
    }
    session->PlayEffect("Click");
    Language::SetLanguage(code);
    session->engine().settings().SetString("LANG", Language::GetLanguage());
    session->LanguageSet();
    if (UIScreenController* controller = screenController.get()) {
        controller->Show(UIScreenController::MainScreenId, false, true, false, TweenStyle::EaseOut);
    }
}

Vector2 GameScene::TileDesignCenter(int index) const {
    LetterBoard* board = letterBoard.get();
    if (board == nullptr) {
        throw std::out_of_range("there is no letter board");
    }
    const Vector3 world = board->GetLetterPosition(index);
    return Input::ScreenToDesign({world.x, world.y});
}

std::optional<std::vector<int>> GameScene::FindPath(const BoardState& state,
                                                    const std::u16string& word) {
    const int n = state.wordBoardSize;
    const int count = std::min<int>(n * n, static_cast<int>(state.tileLetters.size()));
    if (word.empty() || n <= 0) {
        return std::nullopt;
    }
    std::vector<int> path;
    std::vector<bool> used(static_cast<std::size_t>(count), false);
    std::function<bool(int)> extend = [&](int tile) -> bool {
        path.push_back(tile);
        used[tile] = true;
        if (path.size() == word.size()) {
            return true;
        }
        const char16_t next = word[path.size()];
        const int row = tile / n;
        const int column = tile % n;
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                const int r = row + dr;
                const int c = column + dc;
                if ((dr == 0 && dc == 0) || r < 0 || c < 0 || r >= n || c >= n) {
                    continue;
                }
                const int t = r * n + c;
                if (t < count && !used[t] && state.tileLetters[t] == next && extend(t)) {
                    return true;
                }
            }
        }
        used[tile] = false;
        path.pop_back();
        return false;
    };
    for (int start = 0; start < count; ++start) {
        if (state.tileLetters[start] == word[0] && extend(start)) {
            return path;
        }
    }
    return std::nullopt;
}

void GameScene::RegisterScripts(ScriptRunner& runner, ScriptTarget& target) {
    const std::shared_ptr<GameScene> self = shared_from_this();
    ScriptTarget* to = &target;

    // A finger presses on the first tile, moves over each next one and lifts on the last.
    auto dragTiles = [self, to](const std::vector<int>& tiles) {
        std::vector<Vector2> points;
        points.reserve(tiles.size());
        for (int index : tiles) {
            try {
                points.push_back(self->TileDesignCenter(index));
            } catch (const std::out_of_range&) {
                throw ScriptError("there is no letter tile " + std::to_string(index));
            }
        }
        to->PointerDown(points.front());
        to->RunFrames(1);
        for (std::size_t i = 1; i < points.size(); ++i) {
            for (int step = 1; step <= ScriptRunner::DragStepsPerSegment; ++step) {
                to->PointerMove(
                    Vector2::Lerp(points[i - 1], points[i],
                                  static_cast<float>(step) / ScriptRunner::DragStepsPerSegment));
                to->RunFrames(1);
            }
        }
        to->PointerUp(points.back());
        to->RunFrames(1);
    };

    runner.AddCommand("start", [self](const ScriptRunner::Args& a) {
        if (a.size() != 2) {
            throw ScriptError("usage: start CATEGORY LEVEL");
        }
        const int category = ScriptRunner::Integer(a, 0);
        const int level = ScriptRunner::Integer(a, 1);
        if (!self->PlayLevel(category, level)) {
            throw ScriptError("level " + std::to_string(level) + " of category " +
                              std::to_string(category) + " could not be started (see the log)");
        }
    });
    runner.AddCommand("find", [self](const ScriptRunner::Args& a) {
        if (a.size() != 1) {
            throw ScriptError("usage: find WORD");
        }
        GameManager* session = self->gameManager.get();
        if (session == nullptr || !session->ScriptFind(a[0])) {
            throw ScriptError("'" + a[0] + "' is not an open answer of the board in play");
        }
    });
    runner.AddCommand("drag-tiles", [dragTiles](const ScriptRunner::Args& a) {
        if (a.empty()) {
            throw ScriptError("usage: drag-tiles I J K ...");
        }
        std::vector<int> tiles;
        for (std::size_t i = 0; i < a.size(); ++i) {
            tiles.push_back(ScriptRunner::Integer(a, i));
        }
        dragTiles(tiles);
    });
    runner.AddCommand("solve", [self, to, dragTiles](const ScriptRunner::Args& a) {
        if (!a.empty()) {
            throw ScriptError("usage: solve");
        }
        GameManager* session = self->gameManager.get();
        if (session == nullptr || !session->ActiveBoardState()) {
            throw ScriptError("there is no board in play");
        }
        constexpr int MaxWaitFrames = 30 * ScriptRunner::FramesPerSecond;
        for (std::size_t i = 0;; ++i) {
            const std::shared_ptr<BoardState> state = session->ActiveBoardState();
            if (!state || i >= state->words.size()) {
                return;
            }
            if (state->foundWords.at(i)) {
                continue;
            }
            const std::u16string word = state->words[i];
            const std::optional<std::vector<int>> path = FindPath(*state, word);
            if (!path) {
                throw ScriptError("'" + Utf::ToUtf8(word) + "' cannot be traced on the board");
            }
            // The title overlay, the gold panel and popups lock the board for a while.
            int waited = 0;
            for (; waited < MaxWaitFrames; ++waited) {
                LetterBoard* board = self->letterBoard.get();
                if (board == nullptr || !board->locked()) {
                    break;
                }
                to->RunFrames(1);
            }
            if (waited == MaxWaitFrames) {
                throw ScriptError("the letter board stayed locked");
            }
            dragTiles(*path);
        }
    });
    runner.AddCommand("click", [to](const ScriptRunner::Args& a) {
        if (a.size() != 1) {
            throw ScriptError("usage: click NAME");
        }
        ui::EventSystem* events = ui::EventSystem::current();
        ui::Button* button = events != nullptr ? events->FindButton(a[0]) : nullptr;
        if (button == nullptr) {
            throw ScriptError("no active, interactable button is named '" + a[0] + "'");
        }
        const Vector2 screen = button->ScreenCenter();
        const SceneObject* hit = events->RaycastTopmost(screen);
        bool onButton = false;
        for (const SceneObject* o = hit; o != nullptr; o = o->parent()) {
            onButton = onButton || o == &button->gameObject();
        }
        if (!onButton) {
            throw ScriptError("the button '" + a[0] + "' is covered by '" +
                              (hit != nullptr ? hit->name() : std::string("nothing")) + "'");
        }
        const Vector2 design = Input::ScreenToDesign(screen);
        to->PointerDown(design);
        to->RunFrames(1);
        to->PointerUp(design);
        to->RunFrames(1);
    });
}

void GameScene::WriteDump(JsonWriter& json) const {
    if (const GameManager* session = gameManager.get()) {
        const JsonValue state = session->DumpStateValue();
        if (const auto* entries = std::get_if<JsonValue::Object>(&state.value())) {
            for (const auto& [key, value] : *entries) {
                if (key != "screen") {
                    json.Key(key).Raw(Utilities::ConvertToStandardJsonString(value));
                }
            }
        }
    }
    const UIScreenController* controller = screenController.get();
    const UIScreen* current = controller != nullptr ? controller->CurrentUIScreen() : nullptr;
    json.Key("screen").String(current != nullptr ? current->id : "");

    if (const LetterBoard* board = letterBoard.get()) {
        json.Key("letterBoard").BeginObject();
        json.Key("locked").Bool(board->locked());
        json.Key("selectedWord").String(Utf::ToUtf8(board->selectedWord()));
        json.Key("size").Int(board->currentBoardSize());
        json.Key("tiles").BeginArray();
        for (const Ref<LetterTile>& ref : board->letterTiles()) {
            const LetterTile* tile = ref.get();
            if (tile == nullptr) {
                continue;
            }
            const Vector3 world = tile->transform().position();
            const Vector2 design = Input::ScreenToDesign({world.x, world.y});
            json.BeginObject();
            json.Key("index").Int(tile->TileIndex());
            json.Key("letter").String(tile->Letter() == 0
                                          ? std::string()
                                          : Utf::ToUtf8(std::u16string(1, tile->Letter())));
            json.Key("x").Double(design.x);
            json.Key("y").Double(design.y);
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    }

    if (const WordGrid* grid = wordGrid.get()) {
        json.Key("wordGrid").BeginObject();
        json.Key("columns").Int(grid->columns());
        json.Key("rows").Int(grid->rows());
        json.Key("cells").BeginArray();
        const auto& cells = grid->cells();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const WordGrid::GridTile* cell = cells[i].get();
            if (cell == nullptr) {
                continue;
            }
            const SceneObject* object = cell->gridTileObject.get();
            const WordLetterTile* letterCell =
                object != nullptr ? object->GetComponent<WordLetterTile>() : nullptr;
            json.BeginObject();
            json.Key("index").Int(static_cast<std::int64_t>(i));
            json.Key("letter").String(
                cell->letter == 0 ? std::string() : Utf::ToUtf8(std::u16string(1, cell->letter)));
            json.Key("displayed").Bool(cell->displayed);
            json.Key("egg").Bool(letterCell != nullptr && letterCell->HasEgg());
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    }

    if (const GoldPanel* panel = goldPanel.get()) {
        json.Key("goldPanelActive").Bool(panel->IsPanelActive());
    }

    if (const TopBarController* bar = topBar.get()) {
        json.Key("topBar").BeginObject();
        const ui::Text* title = bar->text.get();
        json.Key("title").String(title != nullptr ? title->text() : "");
        const ui::Text* gold = bar->goldText.get();
        const std::string shown = gold != nullptr ? gold->text() : "";
        std::optional<int> value;
        try {
            value = Utilities::ParseInt(shown);
        } catch (const std::invalid_argument&) {
        }
        json.Key("gold");
        if (value) {
            json.Int(*value);
        } else {
            json.Null();
        }
        json.EndObject();
    }
}
