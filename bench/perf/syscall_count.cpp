// strace -c -p on the measured program, started and stopped around the keys counted.
#include "perf/syscall_count.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

// Runs strace as a child process on another process and turns its summary table into call counts
// by name. The constructor creates the output file, spawns strace and waits for its attach
// message; finish() interrupts it, reaps it and parses the file. Errors are kept in failure_
// rather than thrown, and finish() hands them on with measured left false.
extern char** environ;

namespace velmor {

SyscallCounter::SyscallCounter(pid_t pid) {
  char name[] = "/tmp/velmor-strace-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) {
    failure_ = "no temporary file for strace";
    return;
  }
  close(fd);
  file_ = name;
  int err[2];
  if (pipe(err) != 0) {
    failure_ = "no pipe for strace";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  const std::string pid_text = std::to_string(pid);
  std::vector<std::string> args = {"strace", "-c", "-o", file_, "-p", pid_text};
  std::vector<char*> argv;
  // argv holds pointers into the strings of args, so args must stay unchanged until the spawn call
  // has returned.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawnp(&strace_, "strace", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, read() below returns 0 once strace exits, instead of
  // waiting on.
  close(err[1]);
  stderr_fd_ = err[0];
  if (spawned != 0) {
    strace_ = -1;
    failure_ = "strace could not be started (is it installed?)";
    return;
  }
  // strace says on its standard error when it has attached.
  std::string said;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds{5};
  while (said.find("attached") == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) {
      failure_ = "strace did not attach: " + said;
      return;
    }
    pollfd p{stderr_fd_, POLLIN, 0};
    // The 100 ms limit brings a silent strace back to the deadline check.
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[512];
    const ssize_t n = read(stderr_fd_, buffer, sizeof buffer);
    if (n <= 0) {
      failure_ = "strace ended: " + said;
      return;
    }
    said.append(buffer, static_cast<std::size_t>(n));
  }
}

SyscallCounter::~SyscallCounter() {
  if (strace_ > 0) finish();
  if (stderr_fd_ >= 0) close(stderr_fd_);
  if (!file_.empty()) unlink(file_.c_str());
}

SyscallCounts SyscallCounter::finish() {
  SyscallCounts counts;
  counts.failure = failure_;
  if (strace_ <= 0) return counts;
  kill(strace_, SIGINT);  // strace detaches and writes its table
  int status = 0;
  // Reaping strace before the file is opened ensures that the table is complete.
  waitpid(strace_, &status, 0);
  // A second finish(), or the destructor after this one, now finds no child to signal.
  strace_ = -1;
  if (!failure_.empty()) return counts;
  // The table: "% time seconds usecs/call calls [errors] syscall", dashes, then "total".
  std::ifstream in(file_);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string t; words >> t;) w.push_back(t);
    // The optional errors column sits after calls, so "50.00 0.000010 5 2 1 openat" still gives
    // w[3] = 2, and the name is taken from the end.
    if (w.size() < 5 || w[0] == "%" || w[0][0] == '-') continue;
    const long calls = std::strtol(w[3].c_str(), nullptr, 10);
    if (w.back() == "total") {
      counts.total = calls;
    } else {
      counts.by_name[w.back()] = calls;
    }
  }
  counts.measured = true;
  return counts;
}

}  // namespace velmor
