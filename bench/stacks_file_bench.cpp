// Benchmarks of the stacks file at its largest: four full stacks of 1023 entries of random
// doubles, read and drawn at start, and written at exit.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "engine/calculator_files.h"
#include "engine/main_loop.h"
#include "settings/stack_file.h"
#include "state/calculator.h"
#include "support/scripted_platform.h"

namespace velmor {
namespace {

// The largest file the program writes: every entry and register a different random double.
std::string largest_stack_file() {
  std::mt19937_64 generator(14);
  std::uniform_real_distribution<double> value(-1e6, 1e6);
  StackFileContents contents;
  for (auto& entries : contents.stacks) {
    entries.clear();
    for (int i = 0; i <= MaxStackMax; ++i) entries.push_back({value(generator), value(generator)});
  }
  for (auto& r : contents.registers) r = {value(generator), value(generator)};
  return stack_file_text(contents);
}

// A whole start with the file there: settings, reading, restoring and the first full draw.
void bm_start_with_largest_file(benchmark::State& state) {
  ScriptedPlatform platform;
  platform.files["VELMOR.INI"] = "stack_max 1022";
  platform.files[StackFileName] = largest_stack_file();
  state.counters["file_bytes"] = static_cast<double>(platform.files[StackFileName].size());
  for (auto _ : state) benchmark::DoNotOptimize(start_calculator(platform));
}
BENCHMARK(bm_start_with_largest_file)->Unit(benchmark::kMillisecond);

// The same start without a file, to show what the reading adds.
void bm_start_without_file(benchmark::State& state) {
  ScriptedPlatform platform;
  platform.files["VELMOR.INI"] = "stack_max 1022";
  for (auto _ : state) benchmark::DoNotOptimize(start_calculator(platform));
}
BENCHMARK(bm_start_without_file)->Unit(benchmark::kMillisecond);

// The text made and handed to the platform at exit (in memory here: no disk time).
void bm_save_largest_file(benchmark::State& state) {
  ScriptedPlatform platform;
  platform.files["VELMOR.INI"] = "stack_max 1022";
  platform.files[StackFileName] = largest_stack_file();
  const auto calc = start_calculator(platform);
  for (auto _ : state) benchmark::DoNotOptimize(write_calculator_file(*calc, StacksFile));
}
BENCHMARK(bm_save_largest_file)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmor
