// One write a frame: whatever a present sends (a whole screen larger than any pipe buffer, a
// few changed cells, the blank command screen, the size notice) reaches the terminal in one
// write(2), and a present with nothing changed writes nothing.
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
#include "terminal/terminal_display.h"

namespace velmor {
namespace {

// The description of a terminal set up, with the display writing to a packet socket, so
// that every write() it makes arrives as one message.
class DisplayOnPackets {
 public:
  DisplayOnPackets() : locale_("C.UTF-8"), pty_(25, 80) {
    for (std::size_t i = 0; i < std::size(Signals); ++i) sigaction(Signals[i], nullptr, &saved_[i]);
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return;
    reader_ = pair[0];
    writer_ = pair[1];
    out_ = fdopen(dup(pty_.slave), "w");
    in_ = fdopen(dup(pty_.slave), "r");
    screen_ = newterm("xterm-256color", out_, in_);
    if (screen_ != nullptr) set_term(screen_);
  }
  ~DisplayOnPackets() {
    if (screen_ != nullptr) {
      endwin();
      delscreen(screen_);
    }
    if (out_ != nullptr) std::fclose(out_);
    if (in_ != nullptr) std::fclose(in_);
    if (reader_ >= 0) close(reader_);
    if (writer_ >= 0) close(writer_);
    for (std::size_t i = 0; i < std::size(Signals); ++i) sigaction(Signals[i], &saved_[i], nullptr);
  }
  bool ok() const { return locale_.ok() && screen_ != nullptr && writer_ >= 0; }
  int output_fd() const { return writer_; }

  // The writes made since the last call, one string each.
  std::vector<std::string> writes() {
    std::vector<std::string> got;
    std::vector<char> buffer(1 << 20);
    for (;;) {
      const ssize_t n = recv(reader_, buffer.data(), buffer.size(), MSG_DONTWAIT);
      if (n <= 0) return got;
      got.emplace_back(buffer.data(), static_cast<std::size_t>(n));
    }
  }

 private:
  static constexpr int Signals[] = {SIGINT, SIGTERM, SIGTSTP, SIGWINCH, SIGQUIT, SIGHUP};
  struct sigaction saved_[std::size(Signals)];
  testing::CtypeLocale locale_;
  testing::Pty pty_;
  int reader_ = -1;
  int writer_ = -1;
  FILE* out_ = nullptr;
  FILE* in_ = nullptr;
  SCREEN* screen_ = nullptr;
};

// Every cell with a glyph and colours unlike its neighbours', so nothing can be shortened.
void fill_screen(TextScreen& screen, int shift) {
  const std::uint8_t codes[] = {0xC4, 'a', 0xB3, 0xB1, '7', 0xDA, 0xB0, 'x'};
  for (int row = 0; row < ScreenRows; ++row)
    for (int column = 0; column < ScreenColumns; ++column) {
      const int n = row * 3 + column + shift;
      screen.write_cell(row, column, codes[n % 8], static_cast<std::uint8_t>(0x10 * (n % 7) + 15));
    }
}

TEST(FrameOutput, EachPresentIsOneWrite) {
  DisplayOnPackets terminal;
  ASSERT_TRUE(terminal.ok());
  TerminalDisplay display(30, 100, terminal.output_fd());
  TextScreen screen;
  screen.hide_cursor();
  fill_screen(screen, 0);

  display.present(screen);
  std::vector<std::string> writes = terminal.writes();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_GT(writes[0].size(), 8192u) << "larger than a terminal's usual buffers";

  display.present(screen);
  EXPECT_TRUE(terminal.writes().empty()) << "nothing changed";

  // Changes on every row, the cursor shown among them.
  fill_screen(screen, 3);
  screen.move_cursor(12, 40);
  screen.show_cursor();
  display.present(screen);
  writes = terminal.writes();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_NE(writes[0].find("\x1b[?25h"), std::string::npos);

  // One cell, a redraw of everything, the command's blank screen, the notice.
  screen.write_cell(16, 44, '9', 0x0F);
  display.present(screen);
  EXPECT_EQ(terminal.writes().size(), 1u);
  display.invalidate();
  display.present(screen);
  EXPECT_EQ(terminal.writes().size(), 1u);
  display.show_blank(Cell{' ', 0x07});
  EXPECT_EQ(terminal.writes().size(), 1u);
  display.resize(20, 70);
  display.present(screen);
  writes = terminal.writes();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_NE(writes[0].find("Velmor needs"), std::string::npos);
}

}  // namespace
}  // namespace velmor
