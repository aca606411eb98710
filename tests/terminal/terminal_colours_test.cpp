// Attribute bytes to terminal looks on 16-colour, 8-colour and monochrome terminals.
#include "terminal/terminal_colours.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

TEST(TerminalColours, PcColoursMapToCursesNumbers) {
  // curses: 0 black 1 red 2 green 3 yellow 4 blue 5 magenta 6 cyan 7 white, +8 bright.
  const short expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(curses_colour(pc), expected[pc]) << pc;
}

TEST(TerminalColours, NoColorWithAnyTextTurnsColoursOff) {
  struct Case {
    bool terminal_has_colours;
    const char* no_color;  // null: unset
    bool wanted;
  };
  const Case cases[] = {
      {true, nullptr, true}, {true, "", true},        {true, "1", false}, {true, "0", false},
      {true, "no", false},   {false, nullptr, false}, {false, "", false}, {false, "1", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(colours_wanted(c.terminal_has_colours, c.no_color), c.wanted)
        << c.terminal_has_colours << " NO_COLOR=" << (c.no_color ? c.no_color : "(unset)");
}

TEST(TerminalColours, AttributeBytesOnEachKindOfTerminal) {
  struct Case {
    std::uint8_t attrib;
    int colours;
    CellLook look;
  };
  const Case cases[] = {
      // 16 and more colours: both nibbles as they are; bit 7 is a bright background.
      {0x07, 16, {true, 7, 0, false, false}},
      {0x1E, 256, {true, 11, 4, false, false}},
      {0x4F, 16, {true, 15, 1, false, false}},
      {0x9F, 16, {true, 15, 12, false, false}},
      {0xF0, 16, {true, 0, 15, false, false}},
      {0x70, 16, {true, 0, 7, false, false}},
      // 8 colours: a bright foreground turns bold, a bright background goes dark.
      {0x1E, 8, {true, 3, 4, true, false}},
      {0x9F, 8, {true, 7, 4, true, false}},
      {0xC1, 8, {true, 4, 1, false, false}},
      {0x08, 8, {true, 0, 0, true, false}},
      // No colour: light backgrounds are shown reversed, bright foregrounds bold, coloured
      // ones underlined; the default Shift (yellow), plain (white) and Alt (grey) labels differ.
      {0x0E, 0, {false, 7, 0, true, false, true}},
      {0x0F, 0, {false, 7, 0, true, false, false}},
      {0x01, 0, {false, 7, 0, false, false, true}},
      {0x1E, 0, {false, 7, 0, true, false, true}},
      {0x76, 0, {false, 7, 0, false, true, true}},
      {0x00, 0, {false, 7, 0, false, false, false}},
      {0x07, 0, {false, 7, 0, false, false}},
      {0x70, 0, {false, 7, 0, false, true}},
      {0x7F, 0, {false, 7, 0, true, true}},
      {0x1F, 0, {false, 7, 0, true, false}},
      {0x8F, 0, {false, 7, 0, true, false}},
      {0xF0, 0, {false, 7, 0, false, true}},
      {0x30, 2, {false, 7, 0, false, false}},
  };
  for (const Case& c : cases) {
    const CellLook got = look_of(c.attrib, c.colours);
    EXPECT_EQ(got, c.look) << "attrib 0x" << std::hex << int{c.attrib} << std::dec << " on "
                           << c.colours << " colours: fg " << got.foreground << " bg "
                           << got.background << " bold " << got.bold << " reverse " << got.reverse
                           << " underline " << got.underline;
  }
}

}  // namespace
}  // namespace velmor
