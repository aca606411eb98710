// A keystroke program of 4096 keys played on the screen with every stack full, beside the same
// play in the default folder, in turns within one run: a key should cost the same on both.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/key_reader.h"
#include "engine/main_loop.h"
#include "state/calculator.h"
#include "support/scripted_platform.h"

namespace velmor {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int ProgramSlot = 3;

// Arithmetic that gives X back every eight keys ((x * 2 + 3 - 3) / 2), each number typed a lift
// and each operation a drop, so that a full stack stays full.
ProgramKeys long_program() {
  constexpr KeyCode Round[] = {'2', '*', '3', '+', '3', '-', '2', '/'};
  ProgramKeys keys;
  while (keys.size() + std::size(Round) <= ProgramMaxKeys)
    keys.insert(keys.end(), std::begin(Round), std::end(Round));
  return keys;
}

struct Player {
  ScriptedPlatform platform;
  std::unique_ptr<Calculator> calc;

  // full: stack_max 1022 and four stacks of 1023 different entries; else the default folder
  // (no VELMOR.INI: stack_max 22, the stacks empty).
  explicit Player(bool full, const ProgramKeys& program) {
    if (full) platform.files["VELMOR.INI"] = "stack_max 1022";
    calc = start_calculator(platform);
    if (full) {
      StackSet& stacks = calc->stacks;
      for (int k = 0; k < StackCount; ++k) {
        stacks.set_current(k);
        for (int i = 0; i <= stacks.stack_max(); ++i) stacks.entry(i) = {1.0 + i + k * 0.25, 0};
        stacks.set_top(stacks.stack_max());
      }
      stacks.set_current(0);
    }
    calc->programs.slots[ProgramSlot] = program;
  }
  // Ctrl-P and the slot's digit, as typed; the play runs whole within the digit's key.
  double play_ms() {
    platform.type(keys::CtrlP);
    platform.type(static_cast<KeyCode>('0' + ProgramSlot));
    const auto start = Clock::now();
    while (platform.keys_left() > 0) handle_input(*calc, *read_input(*calc));
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  bool stayed_full() const {
    for (int k = 0; k < StackCount; ++k)
      if (calc->stacks.top_of(k) != calc->stacks.stack_max()) return false;
    return true;
  }
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void bm_play_full_stacks_beside_default_folder(benchmark::State& state) {
  const ProgramKeys program = long_program();
  constexpr int Turns = 15;
  std::vector<double> full_ms, default_ms;
  for (auto _ : state) {
    for (int turn = 0; turn < Turns; ++turn) {
      Player full(true, program);
      full_ms.push_back(full.play_ms());
      if (!full.stayed_full()) {
        state.SkipWithError("a stack did not stay full");
        return;
      }
      Player fresh(false, program);
      default_ms.push_back(fresh.play_ms());
    }
  }
  const double full = median(full_ms), fresh = median(default_ms);
  state.counters["keys"] = static_cast<double>(program.size());
  state.counters["full_ms"] = full;
  state.counters["default_ms"] = fresh;
  state.counters["full/default(goal<=1.10)"] = full / fresh;
}
BENCHMARK(bm_play_full_stacks_beside_default_folder)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmor
