// The terminal platform on a pseudo-terminal: refusing non-terminals, keys, ticks, sleeps,
// resizing, a command run, and the terminal given back at the end.
#include "terminal/terminal_platform.h"

#include "screen/clock.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "support/pty_support.h"
#include "tty/terminal_clock.h"

namespace velmor {
namespace {

using testing::Pty;

// Runs open_terminal_platform in a child with the given standard input and output, and
// returns the error text it reported and what reached standard output.
std::pair<std::string, std::string> open_with(int input_fd, int output_fd, int output_read_fd,
                                              const char* term = "xterm") {
  int report[2];
  EXPECT_EQ(pipe(report), 0);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    dup2(input_fd, STDIN_FILENO);
    dup2(output_fd, STDOUT_FILENO);
    if (term != nullptr)
      setenv("TERM", term, 1);
    else
      unsetenv("TERM");
    std::string error;
    auto platform = open_terminal_platform(&error);
    const std::string text = platform ? std::string("opened") : error;
    [[maybe_unused]] const ssize_t n = write(report[1], text.data(), text.size());
    _exit(0);
  }
  close(report[1]);
  int status = 0;
  waitpid(child, &status, 0);
  const std::string error = Pty::drain_fd(report[0], 50);
  close(report[0]);
  return {error, output_read_fd >= 0 ? Pty::drain_fd(output_read_fd, 50) : std::string()};
}

TEST(TerminalPlatform, RefusesWhatIsNoUsableTerminal) {
  Pty pty(25, 80);
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const int null_fd = open("/dev/null", O_RDONLY);

  auto [error, output] = open_with(null_fd, pty.slave, -1);
  EXPECT_EQ(error, "standard input is not a terminal");
  EXPECT_EQ(pty.drain(50), "");  // nothing drawn

  std::tie(error, output) = open_with(pty.slave, out[1], out[0]);
  EXPECT_EQ(error, "standard output is not a terminal");
  EXPECT_EQ(output, "");

  std::tie(error, output) = open_with(pty.slave, pty.slave, -1, nullptr);
  EXPECT_EQ(error, "the terminal type is not set (TERM)");
  std::tie(error, output) = open_with(pty.slave, pty.slave, -1, "no-such-terminal");
  EXPECT_EQ(error, "cannot use the terminal type 'no-such-terminal'");
  std::tie(error, output) = open_with(pty.slave, pty.slave, -1, "dumb");
  EXPECT_EQ(error, "the terminal type 'dumb' cannot place the cursor");
  termios after{};
  tcgetattr(pty.slave, &after);
  EXPECT_NE(after.c_lflag & ICANON, 0u);  // left as it was found

  close(null_fd);
  close(out[0]);
  close(out[1]);
}

// A calculator stand-in on the far side of a pseudo-terminal, reporting what it sees in
// lines on a pipe while the test types and resizes.
class PlatformSession {
 public:
  explicit PlatformSession(const std::function<void(Platform&, FILE*)>& script) {
    int report[2];
    if (pipe(report) != 0) return;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    std::fflush(nullptr);
    child_ = forkpty(&master_, nullptr, nullptr, &size);
    if (child_ == 0) {
      close(report[0]);
      setenv("TERM", "xterm", 1);
      FILE* out = fdopen(report[1], "w");
      setvbuf(out, nullptr, _IOLBF, 0);
      std::string error;
      auto platform = open_terminal_platform(&error);
      if (!platform) {
        std::fprintf(out, "error %s\n", error.c_str());
        _exit(1);
      }
      std::fprintf(out, "open\n");
      script(*platform, out);
      platform.reset();
      std::fprintf(out, "closed\n");
      _exit(0);
    }
    close(report[1]);
    report_ = report[0];
  }
  ~PlatformSession() {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (report_ >= 0) close(report_);
  }

  // The next report line, reading the terminal output meanwhile; empty after the timeout.
  std::string next_report(int timeout_ms = 5000) {
    const std::int64_t end = monotonic_milliseconds() + timeout_ms;
    for (;;) {
      const std::size_t newline = reports_.find('\n');
      if (newline != std::string::npos) {
        std::string line = reports_.substr(0, newline);
        reports_.erase(0, newline + 1);
        return line;
      }
      const std::int64_t left = end - monotonic_milliseconds();
      if (left <= 0) return {};
      pollfd fds[2] = {{report_, POLLIN, 0}, {master_, POLLIN, 0}};
      if (poll(fds, 2, static_cast<int>(left)) <= 0) continue;
      char buffer[8192];
      if ((fds[0].revents & (POLLIN | POLLHUP)) != 0) {
        const ssize_t n = read(report_, buffer, sizeof buffer);
        if (n <= 0) return {};
        reports_.append(buffer, static_cast<std::size_t>(n));
      }
      if ((fds[1].revents & POLLIN) != 0) {
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) screen_.append(buffer, static_cast<std::size_t>(n));
      }
    }
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
  }
  // What the terminal received since the last call, once it holds every one of the texts (or
  // at a deadline of five seconds): no wait for a quiet moment where the texts say what comes.
  std::string screen_output_with(std::initializer_list<std::string_view> texts) {
    const std::int64_t deadline = monotonic_milliseconds() + 5000;
    const auto all_there = [&] {
      for (std::string_view t : texts)
        if (screen_.find(t) == std::string::npos) return false;
      return true;
    };
    while (!all_there() && monotonic_milliseconds() < deadline) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0 || (p.revents & POLLIN) == 0) continue;
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) screen_.append(buffer, static_cast<std::size_t>(n));
    }
    std::string s;
    s.swap(screen_);
    return s;
  }
  // What the terminal received since the last call, after a quiet moment.
  std::string screen_output() {
    screen_ += Pty::drain_fd(master_, 150);
    std::string s;
    s.swap(screen_);
    return s;
  }
  int wait_exit() {
    int status = 0;
    waitpid(child_, &status, 0);
    child_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // Waits until the child is seen asleep (state S) in two looks 10 ms apart without having
  // gone to sleep again in between: it waits without spinning. False at the deadline.
  bool settles_asleep(int deadline_ms = 5000) {
    const std::int64_t end = monotonic_milliseconds() + deadline_ms;
    std::pair<char, long> before = sleep_state();
    while (monotonic_milliseconds() < end) {
      screen_ += Pty::drain_fd(master_, 10);  // what it draws meanwhile is kept for the test
      const std::pair<char, long> now = sleep_state();
      if (before.first == 'S' && now == before) return true;
      before = now;
    }
    return false;
  }
  // The child's scheduling state and how many times it has gone to sleep of its own accord.
  std::pair<char, long> sleep_state() const {
    const std::string proc = "/proc/" + std::to_string(child_);
    std::ifstream stat(proc + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), {});
    const std::size_t name_end = text.rfind(')');
    const char state =
        name_end != std::string::npos && name_end + 2 < text.size() ? text[name_end + 2] : '?';
    std::ifstream status(proc + "/status");
    const std::string key = "voluntary_ctxt_switches:";
    long sleeps = -1;
    for (std::string line; std::getline(status, line);)
      if (line.compare(0, key.size(), key) == 0) sleeps = std::stol(line.substr(key.size()));
    return {state, sleeps};
  }
  bool canonical() const {
    termios t{};
    tcgetattr(master_, &t);
    return (t.c_lflag & ICANON) != 0;
  }

 private:
  pid_t child_ = -1;
  int master_ = -1;
  int report_ = -1;
  std::string reports_;
  std::string screen_;
};

bool contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

