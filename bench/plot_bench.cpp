// The plot window's costs beside what they are measured against: a program plot against the
// same plays run one by one in key mode, and a statistics plot of 1022 points against the
// statistics key on the same data.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/key_run.h"
#include "engine/main_loop.h"
#include "engine/pasted_text.h"
#include "engine/plot_keys.h"
#include "platform/key_names.h"
#include "screen/plot_window.h"
#include "state/calculator.h"
#include "support/scripted_platform.h"

namespace velmor {
namespace {

// Fahrenheit to Celsius, the documents' example, over [-40, 100].
const std::string Program = "32 - 5 * 9 /";

// A scripted platform whose keys are never seen waiting, so that the plot does not read the
// window's keys ahead of it (as a person who types after the plot shows).
class UnhurriedPlatform final : public ScriptedPlatform {
 public:
  bool key_waiting() override { return false; }
};

// The program plot opened and closed: its 60 plays, each on a copy of the calculator, and the
// window drawn.
void bm_program_plot(benchmark::State& state) {
  UnhurriedPlatform platform;
  platform.files["VELMOR.PRG"] = "VELMOR.PRG 1\n3: " + Program + "\n";
  auto calc = start_calculator(platform);
  for (const WrittenKey& k : parse_keys("100 Enter 40 y Alt-c").keys) handle_key(*calc, k.code);
  for (auto _ : state) {
    platform.type('3');
    platform.type(keys::Escape);
    handle_key(*calc, keys::CtrlG);
  }
}
BENCHMARK(bm_program_plot)->Unit(benchmark::kMillisecond);

// The same 60 plays in key mode, one run each: "x Ctrl-p 3" with the column's x.
void bm_key_mode_plays(benchmark::State& state) {
  const std::string programs = "VELMOR.PRG 1\n3: " + Program + "\n";
  const FileReader read = [&programs](const std::string& name,
                                      std::size_t) -> std::optional<std::string> {
    if (name == "VELMOR.PRG") return programs;
    return std::nullopt;
  };
  PlotAxis interval = nice_axis(-40, 100, AxisEnds::AsGiven);
  std::vector<std::string> runs;
  for (int c = 0; c < PlotColumns; ++c) {
    const double x = column_x(interval, c);
    runs.push_back(clipboard_text(std::abs(x), 1) + (x < 0 ? " y" : "") + " Ctrl-p 3");
  }
  for (auto _ : state)
    for (const std::string& keys : runs)
      benchmark::DoNotOptimize(run_keys({{"", keys}}, KeyOutput::X, read));
}
BENCHMARK(bm_key_mode_plays)->Unit(benchmark::kMillisecond);

// 1022 pairs on stacks X and Y, at stack_max 1022.
std::unique_ptr<Calculator> statistics_data(ScriptedPlatform& platform) {
  platform.files["VELMOR.INI"] = "stack_max 1022\n";
  auto calc = start_calculator(platform);
  for (int stack = 0; stack < 2; ++stack) {
    calc->stacks.set_current(stack);
    calc->stacks.set_top(1021);
    for (int i = 0; i < 1022; ++i) calc->stacks.entry_of(stack, i) = Complex(i * 0.5 + stack, 0);
  }
  calc->stacks.set_current(0);
  return calc;
}

void bm_statistics_plot(benchmark::State& state) {
  UnhurriedPlatform platform;
  auto calc = statistics_data(platform);
  for (auto _ : state) {
    platform.type('s');
    platform.type(keys::Escape);
    handle_key(*calc, keys::CtrlG);
  }
}
BENCHMARK(bm_statistics_plot)->Unit(benchmark::kMicrosecond);

void bm_statistics_key(benchmark::State& state) {
  UnhurriedPlatform platform;
  auto calc = statistics_data(platform);
  for (auto _ : state) {
    platform.type(keys::Escape);
    handle_key(*calc, 'S');
  }
}
BENCHMARK(bm_statistics_key)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmor
