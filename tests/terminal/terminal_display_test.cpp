// Presenting the cell model through curses on a pseudo-terminal: what is sent, and how little.
#include "terminal/terminal_display.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>

#include "support/pty_support.h"

namespace velmor {
namespace {

using testing::CtypeLocale;
using testing::Pty;

// A curses screen on a pseudo-terminal of the given size and type, in the given locale.
class CursesOnPty {
 public:
  CursesOnPty(int rows, int columns, const char* term, const char* locale)
      : locale_(locale), pty_(rows, columns) {
    // curses sets up its own signal handlers; the test process gets its own back afterwards.
    for (std::size_t i = 0; i < std::size(Signals); ++i) sigaction(Signals[i], nullptr, &saved_[i]);
    out_ = fdopen(dup(pty_.slave), "w");
    in_ = fdopen(dup(pty_.slave), "r");
    screen_ = newterm(term, out_, in_);
    if (screen_ != nullptr) set_term(screen_);
    pty_.drain(50);  // what starting curses sends
  }
  ~CursesOnPty() {
    if (screen_ != nullptr) {
      endwin();
      delscreen(screen_);
    }
    std::fclose(out_);
    std::fclose(in_);
    for (std::size_t i = 0; i < std::size(Signals); ++i) sigaction(Signals[i], &saved_[i], nullptr);
  }
  bool ok() const { return locale_.ok() && screen_ != nullptr; }
  int output_fd() const { return fileno(out_); }
  std::string sent() { return pty_.drain(50); }

 private:
  static constexpr int Signals[] = {SIGINT, SIGTERM, SIGTSTP, SIGWINCH, SIGQUIT, SIGHUP};
  struct sigaction saved_[std::size(Signals)];
  CtypeLocale locale_;
  Pty pty_;
  FILE* out_ = nullptr;
  FILE* in_ = nullptr;
  SCREEN* screen_ = nullptr;
};

bool contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

TEST(TerminalDisplay, SendsOnlyWhatChangedAndNothingWhenNothingDid) {
  CursesOnPty curses(25, 80, "xterm", "C.UTF-8");
  ASSERT_TRUE(curses.ok());
  TerminalDisplay display(25, 80, curses.output_fd());
  TextScreen screen;
  screen.hide_cursor();
  screen.write_string_at(0, 0, "Velmor calculator");
  display.present(screen);
  EXPECT_TRUE(contains(curses.sent(), "Velmor calculator"));

  display.present(screen);
  EXPECT_EQ(curses.sent(), "");

  screen.move_cursor(3, 3);  // the cursor is hidden: nothing to show for it
  display.present(screen);
  EXPECT_EQ(curses.sent(), "");

  // A clock tick: one changed cell costs a few bytes, not a screen.
  screen.write_cell(16, 44, '7', 0x07);
  display.present(screen);
  const std::string tick = curses.sent();
  EXPECT_TRUE(contains(tick, "7"));
  EXPECT_LT(tick.size(), 80u) << tick;
}

TEST(TerminalDisplay, AScreenGoneMostlyBlankIsAClearAndTheRest) {
  CursesOnPty curses(25, 80, "xterm-256color", "C.UTF-8");
  ASSERT_TRUE(curses.ok());
  TerminalDisplay display(25, 80, curses.output_fd());
  TextScreen screen;
  screen.hide_cursor();
  for (int row = 0; row < ScreenRows; ++row)
    for (int column = 0; column < ScreenColumns; ++column)
      screen.write_cell(row, column, static_cast<std::uint8_t>('a' + (row + column) % 26), 0x1E);
  display.present(screen);
  curses.sent();
  // Blank in grey on black, as at the end, but for one word.
  screen.fill(WholeScreen, Cell{' ', 0x07});
  screen.write_string_at(12, 30, "goodbye");
  display.present(screen);
  const std::string sent = curses.sent();
  EXPECT_TRUE(contains(sent, "\x1b[2J")) << ::testing::PrintToString(sent);
  EXPECT_TRUE(contains(sent, "goodbye")) << ::testing::PrintToString(sent);
  EXPECT_LT(sent.size(), 100u) << ::testing::PrintToString(sent);
}

TEST(TerminalDisplay, CentresTheScreenInALargerTerminal) {
  CursesOnPty curses(35, 100, "xterm", "C.UTF-8");
  ASSERT_TRUE(curses.ok());
  TerminalDisplay display(35, 100, curses.output_fd());
  TextScreen screen;
  screen.hide_cursor();
  screen.write_cell(0, 0, 'T', 0x07);
  display.present(screen);
  // Row 0 column 0 of the model lands on terminal row 6, column 11 (1-based).
  const std::string sent = curses.sent();
  const std::size_t at = sent.find("\x1b[6;11H");
  ASSERT_NE(at, std::string::npos) << ::testing::PrintToString(sent);
  EXPECT_NE(sent.find('T', at), std::string::npos) << ::testing::PrintToString(sent);
}

TEST(TerminalDisplay, ASmallTerminalGetsTheNoticeAndTheScreenComesBackWhole) {
  CursesOnPty curses(20, 60, "xterm", "C.UTF-8");
  ASSERT_TRUE(curses.ok());
  TerminalDisplay display(20, 60, curses.output_fd());
  TextScreen screen;
  screen.write_string_at(5, 5, "keep me");
  display.present(screen);
  const std::string notice = curses.sent();
  EXPECT_TRUE(contains(notice, "Velmor needs at least 80 x 24; this is 60x20")) << notice;
  EXPECT_FALSE(contains(notice, "keep me"));
  display.present(screen);
  EXPECT_EQ(curses.sent(), "");

  display.resize(25, 80);
  display.present(screen);
  EXPECT_TRUE(contains(curses.sent(), "keep me"));
}

TEST(TerminalDisplay, TwentyFourRowsShowAllButTheLastRowInPlace) {
  struct Case {
    int rows, columns;
    bool shown;  // the calculator rather than the notice
  };
  const Case cases[] = {{24, 80, true}, {24, 120, true}, {23, 80, false}, {24, 79, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns));
    CursesOnPty curses(c.rows, c.columns, "xterm", "C.UTF-8");
    ASSERT_TRUE(curses.ok());
    TerminalDisplay display(c.rows, c.columns, curses.output_fd());
    TextScreen screen;
    screen.hide_cursor();
    screen.write_string_at(0, 0, "first row");
    screen.write_string_at(23, 0, "row 23");
    screen.write_string_at(24, 0, "row 24");
    display.present(screen);
    const std::string sent = curses.sent();
    EXPECT_EQ(contains(sent, "first row"), c.shown) << sent;
    EXPECT_EQ(contains(sent, "row 23"), c.shown) << sent;
    EXPECT_FALSE(contains(sent, "row 24")) << sent;
    EXPECT_EQ(contains(sent, "Velmor needs"), !c.shown) << sent;
    // Clicks land on the cells they land on today; the missing row takes none.
    const int left = c.columns >= 80 ? (c.columns - 80) / 2 : 0;
    EXPECT_EQ(display.screen_cell(0, left + 5).has_value(), c.shown);
    if (c.shown) {
      EXPECT_EQ(display.screen_cell(23, left + 70), (std::pair{23, 70}));
      EXPECT_FALSE(display.screen_cell(24, left + 70).has_value());
    }
  }
}

TEST(TerminalDisplay, CursorShownOnlyWhenTheModelShowsIt) {
  CursesOnPty curses(25, 80, "xterm", "C.UTF-8");
  ASSERT_TRUE(curses.ok());
  TerminalDisplay display(25, 80, curses.output_fd());
  TextScreen screen;
  screen.move_cursor(10, 20);
  display.present(screen);
  const std::string shown = curses.sent();
  EXPECT_TRUE(contains(shown, "\x1b[?25h")) << shown;    // cursor on
  EXPECT_TRUE(contains(shown, "\x1b[11;21H")) << shown;  // at the model's position

  screen.hide_cursor();
  display.present(screen);
  EXPECT_TRUE(contains(curses.sent(), "\x1b[?25l"));
}

TEST(TerminalDisplay, ColoursOnSixteenAndEightColourTerminals) {
  struct Case {
    const char* term;
    std::vector<std::string> expected;
  };
  // 0x1E: yellow (bright brown) on blue.
  const Case cases[] = {
      {"xterm-256color", {"\x1b[93m", "\x1b[44m"}},
      {"xterm", {"\x1b[33m", "\x1b[44m", "1m"}},
  };
  for (const Case& c : cases) {
    CursesOnPty curses(25, 80, c.term, "C.UTF-8");
    ASSERT_TRUE(curses.ok()) << c.term;
    TerminalDisplay display(25, 80, curses.output_fd());
    TextScreen screen;
    screen.hide_cursor();
    screen.write_cell(2, 2, 'Q', 0x1E);
    display.present(screen);
    const std::string sent = curses.sent();
    for (const std::string& e : c.expected) EXPECT_TRUE(contains(sent, e)) << c.term << " " << e;
  }
}

// The colour parameters (30-49, 90-107) of the SGR sequences in what was sent.
std::vector<int> colour_parameters(const std::string& sent) {
  std::vector<int> found;
  for (std::size_t at = sent.find("\x1b["); at != std::string::npos;
       at = sent.find("\x1b[", at + 1)) {
    std::size_t end = at + 2;
    while (end < sent.size() &&
           (std::isdigit(static_cast<unsigned char>(sent[end])) != 0 || sent[end] == ';'))
      ++end;
    if (end >= sent.size() || sent[end] != 'm') continue;
    std::string parameters = sent.substr(at + 2, end - at - 2);
    std::replace(parameters.begin(), parameters.end(), ';', ' ');
    std::istringstream numbers(parameters);
    for (int p; numbers >> p;)
      if ((p >= 30 && p <= 49) || (p >= 90 && p <= 107)) found.push_back(p);
  }
  return found;
}

TEST(TerminalDisplay, TheUsualColoursAreSetOnceAndThenCostNothing) {
  struct Case {
    const char* term;
    int foreground, background;  // the SGR colours of bright white on black
    std::uint8_t plain;          // an attribute drawn without any colour or bold change
  };
  // Eight colours show bright white as bold white. A frame ends in the usual look, so the next
  // one sends nothing for the cells in it.
  const Case cases[] = {{"xterm-256color", 97, 40, 0x0F}, {"xterm", 37, 40, 0x0F}};
  for (const Case& c : cases) {
    CursesOnPty curses(25, 80, c.term, "C.UTF-8");
    ASSERT_TRUE(curses.ok()) << c.term;
    TerminalDisplay display(25, 80, curses.output_fd());
    TextScreen screen;
    screen.hide_cursor();
    screen.fill(Rect{0, 0, ScreenRows - 1, ScreenColumns - 1}, Cell{' ', 0x0F});
    screen.write_cell(4, 4, 'A', 0x0F);
    screen.write_cell(4, 6, 'Q', 0x1E);
    display.present(screen);
    // Set explicitly, not left to the terminal's own default colours.
    const std::vector<int> first = colour_parameters(curses.sent());
    EXPECT_NE(std::find(first.begin(), first.end(), c.foreground), first.end()) << c.term;
    EXPECT_NE(std::find(first.begin(), first.end(), c.background), first.end()) << c.term;

    // A tick and a typed digit in the usual colours: no colour changes at all.
    for (int column : {10, 30}) {
      screen.write_cell(16, column, '7', c.plain);
      display.present(screen);
      const std::string tick = curses.sent();
      EXPECT_TRUE(contains(tick, "7")) << c.term;
      EXPECT_TRUE(colour_parameters(tick).empty()) << c.term << ::testing::PrintToString(tick);
    }

    // Another colour in between still gets its own, and the usual ones come back after it.
    screen.write_cell(5, 4, 'B', 0x1E);
    screen.write_cell(5, 5, 'C', 0x0F);
    display.present(screen);
    const std::vector<int> mixed = colour_parameters(curses.sent());
    EXPECT_NE(std::find(mixed.begin(), mixed.end(), 44), mixed.end()) << c.term;
    EXPECT_NE(std::find(mixed.begin(), mixed.end(), c.foreground), mixed.end()) << c.term;
  }
}

// The SGR state under which each of two glyphs was printed, as an xterm keeps it per cell.
struct CellState {
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  int foreground = -1;  // 0-7, -1 the terminal's own
  int background = -1;
  friend bool operator==(const CellState&, const CellState&) = default;
};

// The states of the first cells that show each needle, reading the bytes as a terminal does.
std::vector<std::optional<CellState>> states_at(const std::string& sent,
                                                const std::vector<std::string>& needles) {
  std::vector<std::optional<CellState>> found(needles.size());
  CellState state;
  for (std::size_t at = 0; at < sent.size();) {
    if (sent.compare(at, 2, "\x1b[") == 0) {
      std::size_t end = at + 2;
      while (end < sent.size() && (sent[end] < 0x40 || sent[end] > 0x7E)) ++end;
      if (end < sent.size() && sent[end] == 'm') {
        std::string parameters = sent.substr(at + 2, end - at - 2);
        std::replace(parameters.begin(), parameters.end(), ';', ' ');
        std::istringstream numbers(parameters.empty() ? "0" : parameters);
        for (int p; numbers >> p;) {
          if (p == 0) state = CellState{};
          if (p == 1) state.bold = true;
          if (p == 22) state.bold = false;
          if (p == 7) state.reverse = true;
          if (p == 27) state.reverse = false;
          if (p == 4) state.underline = true;
          if (p == 24) state.underline = false;
          if (p >= 30 && p <= 37) state.foreground = p - 30;
          if (p == 39) state.foreground = -1;
          if (p >= 40 && p <= 47) state.background = p - 40;
          if (p == 49) state.background = -1;
        }
      }
      at = end + 1;
      continue;
    }
    for (std::size_t n = 0; n < needles.size(); ++n)
      if (!found[n] && sent.compare(at, needles[n].size(), needles[n]) == 0) found[n] = state;
    ++at;
  }
  return found;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(TerminalDisplay, NoColorDrawsAsOnAMonochromeTerminal) {
  struct Case {
    const char* no_color;
    bool coloured;
  };
  for (const Case& c : {Case{"1", false}, Case{"", true}}) {
    SCOPED_TRACE(std::string("NO_COLOR=") + c.no_color);
    ScopedEnv no_color("NO_COLOR", c.no_color);
    CursesOnPty curses(25, 80, "xterm-256color", "C.UTF-8");
    ASSERT_TRUE(curses.ok());
    TerminalDisplay display(25, 80, curses.output_fd());
    TextScreen screen;
    screen.hide_cursor();
    screen.write_cell(2, 2, 'Q', 0x1E);  // yellow on blue: bold and, being a hue, underlined
    screen.write_cell(2, 4, 'K', 0x70);  // black on light grey: reversed there
    display.present(screen);
    const std::string sent = curses.sent();
    EXPECT_EQ(colour_parameters(sent).empty(), !c.coloured) << ::testing::PrintToString(sent);
    if (!c.coloured) {
      const auto states = states_at(sent, {"Q", "K"});
      ASSERT_TRUE(states[0] && states[1]) << ::testing::PrintToString(sent);
      EXPECT_TRUE(states[0]->bold && states[0]->underline && !states[0]->reverse)
          << ::testing::PrintToString(sent);
      EXPECT_TRUE(states[1]->reverse && !states[1]->bold && !states[1]->underline)
          << ::testing::PrintToString(sent);
    }
  }
}

TEST(TerminalDisplay, ShortTerminalRaisesCommasButNotPointsOrWindows) {
  // The row-22 to row-24 text of columns 10-13 for a comma mark at 10-11 and a point at 12-13.
  auto shown = [](bool window_over_row_22) {
    TextScreen screen;
    screen.write_string_at(23, 10, "\xDE\xDD\xDE\xDD");
    screen.write_string_at(24, 10, " \xDD\xC4\xC4");
    if (window_over_row_22) screen.write_string_at(22, 10, "\xC4\xC4\xC4\xC4");
    std::string rows;
    for (int row = 22; row <= 23; ++row)
      for (int column = 10; column <= 13; ++column)
        rows.push_back(static_cast<char>(short_terminal_cell(screen, row, column).ch));
    return rows;
  };
  EXPECT_EQ(shown(false), "\xDE\xDD   \xDD\xDE\xDD");
  // A window's bottom border on row 22 stays whole; the comma then shows as the model has it.
  EXPECT_EQ(shown(true), "\xC4\xC4\xC4\xC4\xDE\xDD\xDE\xDD");
}

TEST(TerminalDisplay, GlyphsAsUtf8OrLineDrawingButNeverControlBytes) {
  struct Case {
    const char* locale;
    std::string frame_bytes;  // how a horizontal line arrives
  };
  const Case cases[] = {
      {"C.UTF-8", "\xe2\x94\x80"},  // U+2500
      {"C", "\x1b(0q"},             // letter q in the line-drawing set
  };
  for (const Case& c : cases) {
    CursesOnPty curses(25, 80, "xterm", c.locale);
    ASSERT_TRUE(curses.ok()) << c.locale;
    TerminalDisplay display(25, 80, curses.output_fd());
    TextScreen screen;
    screen.hide_cursor();
    screen.write_cell(1, 1, 0xC4, 0x07);
    for (int code = 1; code < 32; ++code)
      screen.write_cell(3, code, static_cast<std::uint8_t>(code), 0x07);
    screen.write_cell(3, 40, 0x7F, 0x07);
    display.present(screen);
    const std::string sent = curses.sent();
    EXPECT_TRUE(contains(sent, c.frame_bytes)) << c.locale << ::testing::PrintToString(sent);
    if (std::string(c.locale) == "C") {
      EXPECT_TRUE(contains(sent, "\x1b(0"));
    }
    for (char ch : sent) {
      const auto b = static_cast<unsigned char>(ch);
      // Only the escape, backspace, CR and LF that curses uses for cursor movement.
      if (b < 0x20) {
        EXPECT_TRUE(b == 0x1b || b == 0x08 || b == '\r' || b == '\n') << c.locale << " " << int{b};
      }
      EXPECT_NE(b, 0x7F) << c.locale;
    }
  }
}

TEST(TerminalDisplay, OnAnXtermTheShadeNeverSharesARunWithTheKeyGlyphs) {
  // A key map row with ⌡ beside the stack window's shade, both bright white on black. An xterm
  // draws like cells of a row as one run, and a run holding a glyph its bold font lacks in the
  // plain font struck twice, which fills the shade solid: the shade must differ from ⌡ there,
  // and still show bright white and black (reversed: black on bright white, the same pattern).
  const std::string integral = "\xe2\x8c\xa1";  // ⌡
  const std::string shade = "\xe2\x96\x92";     // ▒
  struct Case {
    const char* term;
    bool shade_like_text;  // the linux console: bold only brightens, so the shade stays bold
  };
  for (const Case& c : {Case{"xterm", false}, Case{"linux", true}}) {
    CursesOnPty curses(25, 80, c.term, "C.UTF-8");
    ASSERT_TRUE(curses.ok()) << c.term;
    TerminalDisplay display(25, 80, curses.output_fd());
    TextScreen screen;
    screen.hide_cursor();
    screen.write_cell(8, 57, 0xF5, 0x0F);
    screen.write_cell(8, 58, 'y', 0x0F);
    for (int column = 59; column < 80; ++column) screen.write_cell(8, column, 0xB1, 0x0F);
    display.present(screen);
    const std::string sent = curses.sent();
    const auto states = states_at(sent, {integral, shade});
    ASSERT_TRUE(states[0] && states[1]) << c.term << ::testing::PrintToString(sent);
    const CellState text = *states[0];
    const CellState back = *states[1];
    EXPECT_TRUE(text.bold && !text.reverse) << c.term;
    EXPECT_EQ(text.foreground, 7) << c.term;
    EXPECT_EQ(back == text, c.shade_like_text) << c.term << ::testing::PrintToString(sent);
    EXPECT_TRUE(back.bold) << c.term;
    EXPECT_EQ(back.foreground, 7) << c.term;
    EXPECT_EQ(back.background, text.background) << c.term;
    EXPECT_EQ(back.reverse, !c.shade_like_text) << c.term;
  }
}

TEST(TerminalDisplay, OnAnXtermACellAfterAChangedBoldOneIsDrawnAgain) {
  // Big digits in bright white, bold on an xterm of 8 colours, which strikes bold twice, one
  // pixel apart: the second stroke of a changed cell's old glyph reaches into the next cell,
  // which is drawn again then, unchanged as it is; elsewhere only what changed is sent.
  const std::string left_half = "\xe2\x96\x8c";  // ▌
  for (const char* term : {"xterm", "xterm-256color"}) {
    CursesOnPty curses(25, 80, term, "C.UTF-8");
    ASSERT_TRUE(curses.ok()) << term;
    TerminalDisplay display(25, 80, curses.output_fd());
    TextScreen screen;
    screen.hide_cursor();
    screen.write_cell(20, 30, 0xDB, 0x0F);  // █
    screen.write_cell(20, 31, 0xDD, 0x0F);  // ▌, which stays
    display.present(screen);
    curses.sent();
    screen.write_cell(20, 30, ' ', 0x0F);
    display.present(screen);
    const bool xterm_bold = std::string(term) == "xterm";
    EXPECT_EQ(curses.sent().find(left_half) != std::string::npos, xterm_bold) << term;
  }
}

TEST(TerminalDisplay, TheNoticeIsOneLineThatFitsTheWidth) {
  struct Case {
    int columns, rows;
    const char* notice;
  };
  const Case cases[] = {
      {79, 30, "Velmor needs a terminal of at least 80 x 24; this one is 79x30"},
      {64, 24, "Velmor needs a terminal of at least 80 x 24; this one is 64x24"},
      {60, 20, "Velmor needs at least 80 x 24; this is 60x20"},
      {30, 10, "Needs 80 x 24, not 30x10"},
      {10, 5, "Needs 80 x"},
      {0, 0, ""},
  };
  for (const Case& c : cases) {
    const std::string notice = size_notice(c.columns, c.rows);
    EXPECT_EQ(notice, c.notice);
    EXPECT_LE(static_cast<int>(notice.size()), c.columns);
  }
}

}  // namespace
}  // namespace velmor