TEST(TerminalPlatform, KeysTicksSleepsResizesAndACommandOnARealTerminal) {
  PlatformSession session([](Platform& p, FILE* out) {
    p.screen().write_string_at(0, 0, "hello there");
    p.screen().hide_cursor();
    for (int i = 0; i < 3; ++i) std::fprintf(out, "key %d\n", p.wait_input().key);
    const InputEvent click = p.wait_input();
    std::fprintf(out, "%s at %d %d\n", click.kind == InputEvent::Kind::Click ? "click" : "other",
                 click.cell.row, click.cell.column);
    const InputEvent paste = p.wait_input();
    std::fprintf(out, "%s text %s\n", paste.kind == InputEvent::Kind::Paste ? "paste" : "other",
                 paste.text.c_str());
    p.copy_to_clipboard("2.5");
    std::fprintf(out, "copied\n");
    std::fprintf(out, "tick %d\n", p.wait_input_or_tick().has_value() ? 0 : 1);
    std::fprintf(out, "sleeping\n");
    p.sleep_until_hundredths(p.hundredths() + 50);
    std::fprintf(out, "waiting %d\n", p.key_waiting() ? 1 : 0);
    std::fprintf(out, "key %d\n", p.wait_input().key);
    p.begin_shell();
    const int status = p.run_shell("echo from the command; exit 5");
    p.write_line("Press a key...");
    std::fprintf(out, "paused\n");
    std::fprintf(out, "pause key %d\n", p.wait_input().key);
    p.end_shell();
    std::fprintf(out, "shell %d\n", status);
    const auto now = p.local_time();
    std::fprintf(out, "clock %zu\n", now ? clock_text(*now).size() : std::size_t{0});
  });
  ASSERT_EQ(session.next_report(), "open");
  const std::string first = session.screen_output_with(
      {"hello there", "\x1b[?1000h\x1b[?1006h", "\x1b[?2004h", "\x1b[?u\x1b[c", "\x1b[?1036$p"});
  EXPECT_TRUE(contains(first, "hello there"));
  EXPECT_TRUE(contains(first, "\x1b[?1000h\x1b[?1006h"));  // mouse reports on
  EXPECT_TRUE(contains(first, "\x1b[?2004h"));             // bracketed paste on
  EXPECT_TRUE(contains(first, "\x1b[?u\x1b[c"));           // can keys come unambiguously?
  EXPECT_TRUE(contains(first, "\x1b[?1036$p"));            // does Alt come as Escape?
  EXPECT_FALSE(contains(first, "\x1b[>1u"));
  session.type("\x1b[?0u");  // they can
  EXPECT_TRUE(contains(session.screen_output_with({"\x1b[>1u"}), "\x1b[>1u"));
  EXPECT_FALSE(session.canonical());

  session.resize(20, 60);
  const std::string notice = "Velmor needs at least 80 x 24; this is 60x20";
  EXPECT_TRUE(contains(session.screen_output_with({notice}), notice));
  session.resize(25, 80);
  EXPECT_TRUE(contains(session.screen_output_with({"hello there"}), "hello there"));

  session.type("\x1b[A");
  EXPECT_EQ(session.next_report(), "key 1072");
  session.type("\x1b");
  EXPECT_EQ(session.next_report(), "key 27");
  session.type("\x03");  // Ctrl-C is a key, not an interrupt
  EXPECT_EQ(session.next_report(), "key 3046");
  // A click off the calculator's screen is no event; one on it says which cell.
  session.resize(27, 84);  // the screen now starts at terminal row 1, column 2
  session.screen_output_with({"hello there"});
  session.type("\x1b[<0;1;1M\x1b[<0;1;1m\x1b[<0;13;7M\x1b[<0;13;7m");
  EXPECT_EQ(session.next_report(), "click at 5 10");
  session.resize(25, 80);
  session.type("\x1b[200~12Dq\x1b[201~");
  EXPECT_EQ(session.next_report(), "paste text 12Dq");
  EXPECT_EQ(session.next_report(), "copied");
  EXPECT_TRUE(contains(session.screen_output_with({"\x1b]52;c;Mi41\a"}), "\x1b]52;c;Mi41\a"));

  const std::int64_t start = monotonic_milliseconds();
  EXPECT_EQ(session.next_report(), "tick 1");
  EXPECT_LT(monotonic_milliseconds() - start, 1250);

  ASSERT_EQ(session.next_report(), "sleeping");
  session.type("x");  // typed during the sleep: kept for later
  EXPECT_EQ(session.next_report(), "waiting 1");
  EXPECT_EQ(session.next_report(), "key 120");

  ASSERT_EQ(session.next_report(), "paused");
  const std::string shell_screen = session.screen_output_with({"Press a key...\r\n"});
  EXPECT_TRUE(contains(shell_screen, "from the command\r\n")) << shell_screen;
  EXPECT_TRUE(contains(shell_screen, "Press a key...\r\n"));
  // The command runs on the calculator's own screen: the user's screen is never touched.
  EXPECT_FALSE(contains(shell_screen, "\x1b[?1049l"));
  EXPECT_TRUE(contains(shell_screen, "\x1b[?1006l\x1b[?1000l"));  // and the mouse is the terminal's
  EXPECT_TRUE(contains(shell_screen, "\x1b[?2004l"));
  EXPECT_TRUE(contains(shell_screen, "\x1b[<u"));
  session.resize(30, 100);  // while the pause waits: no spinning, no drawing
  EXPECT_TRUE(session.settles_asleep());
  EXPECT_FALSE(contains(session.screen_output(), "hello there"));
  session.type("k");
  EXPECT_EQ(session.next_report(), "pause key 107");
  EXPECT_EQ(session.next_report(), "shell 5");
  EXPECT_EQ(session.next_report(), "clock 24");
  EXPECT_EQ(session.next_report(), "closed");
  EXPECT_EQ(session.wait_exit(), 0);
  // Back on the full screen (followed back to it, should the command have left it, keeping
  // the cursor saved at start), drawn whole and centred in 100 x 30; then given back.
  const std::string back = session.screen_output();
  const std::size_t full_screen = back.find("\x1b[?1047h");
  const std::size_t top_left = back.find("\x1b[3;11H", full_screen);
  const std::size_t given_back = back.find("\x1b[?1049l", top_left);
  ASSERT_NE(top_left, std::string::npos) << back;
  EXPECT_NE(back.find("hello there", top_left), std::string::npos) << back;
  EXPECT_NE(given_back, std::string::npos) << back;
  EXPECT_NE(back.find("\x1b[?1006l", top_left), std::string::npos);
  EXPECT_NE(back.find("\x1b[?2004l", top_left), std::string::npos);
  EXPECT_LT(back.find("\x1b[>1u"), top_left);                    // on again after the command
  EXPECT_NE(back.find("\x1b[<u", top_left), std::string::npos);  // and off at the end
  EXPECT_TRUE(session.canonical());
}

}  // namespace
}  // namespace velmor
