/*
 * Measures two costs of playing on a 12 x 12 board: finding the tile under a touch, and filling
 * the letter board and word grid. Both benchmarks build a BoardScene, which wires a canvas,
 * LetterBoard, WordGrid and GameManager together inside one engine, then feed it the state made by
 * LargestBoard. The touch test needs Setup on the letter board first, since the tile position it
 * looks up comes from that board. The setup benchmark hands the same state to both views on every
 * pass and runs a frame after each.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "board/LetterBoard.h"
#include "board/LetterTile.h"
#include "board/WordGrid.h"
#include "board/WordLetterTile.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/system/Clock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/GameManager.h"

namespace {

// A session with the letter board and the word grid on a canvas of 1080 x 1920 pixels.
struct BoardScene {
    BoardScene() : engine(std::make_shared<FakeClock>()) {
        SceneObject& root = *engine.CreateObject("Canvas", nullptr, true);
        canvas = &root.AddComponent<ui::Canvas>();
        canvas->FitToScreen(1080, 1920);
        SceneObject& boardObject = *engine.CreateObject("LetterBoard", &root.transform(), true);
        boardObject.rectTransform()->SetSizeDelta({900, 900});
        auto& layout = boardObject.AddComponent<ui::GridLayoutGroup>();
        board = &boardObject.AddComponent<LetterBoard>();
        board->uiCanvas = canvas;
        board->letterTileContainer = &layout;
        SceneObject& gridObject = *engine.CreateObject("WordGrid", &root.transform(), true);
        gridObject.rectTransform()->SetSizeDelta({900, 600});
        grid = &gridObject.AddComponent<WordGrid>();
        grid->gridLayout = &gridObject.AddComponent<ui::GridLayoutGroup>();
        grid->letterBoard = board;
        // The builder captures nothing and reaches the engine through the cell it is given, so the
        // prefab holds no tie to this BoardScene.
        grid->tilePrefab = Prefab{"WordTile", true, true, [](SceneObject& cell) {
                                      cell.AddComponent<ui::Image>();
                                      cell.AddComponent<WordLetterTile>();
                                      engine_of(cell)
                                          .CreateObject("Letter", &cell.transform(), true)
                                          ->AddComponent<ui::Text>();
                                  }};
        // Created with a last argument of false and switched on by SetActive(true) below, so that
        // activation finds the board, the grid and the tile prefab already assigned.
        Ref<SceneObject> sessionObject = engine.CreateObject("GameManager", nullptr, false, false);
        session = &sessionObject->AddComponent<GameManager>();
        session->letterBoard = board;
        session->wordGrid = grid;
        session->letterTilePrefab = Prefab{"LetterTile", true, true, [](SceneObject& tile) {
                                               tile.AddComponent<ui::CanvasGroup>();
                                               auto& t = tile.AddComponent<LetterTile>();
                                               t.backgroundImage = &tile.AddComponent<ui::Image>();
                                           }};
        sessionObject->SetActive(true);
    }
    static Engine& engine_of(SceneObject& o) { return o.engine(); }

    // A board of the largest side, 12 x 12, with twelve words across.
    std::shared_ptr<BoardState> LargestBoard() const {
        auto s = std::make_shared<BoardState>();
        s->wordBoardSize = 12;
        s->puzzleDimension = 12;
        s->version = 1;
        // The alphabet repeats across the rows: tile 25 is Z, tile 26 is A again, and tile 143 is
        // N (143 % 26 = 13).
        for (int i = 0; i < 144; ++i) {
            s->tileLetters.push_back(static_cast<char16_t>(u'A' + i % 26));
        }
        // Each word is one full row of the board, and words, puzzles and foundWords stay parallel,
        // one entry per word. For w = 1 the word is the 12 letters from index 12, M to X, and the
        // puzzle text is "12;2;2".
        for (int w = 0; w < 12; ++w) {
            s->words.push_back(s->tileLetters.substr(static_cast<std::size_t>(w) * 12, 12));
            s->puzzles.push_back(std::to_string(w * 12) + ";" + std::to_string(w + 1) + ";2");
        }
        s->foundWords.assign(12, false);
        return s;
    }

    // The engine owns the objects behind the raw pointers below, so they are valid only while this
    // scene lives.
    Engine engine;
    ui::Canvas* canvas = nullptr;
    LetterBoard* board = nullptr;
    WordGrid* grid = nullptr;
    GameManager* session = nullptr;
};

// The touch test runs for every pointer event: a walk over the tiles, nothing allocated.
void BM_TouchTestOnTheLargestBoard(benchmark::State& state) {
    BoardScene scene;
    scene.board->Setup(scene.LargestBoard());
    // The last tile is the worst case of the walk.
    const Vector3 last = scene.board->GetLetterPosition(143);
    // Only the lookup is timed; the scene and its Setup are built once beforehand. DoNotOptimize
    // keeps the compiler from dropping the unused result.
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.board->TouchedTile({last.x, last.y}));
    }
}
BENCHMARK(BM_TouchTestOnTheLargestBoard);

// Setting up a board: the letter board from the pool and the word grid with its cells.
void BM_SetupTheLargestBoard(benchmark::State& state) {
    BoardScene scene;
    const auto board = scene.LargestBoard();
    // The frame counts towards the measured time along with both Setup calls. Leaving it out would
    // let the leftovers of each pass pile up into the next.
    for (auto _ : state) {
        scene.board->Setup(board);
        scene.grid->Setup(board);
        scene.engine.RunFrame();  // holders and spacers of the last board go
    }
}
BENCHMARK(BM_SetupTheLargestBoard);

}  // namespace
