// A keystroke program of 4096 keys played on the screen with every stack full, beside the same
// play in the default folder, in turns within one run: a key should cost the same on both. The
// stacks hold 1023 different values each, and the default folder's are empty; or X and Y are 2
// on both, so that X in big digits and the lines of X and Y show the same text and what is left
// between them is what the depth and the stack window's lines cost.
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

  // full: stack_max 1022 and four stacks of 1023 entries; else the default folder (no
  // VELMOR.INI: stack_max 22, the stacks empty); X and Y 2 on both when twos.
  Player(bool full, bool twos, const ProgramKeys& program) {
    if (full) platform.files["VELMOR.INI"] = "stack_max 1022";
    calc = start_calculator(platform);
    StackSet& stacks = calc->stacks;
    if (full) {
      for (int k = 0; k < StackCount; ++k) {
        stacks.set_current(k);
        for (int i = 0; i <= stacks.stack_max(); ++i)
          stacks.entry(i) = twos && i < 2 ? Complex{2, 0} : Complex{1.0 + i + k * 0.25, 0};
        stacks.set_top(stacks.stack_max());
      }
      stacks.set_current(0);
    } else if (twos) {
      stacks.entry(0) = {2, 0};
      stacks.entry(1) = {2, 0};
      stacks.set_top(1);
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
  const bool twos = state.range(0) != 0;
  const ProgramKeys program = long_program();
  constexpr int Turns = 15;
  std::vector<double> full_ms, default_ms;
  for (auto _ : state) {
    for (int turn = 0; turn < Turns; ++turn) {
      Player full(true, twos, program);
      full_ms.push_back(full.play_ms());
      if (!full.stayed_full()) {
        state.SkipWithError("a stack did not stay full");
        return;
      }
      Player fresh(false, twos, program);
      default_ms.push_back(fresh.play_ms());
    }
  }
  const double full = median(full_ms), fresh = median(default_ms);
  state.counters["keys"] = static_cast<double>(program.size());
  state.counters["full_ms"] = full;
  state.counters["default_ms"] = fresh;
  state.counters["full/default"] = full / fresh;  // the goal: at most 1.10
}
BENCHMARK(bm_play_full_stacks_beside_default_folder)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("twos");

}  // namespace
}  // namespace velmor
