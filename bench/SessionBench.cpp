#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Utilities.h"
#include "localization/Language.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/system/Clock.h"
#include "platform/text/JsonNode.h"
#include "session/GameManager.h"
#include "session/SaveComposer.h"
#include "session/SaveReader.h"
#include "session/SaveSeal.h"

namespace {

std::filesystem::path BenchDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("tilecross-bench-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A session with `boards` saved boards of a typical size (side 5, 8 words, some hints).
struct SavingSession {
    explicit SavingSession(int boards) : dir(BenchDir("save")), engine(clock) {
        Ref<SceneObject> object = engine.CreateObject("GameManager", nullptr, false, false);
        gm = &object->AddComponent<GameManager>();
        gm->dataDir = dir;
        object->SetActive(true);
        for (int i = 0; i < boards; ++i) {
            auto state = std::make_shared<BoardState>();
            state->categoryId = 1 + i / 30;
            state->levelIndex = i % 30;
            state->wordBoardSize = 5;
            state->tileLetters = u"ŞEKERKALEMİKAPIÇAYSUTUZ";
            state->puzzleDimension = 8;
            for (int w = 0; w < 8; ++w) {
                state->words.push_back(u"KELİME");
                state->puzzles.push_back(std::to_string(w * 8) + ";" + std::to_string(w + 1) +
                                         ";2");
                state->foundWords.push_back(w % 3 == 0);
            }
            state->hintLettersShown = {{1, 0}, {2, 1}};
            state->version = 2;
            gm->SavedBoardStates()[Utilities::FormatBoardId(state->categoryId, state->levelIndex)] =
                state;
        }
    }
    ~SavingSession() { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    Engine engine;
    GameManager* gm = nullptr;
};

// Save() as the frame pays for it in the game: a word found on one board, then the snapshot
// of the session handed to the writer, whose thread puts the text together, seals it, writes
// and flushes it meanwhile (the write is waited for outside the timing).
void BM_Save(benchmark::State& state) {
    SavingSession session(static_cast<int>(state.range(0)));
    session.gm->saveInBackground = true;
    auto& boards = session.gm->SavedBoardStates();
    session.gm->Save();  // the first save, which makes every board's text
    session.gm->FlushSaves();
    auto next = boards.begin();
    for (auto _ : state) {
        next = next == boards.end() ? boards.begin() : next;
        if (next != boards.end()) {
            next->second->foundWords[1] = !next->second->foundWords[1];
            ++next;
        }
        session.gm->Save();
        state.PauseTiming();
        session.gm->FlushSaves();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(state.range(0)) + " boards");
}
// A fixed count: the flushes to disk, outside the timing, would otherwise go on for minutes.
BENCHMARK(BM_Save)->Arg(10)->Arg(100)->Arg(500)->Arg(1000)->Arg(10000)->Iterations(200)->Unit(
    benchmark::kMicrosecond);

// The first save after a start, which makes the text of every board (later saves make only
// the changed boards' texts).
void BM_SaveFirstAfterStart(benchmark::State& state) {
    SavingSession session(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SaveComposer composer;
        benchmark::DoNotOptimize(composer.Take({}, session.gm->SavedBoardStates()));
    }
    state.SetLabel(std::to_string(state.range(0)) + " boards");
}
BENCHMARK(BM_SaveFirstAfterStart)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Save() until the file is on disk: the snapshot, the text and the atomic replacement of
// the file with its flushes.
void BM_SaveToDisk(benchmark::State& state) {
    SavingSession session(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        session.gm->Save();
        session.gm->FlushSaves();
    }
    state.SetLabel(std::to_string(state.range(0)) + " boards");
}
BENCHMARK(BM_SaveToDisk)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// The text alone, without touching the disk: as Save() writes it, and through the value
// tree of ConvertBoardStateToJson.
void BM_SaveText(benchmark::State& state) {
    SavingSession session(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(session.gm->SaveText());
    }
}
BENCHMARK(BM_SaveText)->Arg(1)->Arg(50)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_SaveTextThroughValues(benchmark::State& state) {
    SavingSession session(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        JsonValue::Array list;
        for (const auto& [id, board] : session.gm->SavedBoardStates()) {
            list.push_back(GameManager::ConvertBoardStateToJson(*board));
        }
        benchmark::DoNotOptimize(Utilities::ConvertToJsonString(JsonValue(std::move(list))));
    }
}
BENCHMARK(BM_SaveTextThroughValues)->Arg(1)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// Heap bytes in use now, from the allocator's own count.
double HeapBytes() {
    return static_cast<double>(mallinfo2().uordblks);
}

// The sealed save file of a session of `boards` boards, as the game writes it.
std::string SaveFile(int boards) {
    SavingSession session(boards);
    return SaveSeal::Seal(session.gm->SaveText());
}

// Reading a save file of N boards as the game does at start, a board at a time; "heldBytes"
// is the heap the read contents hold (the boards), "fileBytes" the file's size.
void BM_ReadSave(benchmark::State& state) {
    const std::string text = SaveFile(static_cast<int>(state.range(0)));
    double held = 0;
    for (auto _ : state) {
        const double before = HeapBytes();
        std::string fault;
        std::optional<SaveReader::Contents> contents = SaveReader::Read(text, fault);
        held = HeapBytes() - before;
        if (!contents) {
            state.SkipWithError(fault.c_str());
        }
        benchmark::DoNotOptimize(contents);
    }
    state.counters["heldBytes"] = held;
    state.counters["fileBytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadSave)->Arg(0)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same file parsed into a tree of the whole document and the boards made from the
// tree, as it was read before; "heldBytes" is the heap of both, before the tree goes.
void BM_ReadSaveAsOneTree(benchmark::State& state) {
    const std::string text = SaveFile(static_cast<int>(state.range(0)));
    double held = 0;
    for (auto _ : state) {
        const double before = HeapBytes();
        const JsonNode root = JsonNode::Parse(text);
        std::vector<BoardState> boards;
        for (const JsonNode& board : root["savedBoardStates"]) {
            boards.push_back(GameManager::CreateBoardStateFromJson(board));
        }
        held = HeapBytes() - before;
        benchmark::DoNotOptimize(boards);
    }
    state.counters["heldBytes"] = held;
    state.counters["fileBytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadSaveAsOneTree)
    ->Arg(0)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// Loading every category of a language of 20 categories x 30 levels.
void BM_LoadAllCategories(benchmark::State& state) {
    const std::filesystem::path root = BenchDir("levels");
    for (int c = 1; c <= 20; ++c) {
        const auto folder = root / "Levels" / "tr" / std::to_string(c);
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "0.txt") << "Kategori_" << c << ",30";
        for (int n = 1; n <= 30; ++n) {
            std::ofstream(folder / (std::to_string(n) + ".txt"))
                << "Seviye_" << n
                << " Ş,E,K,E,R,K,A,L,E,M,İ,K,A,P,I,Ç,A,Y,S,U,T,U,Z,O,L ŞEKER,KALEM,KAPI,ÇAY "
                   "8 0;1;2,8;2;2,16;3;2,0;4;1\n";
        }
    }
    const std::filesystem::path previous = Resources::Root();
    Resources::SetRoot(root);
    Language::SetLanguage("tr");
    for (auto _ : state) {
        int loaded = 0;
        for (int id = 1; Utilities::LoadCategoryInfo(id); ++id) {
            ++loaded;
        }
        benchmark::DoNotOptimize(loaded);
    }
    Resources::SetRoot(previous);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_LoadAllCategories)->Unit(benchmark::kMillisecond);

}  // namespace
