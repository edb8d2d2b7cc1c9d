// SPDX-License-Identifier: MIT
// Frame ticks against the floor of copying one frame, measured in the same run.
//
// A tick is steps 1 to 8 of GameTimerTimer: the frame composed in the back buffer from the
// built-in pictures, the sparkles drawn and advanced, and the frame copied to the screen, here
// a headless bitmap the size of the game area. The typical tick is one of idle play, with the
// damage tracked: only the squares of the sparkles that changed are composed and copied. The
// full-frame tick composes and copies the whole frame, as every tick does with damage off and as
// the first frame, a new level and a repaint do. The floor is a single memcpy of an 800 x 600
// XRGB8888 frame. At the end the program prints each tick / floor: how many frame copies a tick
// costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/compositor.h"
#include "display/frame_damage.h"
#include "display/random.h"
#include "display/sparkles.h"
#include "puzzle/board.h"
#include "tools/pictures/builtin_pictures.h"

namespace {

// The window's pictures as the game loads them, the back buffer and the headless screen.
struct Scene {
  explicit Scene(bool fullFrames) {
    damage.FullFrames = fullFrames;
    back.Canvas()->Brush.Color = clBlack;
    SeedRandom(1);
    SeedSparkles(pictures.Image("Im_z").Canvas());
    CurrentLevel = 0;
    ResetGame();
  }

  void Tick() {
    const FrameRecord frame = RecordFrame(pictures.Frame(), back, screen.Canvas());
    damage.Begin(frame, back);
    ComposeFrame(back, frame);
    damage.Present(back, *screen.Canvas());
  }

  FrameDamage damage;
  BuiltInPictures pictures;
  TBitmap back{FrameWidth, FrameHeight};
  TBitmap screen{FrameWidth, FrameHeight};
};

void RunTicks(benchmark::State& state, Scene& scene) {
  for (auto _ : state) {
    scene.Tick();
    benchmark::DoNotOptimize(scene.screen.ScanLine(0));
    benchmark::ClobberMemory();
  }
}

void BM_Tick(benchmark::State& state) {
  static Scene scene(false);
  RunTicks(state, scene);
}

void BM_FullFrameTick(benchmark::State& state) {
  static Scene scene(true);
  RunTicks(state, scene);
}
// Other programs on the machine share its caches and memory bus and only ever slow a run
// down, so the fastest of many short repetitions is the figure compared.
double Fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

BENCHMARK(BM_Tick)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_FullFrameTick)->ComputeStatistics("min", Fastest);

void BM_FrameCopy(benchmark::State& state) {
  const std::size_t bytes = std::size_t{FrameWidth} * FrameHeight * sizeof(std::uint32_t);
  using Pixels = std::vector<std::uint32_t>;
  Pixels from(bytes / sizeof(std::uint32_t), 0x123456);
  Pixels to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameCopy)->ComputeStatistics("min", Fastest);

// The console report, and the fastest repetition of each benchmark kept for the ratio (the
// single run's time when there are no repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!run.error_occurred && (fastest || single))
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }
  double Time(const std::string& name) const {
    const auto found = times_.find(name);
    return found != times_.end() ? found->second : 0;
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double floor = reporter.Time("BM_FrameCopy");
  const double frameCopy = floor / 1000;
  for (const auto& [name, what] :
       {std::pair{"BM_Tick", "typical tick"}, std::pair{"BM_FullFrameTick", "full-frame tick"}}) {
    const double tick = reporter.Time(name);
    if (tick > 0 && floor > 0)
      std::printf("%s / floor: %.3f frame copies (tick %.1f us, frame copy %.1f us)\n", what,
                  tick / floor, tick / 1000, frameCopy);
  }
  return 0;
}
