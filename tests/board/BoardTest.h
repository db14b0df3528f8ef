#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "app/scene/CanvasBuilder.h"
#include "app/scene/EventSystemBuilder.h"
#include "app/scene/FinishPopupBuilder.h"
#include "app/scene/GameScreenBuilder.h"
#include "app/scene/GoldEggBuilder.h"
#include "app/scene/GoldPanelBuilder.h"
#include "app/scene/LetterTileBuilder.h"
#include "app/scene/PausePopupBuilder.h"
#include "app/scene/PopupOverlayBuilder.h"
#include "app/scene/SessionBuilder.h"
#include "board/GoldEgg.h"
#include "board/GoldPanel.h"
#include "board/LetterBoard.h"
#include "board/LetterTile.h"
#include "board/SuccessWord.h"
#include "board/UIScreenGame.h"
#include "board/WordGrid.h"
#include "board/WordLetterTile.h"
#include "data/BoardState.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/storage/Settings.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/GameManager.h"
#include "support/FrameLoop.h"
#include "support/RecordingSounds.h"
#include "support/TempFolder.h"

// The game screen as the game builds it, headless at 540 x 960 pixels (canvas scale 0.5) on
// a fake clock, with the session linked to its letter board, word grid, gold panel and
// praise, and the game's popups. Tests hand it board states directly.
class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = folder.path();
        Input::Reset();
        clock = std::make_shared<FakeClock>();
        engine = std::make_unique<Engine>(clock);
        loop = std::make_unique<FrameLoop>(*clock, *engine);
        engine->SetSettings(std::make_unique<Settings>(dataDir / "settings.sqlite"));
        display = std::make_unique<Display>(DisplayOptions{true, 540, 960});
        engine->SetFrameHooks(display.get());
        Build();
    }

    void TearDown() override {
        loop.reset();
        engine.reset();
        display.reset();
        Input::Reset();
    }

    void Build() {
        Engine& e = *engine;
        const scene::CanvasParts root = scene::BuildCanvas(e);
        canvas = root.canvas;
        Transform& top = root.root->transform();
        scene::GameScreenSettings settings;
        settings.tileSpacing = Values.tileSpacing;
        settings.tileTouchOffset = Values.tileTouchOffset;
        settings.cacheDir = dataDir / "cache";
        const scene::GameScreenParts game =
            scene::BuildGameScreen(e, top, *canvas, scene::BuildGoldEggPrefab(), settings);
        game.screen->gameObject().SetActive(true);
        board = game.letterBoard;
        grid = game.wordGrid;
        panel = game.goldPanel;
        // Counts the mascot's looks on top of setting them.
        panel->characterSet = [this, set = panel->characterSet] {
            ++characterStarts;
            set();
        };
        const scene::PopupOverlayParts overlay = scene::BuildPopupOverlay(e, top);

        scene::SessionLinks links;
        links.letterBoard = board;
        links.wordGrid = grid;
        links.goldPanel = panel;
        links.successWord = game.successWord;
        links.gameScreen = game.screen;
        links.popupBackground = overlay.background;
        links.loading = overlay.loading;
        links.popups = {PopupInfo{"Finish", scene::BuildFinishPopupPrefab(), nullptr},
                        PopupInfo{"Pause", scene::BuildPausePopupPrefab(), nullptr}};
        const scene::SessionParts parts =
            scene::BuildSession(e, std::move(links), dataDir, Values.startingGolds);
        session = parts.session;
        sounds = &e.CreateObject("RecordingSounds")->AddComponent<RecordingSounds>();
        session->sounds = sounds;

        root.root->SetActive(true);
        scene::BuildEventSystem(e, *canvas);
        parts.object->SetActive(true);
        Frame();
    }

    // Makes `state` the board in play and sets the board and the grid up as the session does.
    std::shared_ptr<BoardState> Play(BoardState state) {
        auto shared = std::make_shared<BoardState>(std::move(state));
        session->SetActiveBoardState(shared);
        board->Setup(shared);
        grid->Setup(shared);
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
        int dim = 0;
        for (const auto& w : words) {
            dim = std::max(dim, static_cast<int>(w.size()));
        }
        dim = std::max(dim, static_cast<int>(words.size()));
        s.puzzleDimension = dim;
        for (std::size_t i = 0; i < words.size(); ++i) {
            s.puzzles.push_back(std::to_string(i * dim) + ";" + std::to_string(i + 1) + ";2");
        }
        s.foundWords.assign(words.size(), false);
        s.words = std::move(words);
        s.version = 1;
        s.eggsShown = true;
        return s;
    }

    void Frame(int count = 1) { loop->Frames(count); }
    void Seconds(double s) { loop->Seconds(s); }

    // The side of the letter board's tile area, canvas units.
    float BoardSide() const {
        return board->letterTileContainer->gameObject().rectTransform()->rect().width;
    }
    // Screen position of tile `index`'s centre.
    Vector2 TileCentre(int index) const { return board->GetLetterPosition(index).xy(); }
    // A finger presses on the first tile, moves over each next one and lifts on the last,
    // each step in a frame of its own.
    void DragTiles(const std::vector<int>& path) {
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
    std::vector<int> Selection() const {
        std::vector<int> indices;
        for (const auto& t : board->selectedLetterTiles()) {
            indices.push_back(t->TileIndex());
        }
        return indices;
    }

    // The values the game ships with.
    inline static const GameScene::Values Values{};

    TempFolder folder;
    std::filesystem::path dataDir;
    std::shared_ptr<FakeClock> clock;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<FrameLoop> loop;
    std::unique_ptr<Display> display;
    ui::Canvas* canvas = nullptr;
    RecordingSounds* sounds = nullptr;
    LetterBoard* board = nullptr;
    WordGrid* grid = nullptr;
    GoldPanel* panel = nullptr;
    GameManager* session = nullptr;
    int characterStarts = 0;
};
