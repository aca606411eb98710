// Benchmarks of the hot paths: number text, one key through the dispatch frame, a full draw.
#include <benchmark/benchmark.h>

#include <string>

#include "core/calculator.h"
#include "core/dispatch.h"
#include "core/main_loop.h"
#include "numtext/number_text.h"
#include "platform/scripted_platform.h"
#include "screen/layout.h"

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

// A calculator with a full stack of stack_max entries, ready for keys.
struct FullCalculator {
  ScriptedPlatform platform;
  std::unique_ptr<Calculator> calc;
  explicit FullCalculator(int stack_max) {
    platform.files["VELMOR.INI"] = "stack_max " + std::to_string(stack_max);
    calc = start_calculator(platform);
    for (int i = 0; i < stack_max + 1; ++i) handle_key(*calc, keys::Enter);
  }
};

void bm_dispatch_key(benchmark::State& state) {
  static const KeyCode Keys[] = {keys::Enter, '+', 's', 'W', 'v'};
  const KeyCode key = Keys[state.range(0)];
  FullCalculator f(1022);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        commit_and_dispatch(*f.calc, f.calc->entry.mantissa, key, f.calc->entry.replace_x));
    if (key == '+') f.calc->stacks.push({2, 0});  // keep the stack full
  }
}
BENCHMARK(bm_dispatch_key)->DenseRange(0, 4)->ArgName("key(Enter,+,s,W,v)");

void bm_draw_screen(benchmark::State& state) {
  FullCalculator f(22);
  for (auto _ : state) draw_screen(*f.calc);
}
BENCHMARK(bm_draw_screen);

}  // namespace
}  // namespace velmor

BENCHMARK_MAIN();
