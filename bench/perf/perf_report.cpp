// Prints velmor_perf's figures as a compact table, each against its target.
#include "perf/perf_report.h"

#include <sched.h>
#include <sys/utsname.h>

#include <cstdio>
#include <functional>

#include "perf/measurements.h"
#include "perf/perf_stats.h"

namespace velmor {

namespace {

// The targets the figures are held against.
constexpr double StartTargetMs = 5.0;
// A kind of key must keep both this median and the 99th percentile below. The table prints these
// two limits as fixed text, so a change here needs the same change in the row's target string.
constexpr double KeyMedianTargetMs = 0.5;
constexpr double KeyP99TargetMs = 2.0;
constexpr double TickBytesTarget = 40;
// The allowance for a key is 1.5 times the UTF-8 bytes of its changed cells plus one cursor move a
// run: 10 cell bytes in 2 runs allow 1.5 * 10 + 8 * 2 = 31 bytes.
constexpr double KeyBytesFactor = 1.5;
constexpr double CursorMoveBytes = 8;  // ESC [ rr ; cc H
// Percent of one core: 0.1 over 10 s of idling is 10 ms of CPU time.
constexpr double IdleCpuTargetPercent = 0.1;
constexpr double WakeupsTargetPerSecond = 2;
// In kB, the unit of the /proc figures it is compared with: 5120. The same limit serves the key
// session and the full stacks, and both lines print it as fixed text.
constexpr double PeakMemoryTargetKb = 5 * 1024;
constexpr double StartRatioTarget = 1.15;  // of the floor program's start
// Printed with one decimal, so a target such as 1.25 would be shown rounded unless the format is
// widened too.
constexpr double KeyCpuRatioTarget = 1.3;  // a digit's CPU time, of the floor's one-cell redraw
constexpr double KeySyscallsTarget = 3;    // read, poll, write
// A digit's bytes in this measurement while curses still composed the frames (314.0 in three
// runs): the program's own frames may not cost more.
constexpr double KeyBytesBefore = 314;

const char* verdict(bool met) { return met ? "met" : "MISSED"; }

// Counts the CPUs this process may run on, not those the machine has: a run pinned to two CPUs
// gives 2. A failed call gives 0, which is printed as it is.
int available_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  return CPU_COUNT(&set);
}

std::string machine_text() {
  utsname name{};
  std::string text = std::to_string(available_cores()) + " cores (nproc)";
  // When uname fails the line keeps just the core count, because the fields of name are then
  // empty.
  if (uname(&name) == 0)
    text += std::string(", ") + name.sysname + " " + name.release + " " + name.machine;
  return text;
}

// Prints one row of the table. It does not count a miss itself: a row with a target passes its
// result through report's count first, while a row without one passes true and leaves the total
// alone.
void print_summary_row(const char* what, const Summary& s, const char* unit,
                       const std::string& target, bool met, bool with_p99) {
  // The dash is padded to nine characters, the width of %9.3f, so that rows without a 99th
  // percentile keep the columns in line.
  char p99[32] = "        -";
  if (with_p99) std::snprintf(p99, sizeof p99, "%9.3f", s.p99);
  std::printf("  %-34s %9.3f %s %9.3f %9.3f %5zu %-3s %-26s %s\n", what, s.median, p99, s.min,
              s.max, s.count, unit, target.c_str(), verdict(met));
}

// Control bytes written as \e, \r, \n or \xNN, for reading terminal output.
std::string visible(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    // Plain char may be signed. Without the cast a UTF-8 byte such as 0xe2 would be negative, pass
    // the test for being below 0x20 and come out as a hex escape instead of as part of its
    // character.
    const auto u = static_cast<unsigned char>(c);
    if (u == 0x1b) {
      out += "\\e";
    } else if (u == '\r') {
      out += "\\r";
    } else if (u == '\n') {
      out += "\\n";
    } else if (u < 0x20 || u == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", u);
      out += hex;
    } else {
      // Bytes from 0x80 up arrive here too, so multi-byte characters stay readable in the dump.
      out += c;
    }
  }
  return out;
}

