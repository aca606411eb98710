// Drives the real program in the pseudo-terminal and collects the figures of each measurement.
#include "perf/measurements.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "e2e/terminal_harness.h"
#include "perf/floor/floor_pattern.h"
#include "perf/syscall_count.h"

namespace velmor {

using std::chrono::microseconds;
using std::chrono::milliseconds;

double millis(PerfClock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

namespace {

// The first frame is whole when the title, the last key-map row, the X line and the bottom
// corner are all on screen.
bool first_frame_complete(const TerminalSession& term) {
  return term.text(0, 25, 10) == "Velmor 1.0" &&
         term.text(17, 0, 31) == "││Quit││DEG ││CLX ││►Rad││►DEG│" && term.text(23, 63, 1) == "0" &&
         term.text(24, 79, 1) == "┘";
}

TerminalOptions session_options(const Options& options, const TempFolder& folder) {
  TerminalOptions o;
  o.argv = {options.binary};
  o.working_dir = folder.path();
  return o;
}

struct Press {
  Frame frame;
  double ms = 0;  // from the write of the key to the last byte of its frame
};

// Types one key clear of a clock tick and waits for its finished frame, but no longer than the
// tick-free window: a key that draws nothing is missing, not timed to the next tick's output.
Press press(TerminalSession& term, const std::string& bytes, microseconds quiet) {
  const auto window = keep_clear_of_tick(milliseconds{60}, milliseconds{15});
  const auto written = PerfClock::now();
  term.type(bytes);
  const auto deadline =
      std::chrono::duration_cast<milliseconds>(window - (PerfClock::now() - written)) -
      milliseconds{5};
  Press result{await_frame(term, written, quiet, std::max(deadline, milliseconds{1}))};
  if (result.frame.seen) result.ms = millis(result.frame.last_byte - written);
  return result;
}

bool whole_redraw(const Frame& frame, std::size_t first_frame_bytes) {
  return clears_screen(frame.output) || frame.bytes * 2 >= first_frame_bytes;
}

// The floor program's frame is whole when its first, middle and last cells show.
bool floor_frame_complete(const TerminalSession& term) {
  for (const auto& [row, column] :
       {std::pair{0, 0}, std::pair{12, 40}, std::pair{24, 78}, std::pair{24, 79}})
    if (term.text(row, column, 1) != utf8_of(static_cast<std::uint32_t>(floor_glyph(row, column))))
      return false;
  return true;
}

// One start: from the child's stamp before execve to the last byte of the complete first frame.
// Returns the time, or 0 when the start failed.
double time_one_start(const std::string& binary,
                      const std::function<bool(const TerminalSession&)>& complete,
                      StartFigures& figures) {
  TempFolder folder;
  // Start well inside a second, so the first clock tick cannot be taken for part of the frame.
  keep_clear_of_tick(milliseconds{150}, milliseconds{20});
  TerminalOptions o;
  o.argv = {binary};
  o.working_dir = folder.path();
  TerminalSession term(o);
  // The constructor returns once the exec pipe has closed, which under load is well after it.
  const auto woke = PerfClock::now();
  if (!term.started() || term.exec_stamp() == PerfClock::time_point{}) {
    ++figures.failed;
    figures.failure = binary + ": " + (term.started() ? "no exec stamp" : term.start_error());
    return 0;
  }
  const auto exec = term.exec_stamp();
  const Frame frame =
      await_frame(term, exec, milliseconds{20}, milliseconds{3000}, [&] { return complete(term); });
  const ProcessUsage usage = read_process_usage(term.pid());
  if (!frame.seen) {
    ++figures.failed;
    figures.failure = binary + ": no complete first frame:\n" + term.dump_screen();
    return 0;
  }
  figures.ms.push_back(millis(frame.last_byte - exec));
  figures.first_byte_ms.push_back(millis(frame.first_byte - exec));
  figures.pipe_late_ms.push_back(millis(woke - exec));
  figures.bytes.push_back(static_cast<double>(frame.bytes));
  if (usage.valid && usage.write_calls >= 0)
    figures.writes.push_back(static_cast<double>(usage.write_calls));
  return figures.ms.back();
}

}  // namespace

StartComparison measure_start(const Options& options) {
  StartComparison figures;
  const std::function<double()> kinds[] = {
      [&] { return time_one_start(options.binary, first_frame_complete, figures.velmor); },
      [&] { return time_one_start(options.floor_binary, floor_frame_complete, figures.floor); },
      [&] {
        return time_one_start(options.floor_runtime_binary, floor_frame_complete,
                              figures.floor_runtime);
      }};
  constexpr int Kinds = 3;
  for (int run = 0; run < options.start_runs; ++run) {
    // Rotate which goes first, so none always finds the caches another left.
    double ms[Kinds] = {};
    for (int i = 0; i < Kinds; ++i) {
      const int kind = (run + i) % Kinds;
      ms[kind] = kinds[kind]();
    }
    if (ms[0] > 0 && ms[1] > 0) figures.pair_ratios.push_back(ms[0] / ms[1]);
    if (ms[0] > 0 && ms[2] > 0) figures.runtime_pair_ratios.push_back(ms[0] / ms[2]);
  }
  return figures;
}

FullStackFigures measure_full_stack(const Options& options) {
  FullStackFigures figures;
  TempFolder folder;
  folder.write("VELMOR.INI", "stack_max 1022\n");
  TerminalSession term(session_options(options, folder));
  if (!term.started()) {
    figures.failure = term.start_error();
    return figures;
  }
  if (!term.wait_until([&] { return first_frame_complete(term); }, milliseconds{3000})) {
    figures.failure = "no complete first frame:\n" + term.dump_screen();
    return figures;
  }
  // A digit and Enter push one entry each round: the digit starts a number over X, Enter lifts.
  figures.entries = 1000;
  for (int i = 0; i < figures.entries; ++i) term.type(std::to_string(i % 9 + 1) + "\r");
  if (!term.wait_for_text(17, 46, "New number     ", milliseconds{20000}) ||
      !term.wait_for_quiet(milliseconds{300}, milliseconds{20000})) {
    figures.failure = "the entries were not all taken:\n" + term.dump_screen();
    return figures;
  }
  figures.after_entries = read_process_usage(term.pid());
  figures.rotations = 100;
  for (int i = 0; i < figures.rotations; ++i) term.type("v");
  if (!term.wait_for_text(17, 46, "Rotate down    ", milliseconds{20000}) ||
      !term.wait_for_quiet(milliseconds{300}, milliseconds{20000})) {
    figures.failure = "the rotations were not all taken:\n" + term.dump_screen();
    return figures;
  }
  figures.after_rotations = read_process_usage(term.pid());
  figures.measured = true;
  term.type("\x1b");
  term.wait_for_exit(Millis{3000});
  return figures;
}

namespace {

void measure_sequence(TerminalSession& term, SessionFigures& figures) {
  const std::vector<std::pair<std::string, std::string>> keys = {
      {"1", "1"}, {"2", "2"}, {"3", "3"}, {"Enter", "\r"}, {"4", "4"}, {"+", "+"}};
  for (const auto& [label, bytes] : keys) {
    const ScreenSnapshot before = term.snapshot();
    const Frame frame = press(term, bytes, milliseconds{20}).frame;
    KeyOutput out;
    out.label = label;
    out.bytes = frame.bytes;
    out.output = frame.output;
    out.change = compare_screens(before, term.snapshot());
    out.clears = whole_redraw(frame, figures.first_frame_bytes);
    figures.sequence.push_back(out);
  }
}

void measure_keys(TerminalSession& term, int cycles, SessionFigures& figures) {
  // One cycle: 1234 Enter 5 + s, then the About box opened and closed. The stack grows by one a
  // cycle; once full it loses its top entry, so every key keeps changing the screen.
  struct Step {
    int kind;
    std::string bytes;
  };
  for (const char* label :
       {"digit", "Enter", "+", "s (sine)", "Alt-A (About opens)", "key closing About"})
    figures.kinds.push_back(KeyKind{label, {}, 0, 0});
  const std::vector<Step> cycle = {{0, "1"},
                                   {0, "2"},
                                   {0, "3"},
                                   {0, "4"},
                                   {1, "\r"},
                                   {0, "5"},
                                   {2, "+"},
                                   {3, "s"},
                                   {4,
                                    "\x1b"
                                    "a"},
                                   {5, " "}};
  figures.keys_before = read_process_usage(term.pid());
  for (int c = 0; c < cycles; ++c) {
    for (const Step& step : cycle) {
      ++figures.keys_pressed;
      KeyKind& kind = figures.kinds[static_cast<std::size_t>(step.kind)];
      const Press pressed = press(term, step.bytes, milliseconds{5});
      if (!pressed.frame.seen) {
        ++kind.missing;
        continue;
      }
      kind.ms.push_back(pressed.ms);
      if (whole_redraw(pressed.frame, figures.first_frame_bytes)) ++kind.whole_redraws;
    }
  }
  figures.keys_after = read_process_usage(term.pid());
}

void measure_idle(TerminalSession& term, int seconds, SessionFigures& figures) {
  await_frame(term, PerfClock::now(), milliseconds{50}, milliseconds{200});
  ScreenSnapshot shown = term.snapshot();
  const auto start = PerfClock::now();
  figures.idle_before = read_process_usage(term.pid());
  std::size_t burst_start = term.output().size();
  std::size_t size = burst_start;
  PerfClock::time_point last_growth{};
  bool in_burst = false;
  const auto end = start + std::chrono::seconds{seconds};
  while (PerfClock::now() < end) {
    // Blocking reads: the measuring side keeps out of the way of the program it measures.
    term.pump(Millis{20});
    const auto now = PerfClock::now();
    if (term.output().size() != size) {
      size = term.output().size();
      last_growth = now;
      in_burst = true;
    } else if (in_burst && now - last_growth > milliseconds{100}) {
      ScreenSnapshot after = term.snapshot();
      figures.ticks.push_back(
          {term.output().substr(burst_start), size - burst_start, compare_screens(shown, after)});
      shown = std::move(after);
      burst_start = size;
      in_burst = false;
    }
  }
  figures.idle_after = read_process_usage(term.pid());
  figures.idle_seconds = millis(PerfClock::now() - start) / 1000;
}

}  // namespace

SessionFigures measure_session(const Options& options) {
  SessionFigures figures;
  TempFolder folder;
  keep_clear_of_tick(milliseconds{150}, milliseconds{20});
  TerminalSession term(session_options(options, folder));
  if (!term.started()) {
    figures.failure = term.start_error();
    return figures;
  }
  const Frame first = await_frame(term, PerfClock::now(), milliseconds{20}, milliseconds{3000},
                                  [&] { return first_frame_complete(term); });
  if (!first.seen) {
    figures.failure = "no complete first frame:\n" + term.dump_screen();
    return figures;
  }
  figures.started = true;
  figures.first_frame_bytes = first.bytes;
  measure_sequence(term, figures);
  measure_keys(term, options.cycles, figures);
  measure_idle(term, options.idle_seconds, figures);
  figures.at_end = read_process_usage(term.pid());
  term.type("\x1b");
  const auto status = term.wait_for_exit(Millis{3000});
  figures.quit_cleanly = status && status->exited && status->code == 0;
  return figures;
}

namespace {

constexpr int DigitsAGroup = 4;  // then Enter, so that the number typed stays short

// One digit: the program's CPU time for it (0 when it drew nothing) and its bytes.
double press_digit(TerminalSession& term, char digit, KeyCost& cost) {
  const ProcessUsage before = read_process_usage(term.pid());
  const Press pressed = press(term, std::string(1, digit), microseconds{3000});
  const ProcessUsage after = read_process_usage(term.pid());
  if (!pressed.frame.seen || before.cpu_nanoseconds < 0 || after.cpu_nanoseconds < 0) {
    ++cost.missing;
    return 0;
  }
  const double us = static_cast<double>(after.cpu_nanoseconds - before.cpu_nanoseconds) / 1000;
  cost.cpu_us.push_back(us);
  cost.bytes.push_back(static_cast<double>(pressed.frame.bytes));
  return us;
}

void add_counts(SyscallCounts& sum, const SyscallCounts& more) {
  if (!more.measured) {
    if (sum.failure.empty()) sum.failure = more.failure;
    return;
  }
  sum.measured = sum.failure.empty();
  sum.total += more.total;
  for (const auto& [name, calls] : more.by_name) sum.by_name[name] += calls;
}

// Groups of digits with strace attached, then as many attaches as long with no key typed.
void count_syscalls(TerminalSession& term, int groups, bool enter_between, KeyCost& cost) {
  KeyCost ignored;
  PerfClock::duration traced{};
  for (int g = 0; g < groups; ++g) {
    SyscallCounter counter(term.pid());
    const auto began = PerfClock::now();
    for (int i = 0; i < DigitsAGroup && counter.attached(); ++i) {
      press_digit(term, static_cast<char>('1' + (g + i) % 9), ignored);
      ++cost.syscall_presses;
    }
    traced += PerfClock::now() - began;
    add_counts(cost.syscalls, counter.finish());
    if (enter_between) press(term, "\r", milliseconds{5});
  }
  cost.syscall_groups = groups;
  for (int g = 0; g < groups; ++g) {
    SyscallCounter counter(term.pid());
    const auto until = PerfClock::now() + traced / groups;
    while (PerfClock::now() < until) term.pump(Millis{1});
    add_counts(cost.idle_syscalls, counter.finish());
  }
}

}  // namespace

KeyCostComparison measure_key_cost(const Options& options) {
  KeyCostComparison figures;
  TempFolder folder;
  TerminalSession velmor(session_options(options, folder));
  TerminalOptions floor_options;
  floor_options.argv = {options.floor_binary, "--keys"};
  floor_options.working_dir = folder.path();
  TerminalSession floor(floor_options);
  if (!velmor.started() ||
      !velmor.wait_until([&] { return first_frame_complete(velmor); }, milliseconds{3000})) {
    figures.velmor.failure = "no first frame: " + velmor.start_error() + velmor.dump_screen();
    return figures;
  }
  if (!floor.started() ||
      !floor.wait_until([&] { return floor_frame_complete(floor); }, milliseconds{3000})) {
    figures.floor.failure = "no first frame: " + floor.start_error() + floor.dump_screen();
    return figures;
  }
  velmor.wait_for_quiet(Millis{100}, Millis{2000});
  // Both on one core, so that neither is timed on a faster or less busy one.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    int last = -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
      if (CPU_ISSET(cpu, &set)) last = cpu;
    CPU_ZERO(&set);
    CPU_SET(last, &set);
    sched_setaffinity(velmor.pid(), sizeof set, &set);
    sched_setaffinity(floor.pid(), sizeof set, &set);
  }
  const int presses = options.cycles * 2;
  for (int i = 0; i < presses; ++i) {
    if (i > 0 && i % DigitsAGroup == 0) {
      press(velmor, "\r", milliseconds{5});
    }
    const char digit = static_cast<char>('1' + i % 9);
    const double v = press_digit(velmor, digit, figures.velmor);
    const double f = press_digit(floor, digit, figures.floor);
    if (v > 0 && f > 0) figures.pair_ratios.push_back(v / f);
  }
  press(velmor, "\r", milliseconds{5});
  const int groups = std::max(1, presses / 40);
  count_syscalls(velmor, groups, true, figures.velmor);
  count_syscalls(floor, groups, false, figures.floor);
  velmor.type("\x1b");
  floor.type("\x1b");
  velmor.wait_for_exit(Millis{3000});
  floor.wait_for_exit(Millis{3000});
  return figures;
}

// The same key round trip through a program that only echoes what it reads (cat on a raw
// terminal): the floor that the pseudo-terminal and the two wake-ups set under every figure.
std::vector<double> measure_echo_floor(int presses) {
  std::vector<double> ms;
  TempFolder folder;
  TerminalOptions o;
  o.argv = {"/bin/sh", "-c", "stty raw -echo && exec cat"};
  o.working_dir = folder.path();
  TerminalSession term(o);
  if (!term.started()) return ms;
  term.wait_for_quiet(Millis{50}, Millis{1000});
  for (int i = 0; i < presses; ++i) {
    const Press pressed = press(term, "x", milliseconds{2});
    if (pressed.frame.seen) ms.push_back(pressed.ms);
  }
  return ms;
}

}  // namespace velmor
