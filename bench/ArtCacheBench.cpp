#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/SvgCache.h"

namespace {

// A start's look at its art cache folder of N raster files (empty ones: the listing and the
// size accounting are timed, not reading them), under the budget, so nothing is removed.
void BM_ArtCacheListing(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tilecross-bench-art-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (int i = 0; i < state.range(0); ++i) {
        std::ofstream(dir / ("sprite" + std::to_string(i) + "-00112233aabbccdd-120x96.rgba"));
    }
    render::SvgCache cache(dir);
    for (auto _ : state) {
        cache.SetDiskCache(dir);
    }
    std::filesystem::remove_all(dir);
    state.SetLabel(std::to_string(state.range(0)) + " files");
}
BENCHMARK(BM_ArtCacheListing)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
