#include "app/scene/GameScreenBuilder.h"

#include "app/scene/DictionaryPanelBuilder.h"
#include "app/scene/ExtraWordJarBuilder.h"
#include "app/scene/GoldPanelBuilder.h"
#include "app/scene/SceneKit.h"
#include "app/scene/SuccessWordBuilder.h"
#include "app/scene/WordCellBuilder.h"
#include "board/DictionaryPanel.h"
#include "board/ExtraWordJar.h"
#include "board/GoldPanel.h"
#include "board/LetterBoard.h"
#include "board/SuccessWord.h"
#include "board/UIScreenGame.h"
#include "board/WordGrid.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/text/Utf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/UIScreenController.h"
#include "session/GameManager.h"

namespace scene {

namespace {

// The screen from the top down, kept above the ad banner: the word grid (with the gold panel
// over it), the selected word's box, the letter board and the found word's description.
constexpr Vector2 GridCentre{540, 545};
constexpr Vector2 GridSize{900, 600};
constexpr float TextBoxY = 910;
constexpr float BoardY = 1320;
constexpr float BoardSide = 640;
constexpr float DictionaryPanelY = 1712;
// The side buttons, a column on each side of the board.
constexpr float SideButtonTop = 1070;
constexpr float SideButtonStep = 160;
// The caption under each side button.
constexpr float SideCaptionBelow = 68;
constexpr Vector2 SideCaption{190, 34};

float SideButtonY(int row) {
    return SideButtonTop + SideButtonStep * static_cast<float>(row);
}

}  // namespace

GameScreenParts BuildGameScreen(Engine& engine, Transform& parent, ui::Canvas& canvas,
                                const Prefab& egg, const GameScreenSettings& settings) {
    SceneObject& gameObject = Stretched(engine, "GameScreen", parent, false);
    auto& game = gameObject.AddComponent<UIScreenGame>();
    game.id = UIScreenController::GameScreenId;
    game.cacheDir = settings.cacheDir;
    Transform& gameT = gameObject.transform();

    SceneObject& gridObject = Node(engine, "WordGrid", gameT, GridCentre, GridSize);
    auto& gridLayout = gridObject.AddComponent<ui::GridLayoutGroup>();
    gridLayout.SetConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount);
    gridLayout.SetChildAlignment(ui::TextAnchor::MiddleCenter);
    auto& wordGrid = gridObject.AddComponent<WordGrid>();
    wordGrid.tilePrefab = BuildWordCellPrefab(egg);
    wordGrid.gridLayout = &gridLayout;

    SceneObject& textbox = Node(engine, "TextBox", gameT, {540, TextBoxY}, {620, 110}, false);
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

    // Said where the selected word stands, once the selection has gone.
    SceneObject& notice = Node(engine, "Notice", gameT, {540, TextBoxY}, {620, 110}, false);
    AddImage(notice, "panel");
    ui::Text& noticeText = AddLabel(engine, notice, "NoticeText", "", 56, Accent);
    noticeText.SetBestFit(true, 24);

    SceneObject& boardObject =
        Node(engine, "LetterBoard", gameT, {540, BoardY}, {BoardSide, BoardSide});
    // Clear, but it takes the pointer: a drag that starts between two tiles reaches the board.
    AddImage(boardObject, "", Color::Clear(), true);
    auto& letterBoard = boardObject.AddComponent<LetterBoard>();
    SceneObject& tiles = Stretched(engine, "Tiles", boardObject.transform());
    auto& tileLayout = tiles.AddComponent<ui::GridLayoutGroup>();
    tileLayout.SetConstraint(ui::GridLayoutGroup::Constraint::FixedColumnCount);
    tileLayout.SetChildAlignment(ui::TextAnchor::MiddleCenter);
    letterBoard.uiCanvas = &canvas;
    letterBoard.letterTileContainer = &tileLayout;
    letterBoard.tileSpacing = settings.tileSpacing;
    letterBoard.tileTouchOffset = settings.tileTouchOffset;
    wordGrid.letterBoard = &letterBoard;

    const Ref<UIScreenGame> gameRef(game);
    constexpr Vector2 SideButton{110, 110};
    // Each icon says what it does under it.
    auto side = [&](const std::string& name, float x, int row, const char* glyph,
                    void (UIScreenGame::*handler)(), const char* key,
                    bool active = true) -> ui::Button& {
        ui::Button& button = AddButton(engine, gameT, name, {x, SideButtonY(row)}, SideButton,
                                       "button_round", glyph, Call(gameRef, handler), active);
        AddIconCaption(engine, button, key, SideCaptionBelow, SideCaption, 28);
        return button;
    };
    side("Dictionary", 95, 0, "i", &UIScreenGame::OnDictionaryClicked, "gameDictionary");
    ui::Button& message =
        side("Message", 95, 1, "\u2709", &UIScreenGame::OnMessageClicked, "gameMessage", false);
    ui::Button& gift = side("Gift", 95, 2, "\u2726", &UIScreenGame::OnGiftClicked, "gameGift");
    ui::Button& hint = side("Hint", 985, 0, "?", &UIScreenGame::OnHintClicked, "gameHint");
    // What a hint costs, on a tag over the button (children stand as if their parent were
    // at the design's centre); the caption takes the place under it.
    SceneObject& price = Node(engine, "HintPrice", hint.transform(), {540, 960 - 78}, {116, 50});
    AddImage(price, "price_tag");
    SceneObject& priceLabel = Node(engine, "Price", price.transform(), {562, 958}, {64, 50});
    AddLabel(engine, priceLabel, "Text", std::to_string(GameManager::HintPrice), 34,
             Color::White());
    ui::Button& video = side("Video", 985, 1, "\u25B6", &UIScreenGame::OnVideoClicked, "gameVideo");
    side("Share", 985, 2, "\u2197", &UIScreenGame::OnShareClicked, "gameShare");
    ui::Button& market = side("Market", 985, 3, "+", &UIScreenGame::OnMarketClicked, "gameMarket");

    // A word the player finds tells what it means, when the dictionary knows it.
    DictionaryPanel& dictionaryPanel = BuildDictionaryPanel(engine, gameT, DictionaryPanelY);
    letterBoard.OnWordFound.push_back(
        [panel = Ref<DictionaryPanel>(dictionaryPanel)](const std::u16string& word,
                                                        const std::vector<Ref<LetterTile>>&, bool) {
            if (DictionaryPanel* p = panel.get()) {
                p->Set(Utf::ToUtf8(word));
            }
        });

    // Letter copies fly above the grid and the board.
    SceneObject& flights = Stretched(engine, "Flights", gameT);
    // A copy still over its tile must not take the press of the next word's drag.
    flights.AddComponent<ui::CanvasGroup>().SetInteractable(false);
    wordGrid.animationContainer = flights.rectTransform();

    // Below the left column of buttons.
    ExtraWordJar& extraWordJar =
        BuildExtraWordJar(engine, gameT, {95, SideButtonY(3)}, TextBoxY,
                          Call(gameRef, &UIScreenGame::OnExtraWordsClicked));
    SuccessWord& successWord = BuildSuccessWord(engine, gameT, TextBoxY);
    GoldPanel& goldPanel = BuildGoldPanel(engine, gameT, letterBoard, egg, settings.categoryId);

    SceneObject& overlay = Stretched(engine, "CategoryIndicator", gameT);
    auto& overlayGroup = overlay.AddComponent<ui::CanvasGroup>();
    SceneObject& band = Node(engine, "Band", overlay.transform(), {540, 960}, {1080, 280});
    AddImage(band, "", Color{0.17f, 0.12f, 0.08f, 0.82f});
    ui::Text& categoryText = AddLabel(engine, band, "CategoryText", "", 96, Color::White());

    SceneObject& handObject = Node(engine, "Hand", gameT, {540, BoardY}, {160, 200}, false);
    handObject.rectTransform()->SetPivot({69.0f / 160.0f, 1.0f - 14.0f / 200.0f});
    AddImage(handObject, "hand");
    handObject.AddComponent<ui::CanvasGroup>();

    game.textbox = &textbox;
    game.textCheck = &check;
    game.textWrong = &wrong;
    game.selectedWordText = &selectedWord;
    game.notice = &notice;
    game.noticeText = &noticeText;
    game.letterBoard = &letterBoard;
    game.categoryText = &categoryText;
    game.categoryCanvas = &overlayGroup;
    game.categoryIndicator = &overlay;
    game.hand = &handObject.transform();
    game.messageButton = &message.gameObject();
    game.wordGrid = &wordGrid;
    game.goldPanel = &goldPanel;
    game.extraWordJar = &extraWordJar;

    GameScreenParts parts;
    parts.screen = &game;
    parts.letterBoard = &letterBoard;
    parts.wordGrid = &wordGrid;
    parts.wordGridRect = gridObject.rectTransform();
    parts.goldPanel = &goldPanel;
    parts.successWord = &successWord;
    parts.hint = &hint.transform();
    parts.market = &market.gameObject();
    parts.video = &video.gameObject();
    parts.gift = &gift.gameObject();
    parts.dictionaryPanel = &dictionaryPanel;
    return parts;
}

}  // namespace scene
