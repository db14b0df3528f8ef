// The level tool's board search: laying the words of a 6 x 6 level on a board that lets no
// rude word be traced, and the rude-word walk over a full board.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BlockedWords.h"
#include "ContentInputs.h"
#include "Rng.h"
#include "TileGrid.h"

namespace {

const levelgen::BlockedWords& TurkishRudeWords() {
    static const levelgen::BlockedWords words(levelgen::LoadBlocklist(
        std::filesystem::path(LEVELGEN_SOURCE_ROOT) / "tools/wordlists/data/rude_tr.txt", "tr"));
    return words;
}

// Six words of a shipped Turkish 6 x 6 level: 44 letters on 36 tiles.
const std::vector<std::u16string> kWords{u"İZİNSİZ", u"ORİJİNAL", u"RAPOR",
                                         u"SÜREKLİ", u"GÖRÜNÜR",  u"DİKKATLİ"};

// Boards made per second, tries that give up included (as the generator meets them).
void BM_EmbedSixBySix(benchmark::State& state) {
    const auto& rude = TurkishRudeWords();
    levelgen::Rng rng(1907);
    long made = 0;
    for (auto _ : state) {
        auto e = levelgen::Embed(kWords, 6, rng, 6000, &rude);
        made += e ? 1 : 0;
        benchmark::DoNotOptimize(e);
    }
    state.counters["made"] = benchmark::Counter(static_cast<double>(made));
}
BENCHMARK(BM_EmbedSixBySix);

void BM_RudeWordWalkFullBoard(benchmark::State& state) {
    const auto& rude = TurkishRudeWords();
    const levelgen::TileGrid board{6, u"NİİAROSİZLNİZÜNTİJROPÜAKERARKİKLİÖGD"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(rude.FirstTraceable(board));
    }
}
BENCHMARK(BM_RudeWordWalkFullBoard);

}  // namespace
