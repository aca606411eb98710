// velmor -k timed as a shell runs it: a one-shot run beside dc and qalc with the ratios, and a
// long key file of 100,000 keys read from standard input.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/key_names.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Command {
  std::string label;
  std::vector<std::string> argv;
  std::string expected;  // what it prints on standard output
};

// The program's full path when it is installed, looked up along PATH.
std::optional<std::string> find_program(const std::string& name) {
  if (name.find('/') != std::string::npos) {
    if (access(name.c_str(), X_OK) == 0) return name;
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  for (std::size_t i = 0; i <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', i), dirs.size());
    const std::string candidate = dirs.substr(i, end - i) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    i = end + 1;
  }
  return std::nullopt;
}

// Runs the command once with standard input from input (or /dev/null); returns its wall time in
// milliseconds, and its output and peak memory (kB) when asked. Exits on a failure to start.
double run_once(const Command& c, const char* input, std::string* output = nullptr,
                long* peak_kb = nullptr) {
  int out_pipe[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input != nullptr ? input : "/dev/null", O_RDONLY,
                                   0);
  if (output != nullptr) {
    if (pipe(out_pipe) != 0) std::exit(1);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    posix_spawn_file_actions_addclose(&actions, out_pipe[0]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  std::vector<char*> argv;
  for (const std::string& a : c.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "key bench: cannot start %s\n", argv[0]);
    std::exit(1);
  }
  if (output != nullptr) {
    close(out_pipe[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(out_pipe[0], buffer, sizeof buffer)) > 0)
      output->append(buffer, static_cast<std::size_t>(n));
    close(out_pipe[0]);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto end = Clock::now();
  if (peak_kb != nullptr) *peak_kb = usage.ru_maxrss;
  posix_spawn_file_actions_destroy(&actions);
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// A key's cost on deep stacks: the long key file at stack_max 1022 after 1,000 entries pushed,
// beside the same keys in the fresh folder (stack_max 22, empty stacks), in turns; then the
// peak memory of four full stacks at stack_max 1022 under 100 undo levels.
void deep_stack_figures(const std::string& keys_text, std::size_t keys) {
  if (mkdir("deep", 0700) != 0) std::exit(1);
  std::ofstream("deep/VELMOR.INI") << "stack_max 1022\n";
  std::string pushes;
  for (int i = 0; i < 1000; ++i) pushes += "Enter ";
  std::ofstream("deep/keys.txt") << pushes << "\n" << keys_text;
  // p pushes pi and r puts a random number over it: 1023 different entries on each stack.
  std::string fill;
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < 1023; ++i) fill += "p r ";
    fill += "a\n";
  }
  for (int i = 0; i < 50; ++i) fill += "p r ";  // 100 undo levels on the full stack X
  std::ofstream("deep/full.txt") << fill;

  const Command run{"velmor -k -", {VELMOR_BINARY, "-k", "-"}, ""};
  std::vector<double> deep_ms, fresh_ms;
  constexpr int Turns = 21;
  for (int turn = 0; turn < Turns; ++turn) {
    fresh_ms.push_back(run_once(run, "keys.txt"));
    if (chdir("deep") != 0) std::exit(1);
    deep_ms.push_back(run_once(run, "keys.txt"));
    if (chdir("..") != 0) std::exit(1);
  }
  // The peak a child reports counts the pages it shared with this program until velmor
  // started: a bound, with a run of one key measured alike beside it.
  long peak_kb = 0, one_key_kb = 0;
  if (chdir("deep") != 0) std::exit(1);
  run_once(run, "full.txt", nullptr, &peak_kb);
  run_once({"velmor -k q", {VELMOR_BINARY, "-k", "q"}, ""}, nullptr, nullptr, &one_key_kb);
  if (chdir("..") != 0) std::exit(1);

  const double deep = median(deep_ms), fresh = median(fresh_ms);
  std::printf("Deep stacks, median of %d turns each (the same %zu keys):\n", Turns, keys);
  std::printf("  at stack_max 1022 with 1,000 entries pushed first %8.1f ms\n", deep);
  std::printf(
      "  in a fresh folder (stack_max 22, empty stacks)     %8.1f ms   deep / fresh = %.2f "
      "(goal at most 1.10)\n",
      fresh, deep / fresh);
  std::printf(
      "  peak memory, four full stacks of 1023 and 100 undo levels: at most %.1f MB (goal "
      "5 MB; one key reads %.1f MB)\n",
      static_cast<double>(peak_kb) / 1024.0, static_cast<double>(one_key_kb) / 1024.0);
  for (const char* name : {"deep/VELMOR.INI", "deep/keys.txt", "deep/full.txt"}) std::remove(name);
  rmdir("deep");
}

}  // namespace

int main() {
  // Runs in a folder of its own, so that no VELMOR.INI of the caller's changes what runs.
  char folder[] = "/tmp/velmor-key-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr || chdir(folder) != 0) return 1;

  std::vector<Command> commands{
      {"velmor -k '2 Enter 3 +'", {VELMOR_BINARY, "-k", "2 Enter 3 +"}, "5.0000\n"},
      {"the runtime's floor", {VELMOR_KEY_FLOOR, "5.0000"}, "5.0000\n"}};
  // The peers come from Debian's packages dc and qalc (scripts/install-deps.sh test installs them).
  const struct {
    const char* package;
    std::vector<std::string> argv;
    const char* label;
    const char* expected;
  } peers[] = {{"dc", {"dc", "-e", "2 3 + p"}, "dc -e '2 3 + p'", "5\n"},
               {"qalc", {"qalc", "-t", "2+3"}, "qalc -t 2+3", "5\n"}};
  for (const auto& peer : peers) {
    const std::optional<std::string> path = find_program(peer.argv[0]);
    if (!path) {
      std::printf("%-26s not installed (Debian package %s): skipped\n", peer.label, peer.package);
      continue;
    }
    Command c{peer.label, peer.argv, peer.expected};
    c.argv[0] = *path;
    commands.push_back(c);
  }

  // Each prints the sum, once, before it is timed.
  for (const Command& c : commands) {
    std::string out;
    run_once(c, nullptr, &out);
    if (out != c.expected) {
      std::fprintf(stderr, "key bench: %s printed \"%s\"\n", c.label.c_str(), out.c_str());
      return 1;
    }
  }

  // Interleaved rounds, so that a busy spell of the machine falls on all of them alike; qalc
  // takes a hundred times longer than the others and runs in every tenth round only.
  constexpr int Rounds = 300;
  std::vector<std::vector<double>> times(commands.size());
  for (int round = 0; round < Rounds; ++round) {
    for (std::size_t i = 0; i < commands.size(); ++i) {
      if (commands[i].label.rfind("qalc", 0) == 0 && round % 10 != 0) continue;
      times[i].push_back(run_once(commands[i], nullptr));
    }
  }
  std::printf("One-shot run, median wall time of a start to exit (%d rounds):\n", Rounds);
  const double velmor_ms = median(times[0]);
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const double ms = median(times[i]);
    std::printf("  %-26s %8.3f ms", commands[i].label.c_str(), ms);
    if (i > 0) {
      const std::string peer = commands[i].argv[0].substr(commands[i].argv[0].rfind('/') + 1);
      std::printf("   velmor / %s = %.2f", peer.c_str(), velmor_ms / ms);
      if (peer == "dc")
        std::printf(" (goal at most 1.15; the floor / dc = %.2f)", median(times[1]) / ms);
    }
    std::printf("\n");
  }

  // A long key file: 100,000 keys of arithmetic that keeps the stack at its depth.
  const std::string line = "1.5 Enter 3 * 2 / + z\n";
  const std::size_t per_line = velmor::parse_keys(line).keys.size();
  const std::size_t want = 100000;
  std::string text;
  for (std::size_t n = 0; n < want / per_line; ++n) text += line;
  const std::size_t keys = velmor::parse_keys(text).keys.size();
  std::ofstream("keys.txt") << text;
  const Command long_run{"velmor -k - < keys.txt", {VELMOR_BINARY, "-k", "-"}, ""};
  std::string out;
  run_once(long_run, "keys.txt", &out);
  // dc on the same arithmetic, line for line, at 16 places (a double's digits), from the 0 an
  // empty stack gives.
  std::optional<std::string> dc = find_program("dc");
  std::string dc_out;
  if (dc) {
    std::string dc_text = "16k 0\n";
    for (std::size_t n = 0; n < want / per_line; ++n) dc_text += "1.5 3*2/+v\n";
    std::ofstream("dc.txt") << dc_text << "p\n";
    run_once({"dc", {*dc}, ""}, "dc.txt", &dc_out);
  }
  std::vector<double> long_times, dc_times;
  constexpr int LongTurns = 11;
  for (int i = 0; i < LongTurns; ++i) {
    long_times.push_back(run_once(long_run, "keys.txt"));
    if (dc) dc_times.push_back(run_once({"dc", {*dc}, ""}, "dc.txt"));
  }
  const double long_ms = median(long_times);
  std::printf(
      "Long key file: %zu keys, velmor -k - < keys.txt: %.1f ms (median of %d), %.2f million "
      "keys/s; X = %s",
      keys, long_ms, LongTurns, static_cast<double>(keys) / long_ms / 1000.0, out.c_str());
  if (dc) {
    const double dc_ms = median(dc_times);
    std::printf(
        "  dc on the same arithmetic (16k, 1.5 3*2/+v a line), in turns: %.1f ms; X = %s"
        "  velmor / dc = %.2f (goal at most 0.80)\n",
        dc_ms, dc_out.c_str(), long_ms / dc_ms);
    std::remove("dc.txt");
  } else {
    std::printf("  dc not installed (Debian package dc): the same arithmetic skipped\n");
  }

  deep_stack_figures(text, keys);

  std::remove("keys.txt");
  chdir("/");
  rmdir(folder);
  return 0;
}
