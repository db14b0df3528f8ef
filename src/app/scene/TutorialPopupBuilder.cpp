#include "app/scene/TutorialPopupBuilder.h"

#include <array>
#include <string>
#include <vector>

#include "app/scene/SceneKit.h"
#include "localization/LanguageController.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "popups/TutorialLetters.h"
#include "popups/TutorialPopup.h"
#include "session/GameManager.h"

namespace scene {

namespace {

// Where the parts of the panel stand, in design pixels.
constexpr Vector2 PanelSize{920, 1300};
// The panel is 1300 high about y 960, so it spans 310 to 1610. Inside it the picture takes 510 to
// 1070, the text 1080 to 1280 and the buttons 1425 to 1555, with the markers between text and
// buttons. Moving one of these means checking its neighbours.
constexpr float TitleY = 420;
constexpr Vector2 PictureCentre{540, 790};
constexpr Vector2 PictureSize{780, 560};
constexpr float TextY = 1180;
constexpr float MarkerY = 1350;
constexpr float ButtonY = 1490;
constexpr Vector2 PageButton{320, 130};

constexpr Color Backdrop = Color::Hex(0xfbe9cf);

// A label of the text of `key` centred on `centre`.
ui::Text& LocalizedLabel(Engine& engine, SceneObject& parent, const std::string& name,
                         Vector2 centre, Vector2 size, const std::string& key, int fontSize,
                         Color color, std::vector<std::string> values = {}) {
    // `centre` is measured with the parent's centre at {540, 960}, whatever the parent's size.
    SceneObject& object = Node(engine, name, parent.transform(), centre, size);
    ui::Text& label = AddLocalizedLabel(engine, object, "Text", key, fontSize, color);
    // Relies on AddLocalizedLabel having put a LanguageController on the label's object; the
    // pointer is used without a test. `values` are the parts filled into the localized text, such
    // as the hint's price, and most labels leave them empty.
    label.gameObject().GetComponent<LanguageController>()->values = std::move(values);
    return label;
}

// A popup button named after its action, with a localized caption.
void PageButtonOf(Engine& engine, SceneObject& parent, TutorialPopup& popup,
                  const std::string& action, Vector2 centre, const std::string& sprite,
                  const std::string& key) {
    ui::Button& button = AddButton(engine, parent.transform(), action, centre, PageButton, sprite,
                                   "", [ref = Ref<TutorialPopup>(popup), action] {
                                       if (TutorialPopup* p = ref.get()) {
                                           p->OnClick(action);
                                       }
                                   });
    AddCaption(engine, button, key);
}

// A square piece of the board or the grid with its letter; returns the letter's label.
ui::Text& Piece(Engine& engine, SceneObject& parent, const std::string& name, Vector2 centre,
                float side, const std::string& sprite, Color letterColor) {
    SceneObject& piece = Node(engine, name, parent.transform(), centre, {side, side});
    AddImage(piece, sprite);
    // The letter's size follows the piece: a crossword cell of 124 gives 71.92, cut to 71. The
    // text starts empty, for the caller to pass the label on or leave the piece blank.
    ui::Text& letter =
        AddLabel(engine, piece, "Letter", "", static_cast<int>(side * 0.58f), letterColor);
    return letter;
}

// The root of a page is stretched over the whole panel root, so the drawing functions can go on
// using design coordinates, and the page can be shown or hidden as one object.
SceneObject& Picture(Engine& engine, SceneObject& root, int page) {
    SceneObject& picture = Stretched(engine, "Picture_" + std::to_string(page), root.transform());
    AddImage(Node(engine, "Frame", picture.transform(), PictureCentre, PictureSize), "", Backdrop);
    return picture;
}

SceneObject& Hand(Engine& engine, SceneObject& parent, Vector2 fingertip) {
    // The pivot is the fingertip's place in a picture of 160 by 200: 69 from the left and 14 from
    // the top, turned into a height from the bottom, 0.93. As fractions they hold at any drawn
    // size; here the tip is about 48 from the left and 10 from the top.
    SceneObject& hand = Node(engine, "Hand", parent.transform(), fingertip, {112, 140});
    // The picture's fingertip stands on the point.
    hand.rectTransform()->SetPivot({69.0f / 160.0f, 1.0f - 14.0f / 200.0f});
    AddImage(hand, "hand");
    return hand;
}

// Page 1: a finger drags across three neighbouring tiles of a small board and spells a word.
void DragPicture(Engine& engine, SceneObject& picture) {
    constexpr float Side = 150;
    constexpr std::array<Vector2, 4> Tiles{{{455, 790}, {625, 790}, {455, 960}, {625, 960}}};
    // The finger's path runs over tiles 0, 1 and 3.
    constexpr std::array<bool, 4> OnPath{true, true, false, true};
    SceneObject& board = Stretched(engine, "Board", picture.transform());
    // Bars join the tiles on the path, as the selection runs from tile to tile.
    AddImage(Node(engine, "Path", board.transform(), {540, 770}, {170, 26}), "", Accent);
    AddImage(Node(engine, "Path", board.transform(), {625, 855}, {26, 170}), "", Accent);
    auto& letters = board.AddComponent<TutorialLetters>();
    letters.key = "tutorialBoard";
    for (std::size_t k = 0; k < Tiles.size(); ++k) {
        // Labels are added in tile order, row by row, so the order of the letters under
        // "tutorialBoard" must match: the word is read from the first, second and fourth.
        letters.labels.push_back(&Piece(engine, board, "tile_" + std::to_string(k), Tiles[k], Side,
                                        OnPath[k] ? "tile_selected" : "tile",
                                        OnPath[k] ? Color::White() : Ink));
    }
    // Stands above the board as the game's word box does. The word sits 30 left of the box's
    // centre to make room: it ends at 120 and the check mark begins at 125.
    SceneObject& box = Node(engine, "TextBox", picture.transform(), {540, 590}, {420, 110});
    AddImage(box, "panel");
    LocalizedLabel(engine, box, "Word", {510, 960}, {300, 110}, "tutorialWord", 70, Ink);
    AddImage(Node(engine, "TextCheck", box.transform(), {540 + 160, 960}, {70, 70}), "check");
    // The fingertip rests on tile 3, the last of the path, which covers x 550 to 700 and y 885 to
    // 1035.
    Hand(engine, picture, {645, 935});
}

// Page 2: a word is built over several presses. On the left the first two letters of the word
// stand selected while the finger comes back for the third; on the right two letters that
// begin no word shake and go.
void PressesPicture(Engine& engine, SceneObject& picture) {
    constexpr float Side = 118;
    constexpr std::array<Vector2, 4> Tiles{{{330, 800}, {470, 800}, {330, 940}, {470, 940}}};
    constexpr std::array<bool, 4> Selected{true, true, false, false};
    SceneObject& board = Stretched(engine, "Board", picture.transform());
    AddImage(Node(engine, "Path", board.transform(), {400, 785}, {140, 22}), "", Accent);
    auto& letters = board.AddComponent<TutorialLetters>();
    letters.key = "tutorialBoard";
    for (std::size_t k = 0; k < Tiles.size(); ++k) {
        letters.labels.push_back(&Piece(engine, board, "tile_" + std::to_string(k), Tiles[k], Side,
                                        Selected[k] ? "tile_selected" : "tile",
                                        Selected[k] ? Color::White() : Ink));
    }
    // The word so far, waiting for the next press.
    SceneObject& box = Node(engine, "TextBox", picture.transform(), {400, 610}, {300, 100});
    AddImage(box, "panel");
    auto& start = box.AddComponent<TutorialLetters>();
    start.key = "tutorialWord";
    for (int k = 0; k < 2; ++k) {
        SceneObject& letter = Node(engine, "Letter_" + std::to_string(k), box.transform(),
                                   {505 + 70 * static_cast<float>(k), 960}, {70, 90});
        start.labels.push_back(&AddLabel(engine, letter, "Text", "", 64, Ink));
    }
    Hand(engine, picture, {490, 915});

    // Two letters that begin no word: crossed out, shaking.
    SceneObject& wrong = Node(engine, "Wrong", picture.transform(), {730, 700}, {250, 100});
    AddImage(wrong, "panel");
    auto& nonWord = wrong.AddComponent<TutorialLetters>();
    nonWord.key = "tutorialBoard";
    nonWord.indices = {2, 0};
    for (int k = 0; k < 2; ++k) {
        SceneObject& letter = Node(engine, "Letter_" + std::to_string(k), wrong.transform(),
                                   {480 + 64 * static_cast<float>(k), 960}, {64, 90});
        nonWord.labels.push_back(&AddLabel(engine, letter, "Text", "", 60, Color::Hex(0x9a8f84)));
    }
    AddImage(Node(engine, "Cross", wrong.transform(), {540 + 85, 960}, {56, 56}), "cross");
    for (float x : {585.0f, 875.0f}) {
        AddImage(Node(engine, "Shake", picture.transform(), {x, 700}, {10, 70}), "", Accent);
    }
    // Gone: its tiles are free again.
    SceneObject& free = Stretched(engine, "Free", picture.transform());
    auto& freeLetters = free.AddComponent<TutorialLetters>();
    freeLetters.key = "tutorialBoard";
    freeLetters.indices = {2, 0};
    for (int k = 0; k < 2; ++k) {
        freeLetters.labels.push_back(&Piece(engine, free, "tile_" + std::to_string(k),
                                            {680 + 100 * static_cast<float>(k), 890}, 90, "tile",
                                            Ink));
    }
}

// The crossword of the fill and hint pages: a word across, and cells of the words down from its
// first letter and (with `secondWordDown`) its last.
struct Crossword {
    // The letter labels from left to right, null until CrosswordPicture sets them. The cells below
    // the word are not kept, since their letters stay blank.
    std::array<ui::Text*, 3> across{};
};

// The step is measured from centre to centre, so neighbouring cells are 12 apart.
constexpr float CellSide = 124;
constexpr float CellStep = 136;

// `topLeft` is the centre of the first cell, not its corner. From {250, 660} the word across
// stands at x 250, 386 and 522; the cells below are at {250, 796} and, with the second word, at
// {522, 796} and {522, 932}.
Crossword CrosswordPicture(Engine& engine, SceneObject& parent, Vector2 topLeft,
                           const std::array<std::string, 3>& acrossSprites, Color acrossLetter,
                           bool secondWordDown) {
    Crossword grid;
    for (int k = 0; k < 3; ++k) {
        grid.across[k] = &Piece(engine, parent, "Cell_" + std::to_string(k),
                                {topLeft.x + CellStep * static_cast<float>(k), topLeft.y}, CellSide,
                                acrossSprites[static_cast<std::size_t>(k)], acrossLetter);
    }
    std::vector<Vector2> down{{topLeft.x, topLeft.y + CellStep}};
    if (secondWordDown) {
        down.push_back({topLeft.x + 2 * CellStep, topLeft.y + CellStep});
        down.push_back({topLeft.x + 2 * CellStep, topLeft.y + 2 * CellStep});
    }
    // Numbering goes on from the three cells across, so the first cell below is "Cell_3".
    for (std::size_t k = 0; k < down.size(); ++k) {
        Piece(engine, parent, "Cell_" + std::to_string(k + 3), down[k], CellSide, "cell", Ink);
    }
    return grid;
}

// Page 3: the letters of the word found fly from the board into its cells: two have
// landed, the last is on its way up.
void FillPicture(Engine& engine, SceneObject& picture) {
    SceneObject& grid = Stretched(engine, "Grid", picture.transform());
    // Starting at x 404 puts the middle cell at 540, the centre of the panel.
    const Crossword crossword = CrosswordPicture(
        engine, grid, {404, 640}, {"cell_filled", "cell_filled", "cell"}, Color::White(), false);
    auto& letters = grid.AddComponent<TutorialLetters>();
    letters.key = "tutorialWord";
    SceneObject& flight = Stretched(engine, "Flight", picture.transform());
    // Fading copies below the tile trace its way up.
    for (int k = 2; k >= 1; --k) {
        // The copies stand at y 980 and 900, below the tile at 820, with opacities of 0.225 and
        // 0.45: the farther from the tile, the fainter.
        SceneObject& ghost = Node(engine, "Trail_" + std::to_string(k), flight.transform(),
                                  {676, 820 + 80 * static_cast<float>(k)}, {104, 104});
        AddImage(ghost, "tile_selected", Color{1, 1, 1, 0.45f / static_cast<float>(k)});
    }
    ui::Text& flying =
        Piece(engine, flight, "tile_2", {676, 820}, 110, "tile_selected", Color::White());
    // The third letter goes to the flying tile instead of the third cell, which stays blank as the
    // place it is heading for. The tile's x of 676 is that cell's x.
    letters.labels = {crossword.across[0], crossword.across[1], &flying};
}

// Page 4: the hint button, at its price in gold, opens a letter of the crossword.
void HintPicture(Engine& engine, SceneObject& picture) {
    SceneObject& grid = Stretched(engine, "Grid", picture.transform());
    const Crossword crossword =
        CrosswordPicture(engine, grid, {250, 660}, {"cell", "cell", "cell"}, Ink, true);
    // The letter the hint opened stands out from the cells still empty.
    auto& letters = grid.AddComponent<TutorialLetters>();
    letters.key = "tutorialWord";
    // Only the first label is handed over, so the first letter of the word appears and the other
    // cells remain blank.
    letters.labels = {crossword.across[0]};
    crossword.across[0]->SetColor(Accent);

    // A picture of the game screen's hint button, not a button of its own.
    SceneObject& hint = Node(engine, "HintPicture", picture.transform(), {780, 760}, {170, 170});
    AddImage(hint, "button_round");
    AddLabel(engine, hint, "Caption", "?", 80, Color::White());
    AddImage(Node(engine, "Coin", picture.transform(), {665, 590}, {64, 64}), "coin");
    // The price comes from the game's own constant, so the picture stays right when the price
    // changes.
    ui::Text& cost = LocalizedLabel(engine, picture, "Cost", {815, 590}, {220, 80}, "gameHintCost",
                                    48, Ink, {std::to_string(GameManager::HintPrice)});
    // Aligned left so that the price stays beside the coin, whatever its length: the coin ends at
    // x 697 and this box begins at 705.
    cost.SetAlignment(ui::TextAnchor::MiddleLeft);
    Hand(engine, picture, {800, 800});
}

// Page 5: an egg in a cell of the crossword breaks open and pays gold.
void EggPicture(Engine& engine, SceneObject& picture) {
    // Plain cell images are enough here, as no letters are shown. The spacing is that of the
    // crossword pages, written out as numbers, so a change to CellSide or CellStep does not reach
    // it.
    SceneObject& grid = Stretched(engine, "Grid", picture.transform());
    for (int k = 0; k < 3; ++k) {
        AddImage(Node(engine, "Cell_" + std::to_string(k), grid.transform(),
                      {404 + 136 * static_cast<float>(k), 950}, {124, 124}),
                 "cell");
    }
    // Stands over the middle cell, 20 higher than its centre and slightly taller than the cell.
    AddImage(Node(engine, "Egg", picture.transform(), {540, 930}, {104, 130}), "egg");
    // The coins form an arc from left to right above the egg, highest at the third; y grows
    // downwards.
    constexpr std::array<Vector2, 5> Coins{
        {{430, 780}, {500, 690}, {590, 650}, {665, 720}, {720, 820}}};
    for (std::size_t k = 0; k < Coins.size(); ++k) {
        AddImage(Node(engine, "Coin_" + std::to_string(k), picture.transform(), Coins[k], {72, 72}),
                 "coin");
    }
    AddImage(Node(engine, "Gold", picture.transform(), {540, 570}, {110, 110}), "coin");
}

}  // namespace

Prefab BuildTutorialPopupPrefab() {
    return Prefab{
        "TutorialPopup", true, true, [](SceneObject& root) {
            Engine& engine = root.engine();
            PopupPanel(root, PanelSize);
            auto& popup = root.AddComponent<TutorialPopup>();
            LocalizedLabel(engine, root, "Title", {540, TitleY}, {700, 110}, "tutorialTitle", 72,
                           Ink)
                .SetBestFit(true, 40);

            using PictureMaker = void (*)(Engine&, SceneObject&);
            const std::array<PictureMaker, 5> pictures{DragPicture, PressesPicture, FillPicture,
                                                       HintPicture, EggPicture};
            constexpr float MarkerStep = 64;
            for (std::size_t i = 0; i < pictures.size(); ++i) {
                const int page = static_cast<int>(i) + 1;
                SceneObject& picture = Picture(engine, root, page);
                pictures[i](engine, picture);
                popup.images.push_back(&picture);

                SceneObject& text =
                    Stretched(engine, "Text_" + std::to_string(page), root.transform());
                ui::Text& line = LocalizedLabel(engine, text, "Line", {540, TextY}, {800, 200},
                                                "tutorialPage_" + std::to_string(page), 48, Ink);
                line.SetWrap(true);
                popup.texts.push_back(&text);

                const float x =
                    540 + MarkerStep * (static_cast<float>(i) - (pictures.size() - 1) / 2.0f);
                SceneObject& passive = Node(engine, "Marker_" + std::to_string(page),
                                            root.transform(), {x, MarkerY}, {34, 34});
                AddImage(passive, "tile");
                SceneObject& active = Node(engine, "MarkerActive_" + std::to_string(page),
                                           root.transform(), {x, MarkerY}, {44, 44});
                AddImage(active, "tile_selected");
                popup.passives.push_back(&passive);
                popup.actives.push_back(&active);
            }
            // The last page ends with "close" where "right" stands on the others.
            PageButtonOf(engine, *popup.texts.back().get(), popup, "close", {780, ButtonY},
                         "button_green", "tutorialGotIt");
            PageButtonOf(engine, root, popup, "left", {300, ButtonY}, "button_blue",
                         "tutorialPrevious");
            PageButtonOf(engine, root, popup, "right", {780, ButtonY}, "button_orange",
                         "tutorialNext");
            popup.leftButton = root.FindChild("left");
            popup.rightButton = root.FindChild("right");
            AddCloseButton(engine, root, popup);
        }};
}

}  // namespace scene
