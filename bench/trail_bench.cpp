// Benchmarks of the trail: what keeping it adds to a key, and VELMOR.TRL of 1000 lines written
// and read.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/calculator_files.h"
#include "engine/main_loop.h"
#include "engine/trail_recording.h"
#include "settings/trail_file.h"
#include "state/calculator.h"
#include "support/scripted_platform.h"

namespace velmor {
namespace {

// A typed number and three operations, as the main loop runs them; X stays within [-1, 3].
constexpr KeyCode CycleKeys[] = {'2', '+', 's', keys::Enter};

// The same keys with the trail kept (1) and with its recording skipped (0): the difference is
// what the trail costs a key. Its 1000 lines are full from the first iterations on.
void bm_keys_with_trail(benchmark::State& state) {
  ScriptedPlatform platform;
  auto calc = start_calculator(platform);
  calc->trail.recording = state.range(0) != 0;
  for (auto _ : state)
    for (KeyCode key : CycleKeys) handle_key(*calc, key);
  state.counters["keys"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * std::size(CycleKeys),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(bm_keys_with_trail)->Arg(0)->Arg(1)->ArgName("trail");

// A calculator whose trail holds 1000 lines of typed numbers and reciprocals, every value a
// different double of 17 digits.
std::unique_ptr<Calculator> full_trail(ScriptedPlatform& platform) {
  auto calc = start_calculator(platform);
  for (int i = 0; calc->trail.size() < TrailLimit; ++i) {
    for (char c : std::to_string(7919 + 104729 * i)) handle_key(*calc, static_cast<KeyCode>(c));
    handle_key(*calc, 'x');
  }
  return calc;
}

// The file's text made and handed to the platform at exit (in memory: no disk time).
void bm_write_trail_file(benchmark::State& state) {
  ScriptedPlatform platform;
  const auto calc = full_trail(platform);
  for (auto _ : state) benchmark::DoNotOptimize(write_calculator_file(*calc, TrailFile));
  state.counters["file_bytes"] = static_cast<double>(platform.files[TrailFileName].size());
}
BENCHMARK(bm_write_trail_file)->Unit(benchmark::kMicrosecond);

// The same text read back into a calculator's trail, as a start does.
void bm_read_trail_file(benchmark::State& state) {
  ScriptedPlatform platform;
  const auto calc = full_trail(platform);
  const std::string text = TrailFile.text(*calc);
  for (auto _ : state) benchmark::DoNotOptimize(TrailFile.read(*calc, text));
  if (calc->trail.size() != TrailLimit) state.SkipWithError("the lines did not all come back");
}
BENCHMARK(bm_read_trail_file)->Unit(benchmark::kMicrosecond);

// The lines made for the window as Ctrl-T opens it.
void bm_trail_window_lines(benchmark::State& state) {
  ScriptedPlatform platform;
  const auto calc = full_trail(platform);
  for (auto _ : state) benchmark::DoNotOptimize(trail_lines(*calc));
}
BENCHMARK(bm_trail_window_lines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmor
