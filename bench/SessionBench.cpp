#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "data/Utilities.h"
#include "localization/Language.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "session/GameManager.h"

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

// Save() as the frame pays for it in the game: the snapshot of the session as the save
// file's text, handed to the writer, whose thread writes and flushes it meanwhile (the
// write is waited for outside the timing).
void BM_Save(benchmark::State& state) {
    SavingSession session(static_cast<int>(state.range(0)));
    session.gm->saveInBackground = true;
    for (auto _ : state) {
        session.gm->Save();
        state.PauseTiming();
        session.gm->FlushSaves();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(state.range(0)) + " boards");
}
BENCHMARK(BM_Save)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_SaveText)->Arg(1)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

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
