// Benchmarks of presenting through the real terminal backend into a pseudo-terminal: a whole
// frame and a one-line change, timed inside the presenting process, bytes counted outside it.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/main_loop.h"
#include "screen/screen_view.h"
#include "screen/stack_window.h"
#include "state/calculator.h"
#include "terminal/terminal_platform.h"

namespace velmor {
namespace {

// The backend only runs on its own standard input and output, so it runs in a child whose
// standard input and output are a pseudo-terminal. The child draws the calculator, then serves
// one command at a time from a pipe: it changes its screen model, presents it, writes this mark
// to the terminal after the frame and reports how long present() took.
const std::string FrameEnd = "\x1b_velmor-frame-end\x1b\\";

enum Command : char {
  Blank = 'b',    // every cell blank in the terminal's plain colours (not timed)
  Whole = 'w',    // the whole calculator screen over that blank one
  OneLine = 'l',  // the stack's X line to the other of two values
};

[[noreturn]] void serve(int command_fd, int reply_fd, const std::string& folder) {
  setenv("TERM", "xterm-256color", 1);
  setenv("LANG", "C.UTF-8", 1);
  if (chdir(folder.c_str()) != 0) _exit(3);
  std::string error;
  std::unique_ptr<Platform> platform = open_terminal_platform(&error);
  if (!platform) _exit(4);
  {
    auto calc = start_calculator(*platform);
    TextScreen& screen = platform->screen();
    const std::vector<std::uint8_t> drawn = screen.save(WholeScreen);
    std::vector<std::uint8_t> blank;
    for (int i = 0; i < ScreenRows * ScreenColumns; ++i) {
      blank.push_back(0x20);
      blank.push_back(0x07);
    }
    bool other_value = false;
    auto finish = [&](std::int64_t nanoseconds) {
      (void)!write(STDOUT_FILENO, FrameEnd.data(), FrameEnd.size());
      (void)!write(reply_fd, &nanoseconds, sizeof nanoseconds);
    };
    platform->present();
    finish(0);
    char command = 0;
    while (read(command_fd, &command, 1) == 1) {
      if (command == Blank) screen.restore(WholeScreen, blank);
      if (command == Whole) screen.restore(WholeScreen, drawn);
      if (command == OneLine) {
        other_value = !other_value;
        const Complex value = other_value ? Complex{1234.5678, 0} : Complex{2.5, 0};
        draw_stack_line(screen_view(*calc), value, 0);
      }
      const auto started = std::chrono::steady_clock::now();
      platform->present();
      const auto took = std::chrono::steady_clock::now() - started;
      finish(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count());
    }
  }
  platform.reset();  // gives the terminal back, as at a normal exit
  _exit(0);
}

class PresentingChild {
 public:
  struct Result {
    double present_seconds = 0;     // inside the child: the present() call
    double round_trip_seconds = 0;  // outside: from the command to the frame's last byte
    std::size_t bytes = 0;          // written to the terminal for the frame
  };

  static PresentingChild& instance() {
    static PresentingChild child;
    return child;
  }

  bool running() const { return pid_ > 0; }

  std::optional<Result> run(Command command) {
    if (pid_ <= 0) return std::nullopt;
    const auto sent = std::chrono::steady_clock::now();
    const char byte = command;
    if (write(command_fd_, &byte, 1) != 1) return std::nullopt;
    return take_frame(sent);
  }

  ~PresentingChild() {
    if (pid_ <= 0) return;
    close(command_fd_);
    // Keep reading while the child gives the terminal back, then collect it.
    for (int i = 0; i < 100; ++i) {
      pollfd fd{master_fd_, POLLIN, 0};
      if (poll(&fd, 1, 10) > 0) {
        char buffer[4096];
        if (read(master_fd_, buffer, sizeof buffer) <= 0) break;
      }
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
    }
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_fd_);
    close(reply_fd_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  PresentingChild() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmor-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    int commands[2], replies[2];
    if (pipe(commands) != 0) return;
    if (pipe(replies) != 0) return;
    winsize size{};
    size.ws_row = ScreenRows;
    size.ws_col = ScreenColumns;
    int slave_fd = -1;
    if (openpty(&master_fd_, &slave_fd, nullptr, nullptr, &size) != 0) return;
    const pid_t pid = fork();
    if (pid < 0) return;
    if (pid == 0) {
      close(master_fd_);
      close(commands[1]);
      close(replies[0]);
      setsid();
      ioctl(slave_fd, TIOCSCTTY, 0);
      dup2(slave_fd, STDIN_FILENO);
      dup2(slave_fd, STDOUT_FILENO);
      close(slave_fd);
      serve(commands[0], replies[1], folder_);
    }
    pid_ = pid;
    close(slave_fd);
    close(commands[0]);
    close(replies[1]);
    command_fd_ = commands[1];
    reply_fd_ = replies[0];
    if (!take_frame(std::chrono::steady_clock::now())) {  // the first, whole drawing
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

  // Reads the terminal up to the end mark, then the child's report.
  std::optional<Result> take_frame(std::chrono::steady_clock::time_point sent) {
    Result result;
    for (;;) {
      const auto mark = pending_.find(FrameEnd);
      if (mark != std::string::npos) {
        result.round_trip_seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        result.bytes = mark;
        pending_.erase(0, mark + FrameEnd.size());
        break;
      }
      pollfd fd{master_fd_, POLLIN, 0};
      const int ready = poll(&fd, 1, 5000);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return std::nullopt;
      char buffer[16384];
      const ssize_t n = read(master_fd_, buffer, sizeof buffer);
      if (n <= 0) return std::nullopt;
      pending_.append(buffer, static_cast<std::size_t>(n));
    }
    std::int64_t nanoseconds = 0;
    if (read(reply_fd_, &nanoseconds, sizeof nanoseconds) != sizeof nanoseconds)
      return std::nullopt;
    result.present_seconds = static_cast<double>(nanoseconds) / 1e9;
    return result;
  }

  pid_t pid_ = -1;
  int master_fd_ = -1;
  int command_fd_ = -1;
  int reply_fd_ = -1;
  std::string folder_;
  std::string pending_;
};

// The iteration time is the present() call alone; bytes and the round trip are counters.
void present_benchmark(benchmark::State& state, Command before, Command timed) {
  PresentingChild& child = PresentingChild::instance();
  if (!child.running()) {
    state.SkipWithError("the presenting child did not start");
    return;
  }
  double bytes = 0, round_trip = 0;
  for (auto _ : state) {
    if (before != timed && !child.run(before)) {
      state.SkipWithError("the presenting child stopped");
      return;
    }
    const auto result = child.run(timed);
    if (!result) {
      state.SkipWithError("the presenting child stopped");
      return;
    }
    state.SetIterationTime(result->present_seconds);
    bytes += static_cast<double>(result->bytes);
    round_trip += result->round_trip_seconds;
  }
  state.counters["bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
  state.counters["round_trip_us"] =
      benchmark::Counter(round_trip * 1e6, benchmark::Counter::kAvgIterations);
}

void bm_present_whole_frame(benchmark::State& state) { present_benchmark(state, Blank, Whole); }
BENCHMARK(bm_present_whole_frame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void bm_present_one_line(benchmark::State& state) { present_benchmark(state, OneLine, OneLine); }
BENCHMARK(bm_present_one_line)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmor
