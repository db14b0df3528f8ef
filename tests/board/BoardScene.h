/*
 * Builds the board-play scene in code, so tests can drive the letter board, word grid and gold
 * panel with simulated touches and a clock they control. SetUp creates the engine and display and
 * calls Build, which wires the components to one another. A test then makes a state with Square,
 * starts it with Play, and acts through DragTiles, Frame and Seconds. Time moves only when Frame
 * is called, so animations and their end events come at predictable frames. TearDown takes the
 * engine down before what it relies on.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/GoldEgg.h"
#include "board/GoldPanel.h"
#include "board/LetterBoard.h"
#include "board/LetterTile.h"
#include "board/SetDragThreshold.h"
#include "board/WordGrid.h"
#include "board/WordLetterTile.h"
#include "components/ISounds.h"
#include "data/BoardState.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/GameManager.h"
#include "session/Popup.h"

// Records the sound effects asked for.
struct RecordingSounds : Component, ISounds {
    void PlayEffect(const std::string& type) override { played.push_back(type); }
    int Count(const std::string& type) const {
        return static_cast<int>(std::count(played.begin(), played.end(), type));
    }
    std::vector<std::string> played;
};

// The finish popup as far as board completion needs one.
struct FinishStandIn : Popup {
    // A finish popup shows nothing here; a test reads from the count whether and how often it was
    // prepared.
    void Prepare(const PopupData*) override { ++openings; }
    int openings = 0;
};

// The board-play part of the game scene, headless at 540 x 960 pixels (canvas scale 0.5)
// on a fake clock: a session, the letter board, the word grid and the gold panel with the
// tile, cell and egg templates. Tests hand it board states directly.
class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id together keep tests that run at the same time out of
        // each other's folders.
        dataDir = std::filesystem::temp_directory_path() /
                  ("tilecross-board-" + std::string(info->test_suite_name()) + "-" + info->name() +
                   "-" + std::to_string(::getpid()));
        // A run that was cut short may have left its folder behind, and process ids can come round
        // again; old settings must not leak in.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        // Input is reached through static calls and so outlives a fixture; resetting it here and
        // in TearDown keeps queued events from reaching the next test.
        Input::Reset();
        clock = std::make_shared<FakeClock>();
        engine = std::make_unique<Engine>(clock);
        engine->SetSettings(std::make_unique<Settings>(dataDir / "settings.sqlite"));
        display = std::make_unique<Display>(DisplayOptions{true, 540, 960});
        engine->SetFrameHooks(display.get());
        Build();
    }

    void TearDown() override {
        // The engine holds a plain pointer to the display and owns the settings store inside
        // dataDir, so it goes first. Left to the members' destructors, the display, declared after
        // the engine, would go before it.
        engine.reset();
        display.reset();
        Input::Reset();
        std::filesystem::remove_all(dataDir);
    }

    static SceneObject& Rect(Engine& e, const std::string& name, Transform& parent, Vector2 pos,
                             Vector2 size) {
        SceneObject& o = *e.CreateObject(name, &parent, true);
        o.rectTransform()->SetAnchoredPosition(pos);
        o.rectTransform()->SetSizeDelta(size);
        return o;
    }

    // An animator whose clips `names` start on the trigger of the same name and run `call`
    // (when given) at their end; a looping "Idle" is the default state.
    static ui::Animator& AnimatorWith(
        SceneObject& o, std::vector<std::pair<std::string, std::function<void()>>> clips) {
        auto& animator = o.AddComponent<ui::Animator>();
        ui::AnimationClip idle;
        idle.name = "Idle";
        idle.loop = true;
        animator.AddState(idle);
        for (auto& [name, call] : clips) {
            ui::AnimationClip clip;
            clip.name = name;
            clip.length = ClipSeconds;
            if (call) {
                // The event sits at the clip's full length, so `call` runs as the clip ends. A
                // clip given no call, such as the egg's "Wave", has no event.
                clip.events.push_back({ClipSeconds, call});
            }
            animator.AddState(clip);
            // The first transition enters the clip on its trigger; the second needs no trigger and
            // leads back to "Idle", so the same clip can be started again.
            animator.AddTransition({"", name, name, "", true});
            animator.AddTransition({name, "Idle", "", "", true});
        }
        return animator;
    }

    static Prefab EggPrefab() {
        return Prefab{
            "GoldEgg", true, true, [](SceneObject& root) {
                root.rectTransform()->SetSizeDelta(EggSize);
                root.AddComponent<ui::Image>();
                GoldEgg& egg = root.AddComponent<GoldEgg>();
                // The "Open" event fires half a second after the clip starts, when the egg may
                // already be destroyed. The lambda therefore keeps a Ref and tests it, where a
                // plain pointer would dangle.
                Ref<GoldEgg> self(egg);
                egg.animator = &AnimatorWith(root, {{"Wave", nullptr}, {"Open", [self] {
                                                                            if (self) {
                                                                                self->Opened();
                                                                            }
                                                                        }}});
                SceneObject& label = *root.engine().CreateObject("Text", &root.transform(), true);
                egg.text = &label.AddComponent<ui::Text>();
                // The label serves twice: it shows the text and its transform is the egg's middle
                // point.
                egg.midPoint = &label.transform();
            }};
    }

    void Build() {
        Engine& e = *engine;
        SceneObject& canvasObject = *e.CreateObject("Canvas", nullptr, true);
        canvas = &canvasObject.AddComponent<ui::Canvas>();
        // Created inactive, so that myCanvas is set before SetActive lets the components start.
        SceneObject& events = *e.CreateObject("EventSystem", nullptr, false, false);
        events.AddComponent<ui::EventSystem>();
        events.AddComponent<SetDragThreshold>().myCanvas = canvas;
        events.SetActive(true);
        sounds = &e.CreateObject("Sounds")->AddComponent<RecordingSounds>();

        // Sizes are in canvas units: at scale 0.5 the 800-unit board covers 400 of the 540 pixels
        // across.
        SceneObject& boardObject =
            Rect(e, "LetterBoard", canvasObject.transform(), {0, -400}, {BoardSide, BoardSide});
        boardObject.AddComponent<ui::Image>().SetColor(Color::Clear());
        auto& container = boardObject.AddComponent<ui::GridLayoutGroup>();
        board = &boardObject.AddComponent<LetterBoard>();
        board->uiCanvas = canvas;
        board->letterTileContainer = &container;
        board->tileSpacing = TileSpacing;
        board->tileTouchOffset = 0.9f;

        SceneObject& animation =
            Rect(e, "Animation", canvasObject.transform(), {0, 0}, {1080, 1920});
        SceneObject& gridObject =
            Rect(e, "WordGrid", canvasObject.transform(), {0, 500}, {GridWidth, GridHeight});
        auto& gridLayout = gridObject.AddComponent<ui::GridLayoutGroup>();
        grid = &gridObject.AddComponent<WordGrid>();
        grid->animationContainer = animation.rectTransform();
        grid->gridLayout = &gridLayout;
        grid->letterBoard = board;
        grid->tilePrefab = Prefab{"WordTile", true, true, [](SceneObject& root) {
                                      root.AddComponent<ui::Image>();
                                      root.AddComponent<WordLetterTile>().goldEgg = EggPrefab();
                                      SceneObject& letter = *root.engine().CreateObject(
                                          "Letter", &root.transform(), true);
                                      letter.AddComponent<ui::Text>();
                                  }};

        SceneObject& panelObject =
            Rect(e, "GoldPanel", canvasObject.transform(), {0, 200}, {600, 300});
        panel = &panelObject.AddComponent<GoldPanel>();
        panel->image = &panelObject.AddComponent<ui::Image>();
        // The panel hears of the end of its "Come" and "Go" clips through Came and Gone, so a test
        // must let 0.5 seconds pass after a trigger before it looks at the result.
        Ref<GoldPanel> panelRef(*panel);
        panel->animator = &AnimatorWith(panelObject, {{"Come", [panelRef] { panelRef->Came(); }},
                                                      {"Go", [panelRef] { panelRef->Gone(); }}});
        panel->goldEgg = EggPrefab();
        panel->letterBoard = board;
        panel->eggPlace =
            &Rect(e, "EggPlace", panelObject.transform(), {0, 0}, {10, 10}).transform();
        // Capturing `this` holds because the fixture outlives the engine, which TearDown destroys.
        panel->characterSet = [this] { ++characterStarts; };

        // Inactive until the end of Build: the session must find its board, grid, panel, prefabs
        // and popups in place when it is activated.
        Ref<SceneObject> sessionObject = e.CreateObject("GameManager", nullptr, false, false);
        session = &sessionObject->AddComponent<GameManager>();
        session->dataDir = dataDir;
        session->letterBoard = board;
        session->wordGrid = grid;
        session->goldPanel = panel;
        session->sounds = sounds;
        session->letterTilePrefab = Prefab{
            "LetterTile", true, true, [](SceneObject& root) {
                root.rectTransform()->SetSizeDelta({TileDesign, TileDesign});
                root.AddComponent<ui::CanvasGroup>();
                LetterTile& tile = root.AddComponent<LetterTile>();
                tile.backgroundImage = &root.AddComponent<ui::Image>();
                tile.normalSprite = ui::Sprite("tile");
                tile.selectedSprite = ui::Sprite("tile_selected");
                tile.puzzleSprite = ui::Sprite("tile_puzzle");
                SceneObject& text = *root.engine().CreateObject("Letter", &root.transform(), true);
                tile.letterText = &text.AddComponent<ui::Text>();
            }};
        session->popupBackground =
            e.CreateObject("PopupBackground", &canvasObject.transform(), true);
        session->popups.push_back(
            PopupInfo{"Finish",
                      Prefab{"FinishPopup", true, true,
                             [](SceneObject& root) { root.AddComponent<FinishStandIn>(); }},
                      {}});
        sessionObject->SetActive(true);
        // One frame passes before the test body begins, so tests start on a scene that has already
        // run.
        Frame();
    }

    // Makes `state` the board in play and sets the board and the grid up as the session does.
    std::shared_ptr<BoardState> Play(BoardState state) {
        // Session, board and grid are given the same object that is returned, so a test can read
        // changes made in play straight from it.
        auto shared = std::make_shared<BoardState>(std::move(state));
        session->SetActiveBoardState(shared);
        board->Setup(shared);
        grid->Setup(shared);
        // Unlocking comes last, when both the board and the grid have been set up from the state.
        board->Unlock();
        Frame();
        return shared;
    }

    // A square board of side n with `letters` row by row; words laid across, one per row
    // of a square of their longest length, in order.
    static BoardState Square(int n, const std::u16string& letters,
                             std::vector<std::u16string> words) {
        BoardState s;
        s.categoryId = 1;
        s.wordBoardSize = n;
        s.tileLetters = letters;
        // The side must fit the longest word and also give each word a row. "ab" and "cde" give 3
        // by length; four words of two letters give 4 by count.
        int dim = 0;
        for (const auto& w : words) {
            dim = std::max(dim, static_cast<int>(w.size()));
        }
        dim = std::max(dim, static_cast<int>(words.size()));
        s.puzzleDimension = dim;
        for (std::size_t i = 0; i < words.size(); ++i) {
            // Row i starts at cell i * dim, and the words are numbered from 1. With dim 3 two
            // words become "0;1;2" and "3;2;2".
            s.puzzles.push_back(std::to_string(i * dim) + ";" + std::to_string(i + 1) + ";2");
        }
        // Sized from `words` before the next line moves it away; the other order would leave
        // foundWords without its entries.
        s.foundWords.assign(words.size(), false);
        s.words = std::move(words);
        s.version = 1;
        s.eggsShown = true;
        return s;
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the frame runs, so the frame already sees the new time.
            clock->AdvanceSeconds(1.0 / 30.0);
            engine->RunFrame();
        }
    }
    // Rounds to the nearest whole frame at 30 a second: 0.5 gives 15 frames, while 0.01 gives none
    // at all.
    void Seconds(double s) { Frame(static_cast<int>(s * 30 + 0.5)); }

    // Screen position of tile `index`'s centre.
    Vector2 TileCentre(int index) const { return board->GetLetterPosition(index).xy(); }
    // A finger presses on the first tile, moves over each next one and lifts on the last,
    // each step in a frame of its own.
    void DragTiles(const std::vector<int>& path) {
        // The path must not be empty. Three tiles take four frames: the press, two moves and the
        // release, which repeats the last position. A single index, as in Tap, is a press and a
        // release without a move.
        Input::QueuePointerDown(TileCentre(path.front()));
        Frame();
        for (std::size_t i = 1; i < path.size(); ++i) {
            Input::QueuePointerMove(TileCentre(path[i]));
            Frame();
        }
        Input::QueuePointerUp(TileCentre(path.back()));
        Frame();
    }
    void Tap(int index) { DragTiles({index}); }
    // Indices come in the order in which the board holds its selected tiles, so tests can compare
    // the path and not just the set.
    std::vector<int> Selection() const {
        std::vector<int> indices;
        for (const auto& t : board->selectedLetterTiles()) {
            indices.push_back(t->TileIndex());
        }
        return indices;
    }

    static constexpr float BoardSide = 800;
    static constexpr float TileSpacing = 20;
    static constexpr float TileDesign = 200;
    static constexpr float GridWidth = 900;
    static constexpr float GridHeight = 600;
    // 15 frames of the test clock; tests that wait for a clip to end depend on it.
    static constexpr float ClipSeconds = 0.5f;
    static constexpr Vector2 EggSize{100, 120};

    std::filesystem::path dataDir;
    std::shared_ptr<FakeClock> clock;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Display> display;
    // These plain pointers are set in Build and refer to components of the engine's objects, so
    // they must not be used once TearDown has reset the engine.
    ui::Canvas* canvas = nullptr;
    RecordingSounds* sounds = nullptr;
    LetterBoard* board = nullptr;
    WordGrid* grid = nullptr;
    GoldPanel* panel = nullptr;
    GameManager* session = nullptr;
    int characterStarts = 0;
};
