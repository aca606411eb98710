// Batching curses output: after the unseen suspend, an update spread over the screen is one
// write, and the terminal never sees the full screen being left.
#include "terminal/terminal_output.h"

#include <signal.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>

#include "support/pty_support.h"

namespace velmor {
namespace {

// Curses writing to a packet socket, so every write() it makes arrives as one message.
class CursesOnPackets {
 public:
  CursesOnPackets() : locale_("C.UTF-8"), pty_(25, 80) {
    for (std::size_t i = 0; i < std::size(Signals); ++i) sigaction(Signals[i], nullptr, &saved_[i]);
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return;
    reader_ = pair[0];
    out_ = fdopen(pair[1], "w");
    in_ = fdopen(dup(pty_.slave), "r");
    screen_ = newterm("xterm", out_, in_);
    if (screen_ != nullptr) set_term(screen_);
  }
  ~CursesOnPackets() {
    if (screen_ != nullptr) {
      endwin();
      delscreen(screen_);
    }
    if (out_ != nullptr) std::fclose(out_);
    if (in_ != nullptr) std::fclose(in_);
    if (reader_ >= 0) close(reader_);
    for (std::size_t i = 0; i < std::size(Signals); ++i) sigaction(Signals[i], &saved_[i], nullptr);
  }
  bool ok() const { return locale_.ok() && screen_ != nullptr; }
  int output_fd() const { return fileno(out_); }

  // The writes made since the last call, one string each.
  std::vector<std::string> writes() {
    std::vector<std::string> got;
    char buffer[65536];
    for (;;) {
      const ssize_t n = recv(reader_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n <= 0) return got;
      got.emplace_back(buffer, static_cast<std::size_t>(n));
    }
  }

 private:
  static constexpr int Signals[] = {SIGINT, SIGTERM, SIGTSTP, SIGWINCH, SIGQUIT, SIGHUP};
  struct sigaction saved_[std::size(Signals)];
  testing::CtypeLocale locale_;
  testing::Pty pty_;
  int reader_ = -1;
  FILE* out_ = nullptr;
  FILE* in_ = nullptr;
  SCREEN* screen_ = nullptr;
};

std::string joined(const std::vector<std::string>& writes) {
  std::string all;
  for (const std::string& w : writes) all += w;
  return all;
}

TEST(TerminalOutput, AfterBatchingAnUpdateIsOneWriteAndTheFullScreenIsNeverLeft) {
  CursesOnPackets curses;
  ASSERT_TRUE(curses.ok());
  curses.writes();  // what starting curses sent
  batch_curses_output(curses.output_fd());
  const std::string set_up = joined(curses.writes());
  EXPECT_EQ(set_up.find("\x1b[?1049l"), std::string::npos) << ::testing::PrintToString(set_up);
  EXPECT_EQ(set_up.find("\x1b]104"), std::string::npos) << ::testing::PrintToString(set_up);

  // Changes on several rows, each needing a cursor move of its own.
  for (int round = 0; round < 3; ++round) {
    for (int row = 2; row < 20; row += 3) mvaddstr(row, 5 + row + round, "changed");
    refresh();
    const std::vector<std::string> writes = curses.writes();
    ASSERT_EQ(writes.size(), 1u) << "round " << round << " " << ::testing::PrintToString(writes);
    EXPECT_NE(writes[0].find("changed"), std::string::npos);
  }
  // The output still works after the suspend: the descriptor is the original one again.
  mvaddstr(0, 0, "still here");
  refresh();
  EXPECT_NE(joined(curses.writes()).find("still here"), std::string::npos);
}

// Every cell of the screen with a glyph unlike its neighbours, so curses cannot shorten it.
void fill_screen(int shift) {
  const wchar_t glyphs[] = {L'\u2500', L'a',      L'\u2502', L'\u2592',
                            L'7',      L'\u250c', L'\u2591', L'x'};
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column) {
      const wchar_t text[2] = {glyphs[(row * 3 + column + shift) % 8], L'\0'};
      cchar_t cell;
      setcchar(&cell, text, A_NORMAL, 0, nullptr);
      mvadd_wch(row, column, &cell);
    }
  wnoutrefresh(stdscr);
}

sigset_t blocked_signals() {
  sigset_t now;
  sigprocmask(SIG_SETMASK, nullptr, &now);
  return now;
}

TEST(TerminalOutput, AWholeScreenLargerThanCursesBufferGoesOutInOneWrite) {
  CursesOnPackets curses;
  ASSERT_TRUE(curses.ok());
  batch_curses_output(curses.output_fd());
  curses.writes();
  const sigset_t before = blocked_signals();

  // The whole screen drawn again, as after a resize: curses alone splits it at its buffer's end.
  fill_screen(0);
  clearok(curscr, TRUE);
  doupdate();
  const std::vector<std::string> plain = curses.writes();
  ASSERT_GT(plain.size(), 1u);
  ASSERT_GT(joined(plain).size(), 4000u);

  clearok(curscr, TRUE);
  update_in_one_write(curses.output_fd(), 100000);
  const std::vector<std::string> one = curses.writes();
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], joined(plain)) << "the same bytes";

  // Afterwards curses writes to the terminal again, and no signal is left held.
  mvaddstr(0, 0, "still here");
  refresh();
  EXPECT_NE(joined(curses.writes()).find("still here"), std::string::npos);
  const sigset_t after = blocked_signals();
  for (int s = 1; s < NSIG; ++s)
    EXPECT_EQ(sigismember(&before, s), sigismember(&after, s)) << "signal " << s;
}

TEST(TerminalOutput, AnUpdateTooLargeForThePipeIsSentPlainly) {
  CursesOnPackets curses;
  ASSERT_TRUE(curses.ok());
  batch_curses_output(curses.output_fd());
  curses.writes();
  fill_screen(2);
  update_in_one_write(curses.output_fd(), std::size_t{1} << 40);
  const std::vector<std::string> writes = curses.writes();
  EXPECT_GT(writes.size(), 1u);
  EXPECT_GT(joined(writes).size(), 4000u) << "the whole frame still arrives";
}

}  // namespace
}  // namespace velmor
