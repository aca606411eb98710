// Benchmarks of the hot paths: number text, a key through the dispatch frame and through the
// whole main-loop step, a full draw.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/dispatch.h"
#include "engine/main_loop.h"
#include "numtext/fit_number_text.h"
#include "numtext/format_number.h"
#include "numtext/parse_number.h"
#include "screen/layout.h"
#include "screen/screen_view.h"
#include "state/calculator.h"
#include "support/scripted_platform.h"

namespace velmor {
namespace {

void bm_format_number(benchmark::State& state) {
  const int number_format = static_cast<int>(state.range(0));
  double v = 1234.56789;
  for (auto _ : state) {
    benchmark::DoNotOptimize(format_number(v, 20, number_format));
    v += 1.0;
  }
}
BENCHMARK(bm_format_number)->DenseRange(1, 7)->ArgName("format");

void bm_parse_number(benchmark::State& state) {
  const std::string text = "1234.56789012345678901";
  for (auto _ : state) benchmark::DoNotOptimize(parse_number(text, 1));
}
BENCHMARK(bm_parse_number);

void bm_fit_number_text(benchmark::State& state) {
  for (auto _ : state) {
    std::string text = "1.234567890123e+006";
    fit_number_text(text, 16, "too large", true);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(bm_fit_number_text);

// A calculator with a full stack of stack_max entries, every one 2.5, ready for keys.
struct FullCalculator {
  ScriptedPlatform platform;
  std::unique_ptr<Calculator> calc;
  explicit FullCalculator(int stack_max) {
    platform.files["VELMOR.INI"] = "stack_max " + std::to_string(stack_max);
    calc = start_calculator(platform);
    for (const KeyCode key : {'2', '.', '5'}) handle_key(*calc, key);
    for (int i = 0; i < stack_max + 1; ++i) handle_key(*calc, keys::Enter);
  }
  bool full() const { return calc->stacks.top() == calc->stacks.stack_max(); }
};

constexpr KeyCode BenchKeys[] = {keys::Enter, '+', 's', 'W', 'v'};

// The dispatch frame alone: the typed text " 1.5" committed and the key run. Stack 0 stays full
// through every key (a drop there keeps its top entry twice), so each one moves all 1023 entries.
void bm_dispatch_key(benchmark::State& state) {
  const KeyCode key = BenchKeys[state.range(0)];
  FullCalculator f(1022);
  bool replace_x = false;
  std::string text;
  for (auto _ : state) {
    text = " 1.5";
    benchmark::DoNotOptimize(commit_and_dispatch(*f.calc, text, key, replace_x));
  }
  if (!f.full()) state.SkipWithError("the stack did not stay full");
}
BENCHMARK(bm_dispatch_key)->DenseRange(0, 4)->ArgName("key(Enter,+,s,W,v)");

// A whole key as the main loop runs it: undo snapshots before and after, the dispatch frame and
// the X display, on the default stack and on the largest. X's text is put back to 1.5 each
// time, so repeated keys neither grow nor overflow the values they work on.
void bm_handle_key(benchmark::State& state) {
  const KeyCode key = BenchKeys[state.range(0)];
  FullCalculator f(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    f.calc->entry.mantissa = " 1.5";
    handle_key(*f.calc, key);
  }
  if (!f.full()) state.SkipWithError("the stack did not stay full");
}
BENCHMARK(bm_handle_key)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {22, 1022}})
    ->ArgNames({"key(Enter,+,s,W,v)", "stack_max"});

void bm_draw_screen(benchmark::State& state) {
  FullCalculator f(22);
  for (auto _ : state) draw_screen(screen_view(*f.calc));
}
BENCHMARK(bm_draw_screen);

}  // namespace
}  // namespace velmor

BENCHMARK_MAIN();
