// velmor_perf: runs the real program in a pseudo-terminal read by libvterm and prints its start
// (beside a trivial curses program), key, output, idle and memory figures against their targets.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "perf/measurements.h"
#include "perf/perf_report.h"

namespace {

// Returns the count, or -1 unless the whole text is a number from 1 to 100000. "12x" fails because
// the parse stops at the x, and an empty text because nothing is read; a value too big for long is
// clamped by strtol and then fails the range check.
int parse_count(const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 1 || value > 100000) return -1;
  return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv) {
  velmor::Options options;
  std::string command = argv[0];
  for (int i = 1; i < argc; ++i) {
    command += std::string(" ") + argv[i];
    const std::string arg = argv[i];
    // Stays null for an argument that is no count option, which leads to the usage message unless
    // it is a path option.
    int* target = nullptr;
    if (arg == "--starts") target = &options.start_runs;
    if (arg == "--cycles") target = &options.cycles;
    if (arg == "--idle") target = &options.idle_seconds;
    if (arg == "--dump") {
      options.dump = true;
      continue;
    }
    std::string* path = arg == "--binary"          ? &options.binary
                        : arg == "--floor"         ? &options.floor_binary
                        : arg == "--floor-runtime" ? &options.floor_runtime_binary
                                                   : nullptr;
    // A path option given last, with no value after it, falls through to the usage message, since
    // target is null.
    if (path != nullptr && i + 1 < argc) {
      *path = argv[++i];
      command += std::string(" ") + argv[i];
      continue;
    }
    // The value is stored before it is tested, so a bad one leaves -1 in options, but the return
    // follows before anything is measured.
    if (target == nullptr || i + 1 >= argc || (*target = parse_count(argv[i + 1])) < 0) {
      std::fprintf(stderr,
                   "usage: velmor_perf [--starts N] [--cycles N] [--idle SECONDS] [--binary PATH] "
                   "[--floor PATH] [--floor-runtime PATH] [--dump]\n");
      return 2;
    }
    command += std::string(" ") + argv[++i];
  }
  const auto began = velmor::PerfClock::now();
  const velmor::StartComparison start = velmor::measure_start(options);
  const velmor::SessionFigures session = velmor::measure_session(options);
  const velmor::KeyCostComparison key_cost = velmor::measure_key_cost(options);
  const velmor::FullStackFigures full_stack = velmor::measure_full_stack(options);
  // Twice the cycles, the same number of presses as measure_key_cost makes on each program.
  const std::vector<double> echo_floor = velmor::measure_echo_floor(options.cycles * 2);
  const double total = velmor::millis(velmor::PerfClock::now() - began) / 1000;
  return velmor::report(options, command, start, session, key_cost, full_stack, echo_floor, total);
}