// An empty list gives 0 rather than a division by zero. Callers that hold a mean against an upper
// limit must therefore also ask for more than 0, or no data would count as met.
double mean(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// The system calls a key, the share of as long without keys (the clock, strace's attaching)
// taken off; and the calls by name.
std::string syscalls_text(const KeyCost& cost, double* per_key) {
  *per_key = -1;
  // Both counts are needed, since the idle share cannot be taken off without the second. Here
  // *per_key stays -1, which the caller's test for at least 0 turns into a missed target, and the
  // text carries the reasons of both sides.
  if (!cost.syscalls.measured || !cost.idle_syscalls.measured || cost.syscall_presses == 0)
    return "not counted: " + cost.syscalls.failure + cost.idle_syscalls.failure;
  // Held as a double so that the divisions below keep their fractions. With 20 presses, 70 calls
  // and 10 idle calls the text starts with 3.00 (3.50 before the 0.50).
  const double presses = cost.syscall_presses;
  *per_key = static_cast<double>(cost.syscalls.total - cost.idle_syscalls.total) / presses;
  char text[128];
  std::snprintf(text, sizeof text, "%.2f (%.2f before the %.2f of no key is taken off):", *per_key,
                static_cast<double>(cost.syscalls.total) / presses,
                static_cast<double>(cost.idle_syscalls.total) / presses);
  std::string all = text;
  // Walks the names seen while keys were pressed. A call made only in the idle groups is in the
  // total but gets no entry here, so the listed figures need not add up to the total.
  for (const auto& [name, calls] : cost.syscalls.by_name) {
    // A name absent from the idle count has nothing to take off. One that was more frequent
    // without keys shows a negative figure.
    const auto idle = cost.idle_syscalls.by_name.find(name);
    const long without = idle == cost.idle_syscalls.by_name.end() ? 0 : idle->second;
    std::snprintf(text, sizeof text, " %s %.2f", name.c_str(),
                  static_cast<double>(calls - without) / presses);
    all += text;
  }
  return all;
}

// Prints the CPU, byte and system call figures of a digit. The count argument is report's own
// counter, so misses found here go into the same total; it refers to a local of report and must
// not be kept after the call.
void report_key_cost(const KeyCostComparison& cost, const std::function<bool(bool)>& count) {
  std::printf(
      "\n  a digit on the screen, beside the floor program redrawing one cell (same run)\n");
  // A failure on either side ends the section, as the ratios need both. It counts as one miss, in
  // place of the three targets held further down.
  for (const KeyCost* side : {&cost.velmor, &cost.floor})
    if (!side->failure.empty()) {
      std::printf("  not measured: %s\n", side->failure.c_str());
      count(false);
      return;
    }
  const Summary v = summarise(cost.velmor.cpu_us);
  const Summary f = summarise(cost.floor.cpu_us);
  const Summary r = summarise(cost.pair_ratios);
  const double v_mean = mean(cost.velmor.cpu_us);
  const double f_mean = mean(cost.floor.cpu_us);
  std::printf(
      "  CPU a key: %.1f us mean, %.1f median (%zu presses, %d drew nothing); floor %.1f us"
      " mean, %.1f median\n",
      v_mean, v.median, v.count, cost.velmor.missing, f_mean, f.median);
  // Shown for comparison only. The verdict uses the median of the press by press ratios, which a
  // few slow presses can hardly move, whereas they pull a mean along.
  const double ratio = f_mean > 0 ? v_mean / f_mean : 0;
  std::printf(
      "  CPU ratio: %.2f of the means, %.2f median press by press (min %.2f, max %.2f);"
      " target <= %.1f  %s\n",
      ratio, r.median, r.min, r.max, KeyCpuRatioTarget,
      verdict(count(r.count > 0 && r.median <= KeyCpuRatioTarget)));
  // A mean of 0 means that no output was recorded, so it is missed although it lies under the
  // limit.
  const double v_bytes = mean(cost.velmor.bytes);
  std::printf("  bytes a key: %.1f mean (floor %.1f); target <= %.0f (curses composing)  %s\n",
              v_bytes, mean(cost.floor.bytes), KeyBytesBefore,
              verdict(count(v_bytes > 0 && v_bytes <= KeyBytesBefore)));
  // Both start at -1, the mark for not counted. Only the calculator's figure is held against the
  // target; the floor's is printed through its text.
  double v_calls = -1, f_calls = -1;
  const std::string v_text = syscalls_text(cost.velmor, &v_calls);
  const std::string f_text = syscalls_text(cost.floor, &f_calls);
  std::printf("  system calls a key (strace, %d presses in %d groups): %s\n",
              cost.velmor.syscall_presses, cost.velmor.syscall_groups, v_text.c_str());
  std::printf("    floor: %s\n", f_text.c_str());
  std::printf("    target <= %.0f  %s\n", KeySyscallsTarget,
              verdict(count(v_calls >= 0 && v_calls <= KeySyscallsTarget)));
}

// Shows the raw output behind the byte counts, for finding out which sequences made a key or a
// tick expensive.
void dump_output(const SessionFigures& session) {
  std::printf("\n  bytes written (\\e is Escape):\n");
  for (const KeyOutput& key : session.sequence)
    std::printf("  key %s: %s\n", key.label.c_str(), visible(key.output).c_str());
  for (const Tick& tick : session.ticks) std::printf("  tick: %s\n", visible(tick.output).c_str());
}

}  // namespace

