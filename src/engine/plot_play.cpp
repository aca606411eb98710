// The plays of a program plot, each on a copy of the calculator over a platform that refuses
// everything beyond the copy.
#include "engine/plot_play.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "engine/keystroke_programs.h"
#include "engine/main_loop.h"
#include "engine/program_key_source.h"

namespace velmor {

namespace {

// The column's play reached outside the copy or ran too long.
struct ColumnFailed {};
// The user stopped the plot.
struct PlotStopped {};

// What the copy runs on: a screen nobody sees, no input beyond the program's own keys, a clock
// that never waits, and a refusal, ending the column, of everything that would reach the user:
// the tone, a message box, a window or prompt waiting for a key, the full screen, the shell,
// the clipboard and every file written.
class PlotPlatform final : public Platform {
 public:
  TextScreen& screen() override { return screen_; }
  void present() override {}
  void repaint() override {}
  // The main loop is never reached: a play gives its keys to handle_key itself.
  std::optional<InputEvent> wait_input_or_tick() override { return std::nullopt; }
  // A window or prompt still open when the program's keys are done.
  InputEvent wait_input() override { throw ColumnFailed{}; }
  bool key_waiting() override { return false; }
  bool input_over() override { return true; }
  void need_full_screen(KeyCode) override { throw ColumnFailed{}; }
  std::time_t now_seconds() override { return 0; }
  std::optional<std::tm> local_time() override { return std::nullopt; }
  std::int64_t hundredths() override { return hundredths_; }
  void sleep_until_hundredths(std::int64_t target) override {
    if (target > hundredths_) hundredths_ = target;
  }
  void sound(int) override { throw ColumnFailed{}; }
  void begin_shell() override { throw ColumnFailed{}; }
  int run_shell(const std::string&) override { throw ColumnFailed{}; }
  void write_line(const std::string&) override {}
  void end_shell() override {}
  // A message box is for the user; a menu, prompt or window the program opens and closes with
  // its own keys stays inside the copy (one left open fails at wait_input).
  void window_opened(WindowKind kind, const std::vector<std::string>&) override {
    if (kind == WindowKind::Message || kind == WindowKind::Error) throw ColumnFailed{};
  }
  CopyOutcome copy_to_clipboard(const std::string&) override { throw ColumnFailed{}; }
  std::optional<std::string> read_file(const std::string&, std::size_t) override {
    return std::nullopt;
  }
  std::string write_file(const std::string&, const std::string&) override { throw ColumnFailed{}; }
  bool has_file(const std::string&) override { return false; }
  std::string rename_file(const std::string&, const std::string&) override { throw ColumnFailed{}; }
  bool keeps_files() override { return false; }
  std::string lock_file(const std::string&) override { throw ColumnFailed{}; }

 private:
  TextScreen screen_;
  std::int64_t hundredths_ = 0;
};

// What every column's copy starts from: the user's state but the current stack, read once.
struct CopySource {
  const Calculator& calc;
  std::array<StackImage, StackCount> stacks;
};

// One column: a fresh copy with x alone on its current stack, the slot played on it.
std::optional<double> play_column(const CopySource& from, PlotPlatform& device, int slot, double x,
                                  const std::function<bool()>& stop_requested) {
  const Calculator& calc = from.calc;
  auto source = std::make_unique<ProgramKeySource>(device);
  ProgramKeySource& key_source = *source;
  Calculator copy(std::move(source), calc.settings);
  key_source.serve(copy.programs);
  copy.run.imaginary_mode = calc.run.imaginary_mode;
  for (int s = 0; s < StackCount; ++s)
    if (s != calc.stacks.current())
      copy.stacks.restore(s, from.stacks[static_cast<std::size_t>(s)]);
  copy.stacks.set_current(calc.stacks.current());
  copy.active(copy.stacks.entry(0)) = x;
  copy.registers = calc.registers;
  copy.last_x = calc.last_x;
  copy.random_state = calc.random_state;
  copy.mode_indicator = calc.mode_indicator;
  copy.programs.slots = calc.programs.slots;
  copy.trail.recording = false;  // the copy's lines would be thrown away

  // The column's cap in place of the watch: the copy has no keyboard to look at, and the cap
  // ends its plays long before PlayKeyCap would.
  std::size_t keys = 0;
  copy.programs.before_played_key = [&keys, &stop_requested] {
    if (++keys > PlotColumnKeyCap) throw ColumnFailed{};
    if (keys % PlotStopCheckKeys == 0 && stop_requested()) throw PlotStopped{};
  };
  try {
    run_play(copy, slot);
    const KeystrokePrograms& p = copy.programs;
    if (p.stopped || p.quit || copy.run.error_code != NoError) return std::nullopt;
    finish_typed_number(copy);
    if (copy.run.error_code != NoError) return std::nullopt;
  } catch (const ColumnFailed&) {
    return std::nullopt;
  }
  return copy.active(copy.stacks.entry(0));
}

}  // namespace

ProgramSamples sample_program(const Calculator& calc, int slot, const std::vector<double>& xs,
                              const std::function<bool()>& stop_requested) {
  ProgramSamples samples;
  CopySource from{calc, {}};
  for (int s = 0; s < StackCount; ++s)
    from.stacks[static_cast<std::size_t>(s)] = calc.stacks.image_of(s);
  PlotPlatform device;
  for (double x : xs) {
    if (stop_requested()) {
      samples.stopped = true;
      return samples;
    }
    std::optional<double> y;
    try {
      y = play_column(from, device, slot, x, stop_requested);
    } catch (const PlotStopped&) {
      samples.stopped = true;
      return samples;
    }
    samples.y.push_back(y.value_or(std::numeric_limits<double>::quiet_NaN()));
    samples.failed.push_back(!y);
    if (!y) ++samples.failures;
  }
  return samples;
}

}  // namespace velmor
