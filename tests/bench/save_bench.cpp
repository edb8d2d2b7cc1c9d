// SPDX-License-Identifier: MIT
// One save of the progress file, as the game makes it when the level changes: a new file
// written, flushed to the disk, renamed over the old one and the folder synced. Run in a
// folder of the disk the game would use (the working directory by default; the first argument
// after the benchmark's own names another), since the sync is most of the cost.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "puzzle/board.h"
#include "puzzle/progress.h"

namespace {

void BM_SaveProgress(benchmark::State& state) {
  for (auto _ : state) {
    CurrentLevel = (CurrentLevel + 1) % LevelCount;
    WriteProgress();
  }
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::string pattern =
      (argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::current_path()) /
      "pelmar-save-bench-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  std::filesystem::current_path(pattern);
  ReadProgress();
  benchmark::RunSpecifiedBenchmarks();
  std::filesystem::current_path("..");
  std::filesystem::remove_all(pattern);
  return 0;
}