// Prints in a fixed order and judges each target as it goes. Missed targets do not change the
// return value: they show in the text and in the total at the end, so a caller cannot tell them
// from the status.
int report(const Options& options, const std::string& command, const StartComparison& starts,
           const SessionFigures& session, const KeyCostComparison& key_cost,
           const FullStackFigures& full_stack, const std::vector<double>& echo_floor,
           double total_seconds) {
  const StartFigures& start = starts.velmor;
  std::printf("Velmor end-to-end performance\n");
  std::printf("  command : %s\n", command.c_str());
  std::printf(
      "  program : %s in an 80x25 pseudo-terminal (TERM=xterm-256color, LANG=C.UTF-8),\n"
      "            read by libvterm; fresh folder as working directory and HOME, clock on\n",
      options.binary.c_str());
  std::printf("  machine : %s\n\n", machine_text().c_str());
  if (start.failed > 0)
    std::printf("  start failed %d times: %s\n", start.failed, start.failure.c_str());
  // A failed floor start is reported but does not stop the table; its rows are then drawn from the
  // starts that worked.
  for (const StartFigures* floor : {&starts.floor, &starts.floor_runtime})
    if (floor->failed > 0)
      std::printf("  a floor program failed %d times: %s\n", floor->failed, floor->failure.c_str());
  // Leaves before the table, so the start times are not printed either, only the failures above.
  if (!session.started) {
    std::printf("  the key session did not start: %s\n", session.failure.c_str());
    return 1;
  }

  int missed = 0;
  // Returns its argument so that it can sit inside verdict(...) or a row's met argument. Call it
  // exactly once for each target: a second call would count a miss twice, and verdict alone would
  // print MISSED without counting it.
  auto count = [&](bool met) {
    missed += met ? 0 : 1;
    return met;
  };

  std::printf("  %-34s %9s %9s %9s %9s %5s %-3s %-26s %s\n", "time", "median", "p99", "min", "max",
              "n", "", "target", "");
  const Summary st = summarise(start.ms);
  const Summary fl = summarise(starts.floor.ms);
  // The test of the count matters because the summary of an empty list has a median of 0, which
  // would otherwise pass as a very fast start.
  print_summary_row("exec to last byte of first frame", st, "ms", "median <= 5 ms",
                    count(st.count > 0 && st.median <= StartTargetMs), false);
  print_summary_row("  the floor program, same run", fl, "ms", "(trivial curses fill)", true,
                    false);
  // With medians of 4.4 ms and 4.0 ms the ratio is 1.10 and meets the target; 4.8 ms over 4.0 ms
  // is 1.20 and misses it. The 0 used without floor figures would pass, so the verdict also asks
  // for fl.count.
  const double start_ratio = fl.count > 0 && fl.median > 0 ? st.median / fl.median : 0;
  std::printf("  %-34s %9.3f %9s %9s %9s %5s %-3s %-26s %s\n", "  ratio of the medians",
              start_ratio, "", "", "", "", "", "<= 1.15",
              verdict(count(fl.count > 0 && start_ratio <= StartRatioTarget)));
  // Under load the medians wander; the least times and the ratios of starts made side by side
  // wander less.
  const Summary pr = summarise(starts.pair_ratios);
  std::printf("  %-34s %9.3f %9s %9.3f %9.3f %5zu     (ratio of the least times: %.3f)\n",
              "  ratio, start by start", pr.median, "", pr.min, pr.max, pr.count,
              fl.min > 0 ? st.min / fl.min : 0.0);
  const Summary fr = summarise(starts.floor_runtime.ms);
  print_summary_row("  the floor with the C++ runtime", fr, "ms", "(libstdc++, libm, libgcc_s)",
                    true, false);
  // These ratios set the cost of loading the C++ runtime apart from the calculator's own start
  // work. They are for information and have no target.
  const Summary rr = summarise(starts.runtime_pair_ratios);
  std::printf("  %-34s %9.3f %9s %9.3f %9.3f %5zu     (of the medians: %.3f, least times: %.3f)\n",
              "  ratio to it, start by start", rr.median, "", rr.min, rr.max, rr.count,
              fr.count > 0 && fr.median > 0 ? st.median / fr.median : 0.0,
              fr.min > 0 ? st.min / fr.min : 0.0);
  const Summary sf = summarise(start.first_byte_ms);
  const Summary ff = summarise(starts.floor.first_byte_ms);
  print_summary_row("exec to first byte", sf, "ms", "", true, false);
  print_summary_row("  the floor program", ff, "ms", "", true, false);
  const Summary late = summarise(start.pipe_late_ms);
  print_summary_row("exec to the parent's wake on its pipe", late, "ms",
                    "(not the exec: the old clock)", true, false);
  for (const KeyKind& kind : session.kinds) {
    const Summary s = summarise(kind.ms);
    const std::string what = "key to frame: " + kind.label;
    // Speed alone is not enough: a single press that drew nothing fails the kind, as such a press
    // has no time that could show up in the median or the 99th percentile.
    const bool met = s.count > 0 && kind.missing == 0 && s.median <= KeyMedianTargetMs &&
                     s.p99 <= KeyP99TargetMs;
    print_summary_row(what.c_str(), s, "ms", "median <= 0.5, p99 <= 2 ms", count(met), true);
    if (kind.missing > 0)
      std::printf("    (%d presses of this key drew nothing before the next clock tick)\n",
                  kind.missing);
  }
  // Has no target. It is the part of the key times above that no change to the calculator can
  // remove.
  const Summary floor = summarise(echo_floor);
  std::printf("  %-34s %9.3f %9.3f %9.3f %9.3f %5zu ms  (the pty and wake-ups alone)\n",
              "floor: key echoed by raw cat", floor.median, floor.p99, floor.min, floor.max,
              floor.count);
  const ProcessUsage& k0 = session.keys_before;
  const ProcessUsage& k1 = session.keys_after;
  // Left out, without counting a miss, when a reading is invalid, when the first has no schedstat
  // time (-1) or when no key was pressed. As an example, 60,000,000 ns over 200 keys is 0.3 ms a
  // key.
  if (k0.valid && k1.valid && k0.cpu_nanoseconds >= 0 && session.keys_pressed > 0) {
    std::printf(
        "  program's CPU time a key: %.3f ms on average (schedstat over %d keys, clock included);"
        " %.1f context switches a key\n",
        static_cast<double>(k1.cpu_nanoseconds - k0.cpu_nanoseconds) / 1e6 / session.keys_pressed,
        session.keys_pressed,
        static_cast<double>(k1.context_switches - k0.context_switches) / session.keys_pressed);
  }
  const Summary first_bytes = summarise(start.bytes);
  const Summary writes = summarise(start.writes);
  const Summary floor_bytes = summarise(starts.floor.bytes);
  const Summary floor_writes = summarise(starts.floor.writes);
  std::printf(
      "\n  first frame: %.0f bytes (median of %zu starts); write calls on any descriptor by then: "
      "%.0f (max %.0f)\n"
      "  floor program's frame: %.0f bytes; write calls: %.0f (max %.0f)\n",
      first_bytes.median, first_bytes.count, writes.median, writes.max, floor_bytes.median,
      floor_writes.median, floor_writes.max);

  std::printf("\n  output per key of 1 2 3 Enter 4 + on a fresh calculator\n");
  std::printf("  %-8s %7s %8s %5s %11s %7s %9s %s\n", "key", "bytes", "changed", "runs",
              "cell bytes", "ratio", "allowed", "");
  std::size_t all_bytes = 0, all_cell_bytes = 0;
  for (const KeyOutput& key : session.sequence) {
    // A key that changes nothing on screen is allowed 0 bytes, so any output from it is a miss. A
    // key that clears the screen is missed below whatever its byte count.
    const double allowed = KeyBytesFactor * static_cast<double>(key.change.utf8_bytes) +
                           CursorMoveBytes * key.change.runs;
    // Only shown, not judged; 0.0 stands for a key that changed no cell and avoids dividing by
    // zero.
    const double ratio = key.change.utf8_bytes > 0 ? static_cast<double>(key.bytes) /
                                                         static_cast<double>(key.change.utf8_bytes)
                                                   : 0.0;
    all_bytes += key.bytes;
    all_cell_bytes += key.change.utf8_bytes;
    std::printf("  %-8s %7zu %8d %5d %11zu %7.2f %9.0f %s%s\n", key.label.c_str(), key.bytes,
                key.change.cells, key.change.runs, key.change.utf8_bytes, ratio, allowed,
                verdict(count(static_cast<double>(key.bytes) <= allowed && !key.clears)),
                key.clears ? " (whole redraw)" : "");
  }
  std::printf(
      "  %-8s %7zu %8s %5s %11zu %7.2f   (target: bytes <= 1.5 x cell bytes + %.0f a run)\n", "all",
      all_bytes, "", "", all_cell_bytes,
      all_cell_bytes > 0 ? static_cast<double>(all_bytes) / static_cast<double>(all_cell_bytes)
                         : 0.0,
      CursorMoveBytes);

  // Summed over all kinds of key, and one whole redraw is enough to miss the target. The number of
  // presses is the number of recorded times.
  int redraws = 0, presses = 0;
  for (const KeyKind& kind : session.kinds) {
    redraws += kind.whole_redraws;
    presses += static_cast<int>(kind.ms.size());
  }
  std::printf(
      "  whole redraws (screen cleared or half a full frame sent) in %d timed keys: %d  %s\n",
      presses, redraws, verdict(count(redraws == 0)));

  report_key_cost(key_cost, count);

  std::vector<double> tick_bytes, tick_cells;
  for (const Tick& tick : session.ticks) {
    tick_bytes.push_back(static_cast<double>(tick.bytes));
    tick_cells.push_back(tick.change.cells);
  }
  const Summary tb = summarise(tick_bytes);
  const Summary tc = summarise(tick_cells);
  // The median is what the line shows first, but the greatest value decides: a median of 30 bytes
  // with one tick of 44 is missed. No ticks at all is a miss too.
  std::printf(
      "\n  clock tick: %.0f bytes median (min %.0f, max %.0f) over %zu ticks, %.0f cells changed"
      " median; target <= 40 bytes  %s\n",
      tb.median, tb.min, tb.max, tb.count, tc.median,
      verdict(count(tb.count > 0 && tb.max <= TickBytesTarget)));

  const ProcessUsage& a = session.idle_before;
  const ProcessUsage& b = session.idle_after;
  if (a.valid && b.valid && session.idle_seconds > 0) {
    // At 100 clock ticks a second this is 10 ms, the smallest step that utime and stime can show.
    const double tick_ms = 1000.0 / static_cast<double>(clock_ticks_per_second());
    const double cpu_ms_ticks = static_cast<double>(b.cpu_ticks - a.cpu_ticks) * tick_ms;
    // Falls back to the coarse tick figure when either reading lacks the schedstat time, since a
    // difference taken with -1 would mean nothing.
    const double cpu_ms = a.cpu_nanoseconds >= 0 && b.cpu_nanoseconds >= 0
                              ? static_cast<double>(b.cpu_nanoseconds - a.cpu_nanoseconds) / 1e6
                              : cpu_ms_ticks;
    const double percent = cpu_ms / (session.idle_seconds * 1000) * 100;
    const double ticks_percent = cpu_ms_ticks / (session.idle_seconds * 1000) * 100;
    // Involuntary switches are in the count as well, so other load on the machine can raise it. 15
    // switches in 10 s give 1.5 a second.
    const double wakeups =
        static_cast<double>(b.context_switches - a.context_switches) / session.idle_seconds;
    std::printf("\n  idle %.1f s with the clock on:\n", session.idle_seconds);
    // The verdict rests on the scheduler's nanosecond count where there is one: utime+stime
    // come in whole clock ticks, and one tick over 10 s is already 0.1%.
    std::printf(
        "    CPU: utime+stime %.0f ms = %.2f%% (in %.0f ms ticks); on-CPU time %.3f ms (schedstat)"
        " = %.4f%% of one core; target <= 0.1%%  %s\n",
        cpu_ms_ticks, ticks_percent, tick_ms, cpu_ms, percent,
        verdict(count(percent <= IdleCpuTargetPercent)));
    std::printf("    wake-ups: %lld context switches = %.2f a second; target <= 2  %s\n",
                static_cast<long long>(b.context_switches - a.context_switches), wakeups,
                verdict(count(wakeups <= WakeupsTargetPerSecond)));
  } else {
    // One miss stands for both idle targets, CPU and wake-ups. An idle time of 0 also leads here.
    std::printf("\n  idle: /proc could not be read\n");
    ++missed;
  }
  if (session.at_end.valid) {
    std::printf(
        "  peak resident set (VmHWM at the end): %lld kB (now %lld kB anonymous, %lld kB of"
        " mapped files); target <= 5120 kB  %s\n",
        static_cast<long long>(session.at_end.peak_resident_kb),
        static_cast<long long>(session.at_end.anonymous_kb),
        static_cast<long long>(session.at_end.file_kb),
        verdict(count(static_cast<double>(session.at_end.peak_resident_kb) <= PeakMemoryTargetKb)));
  }
  if (full_stack.measured) {
    // The cast makes the argument match %lld whatever type std::int64_t is on the platform.
    const auto peak = [](const ProcessUsage& u) {
      return static_cast<long long>(u.peak_resident_kb);
    };
    // Only the peak after the rotations is judged. VmHWM is a high-water mark, so it already
    // covers the peak reached while the entries were typed.
    std::printf(
        "  full stacks (stack_max 1022): peak resident set %lld kB after %d entries typed, %lld kB"
        " after %d rotations more (%lld kB anonymous); target <= 5120 kB  %s\n",
        peak(full_stack.after_entries), full_stack.entries, peak(full_stack.after_rotations),
        full_stack.rotations, static_cast<long long>(full_stack.after_rotations.anonymous_kb),
        verdict(count(static_cast<double>(full_stack.after_rotations.peak_resident_kb) <=
                      PeakMemoryTargetKb)));
  } else {
    std::printf("  full stacks: not measured: %s\n", full_stack.failure.c_str());
    ++missed;
  }
  // Reported only: an unclean end is not added to the missed targets.
  std::printf("  Escape ended the program with status 0: %s\n",
              session.quit_cleanly ? "yes" : "NO");
  if (options.dump) dump_output(session);
  std::printf("\n  %d target%s missed; measured in %.1f s\n", missed, missed == 1 ? "" : "s",
              total_seconds);
  return 0;
}

}  // namespace velmor
