// Mapping attribute bytes to curses colours, degrading to bold and reverse where colours are few.
#include "terminal/terminal_colours.h"

namespace velmor {

namespace {

// The PC orders blue before red, curses red before blue.
constexpr short CursesOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Light backgrounds are the ones a monochrome screen shows as a highlight: light grey and
// the bright colours other than dark grey.
bool light_background(int background) { return background == 7 || background > 8; }

// Neither black, grey nor white: the foregrounds that differ from their neighbours by hue alone.
bool coloured_foreground(int foreground) {
  const int hue = foreground & 7;
  return hue != 0 && hue != 7;
}

}  // namespace

bool colours_wanted(bool terminal_has_colours, const char* no_color) {
  // An empty NO_COLOR counts as unset, as the convention has it.
  return terminal_has_colours && (no_color == nullptr || *no_color == '\0');
}

short curses_colour(int pc_colour) {
  return static_cast<short>(CursesOrder[pc_colour & 7] + ((pc_colour & 8) != 0 ? 8 : 0));
}

CellLook look_of(std::uint8_t attrib, int terminal_colours) {
  const int foreground = attrib & 0x0F;
  const int background = attrib >> 4;
  CellLook look;
  if (terminal_colours >= 16) {
    look.coloured = true;
    look.foreground = curses_colour(foreground);
    look.background = curses_colour(background);
  } else if (terminal_colours >= 8) {
    look.coloured = true;
    look.foreground = curses_colour(foreground & 7);
    look.background = curses_colour(background & 7);
    look.bold = (foreground & 8) != 0;
  } else {
    look.bold = (foreground & 8) != 0;
    look.underline = coloured_foreground(foreground);
    look.reverse = light_background(background);
  }
  return look;
}

CellLook xterm_half_shade_look(CellLook look) {
  if (!look.coloured || !look.bold || look.reverse) return look;
  look.reverse = true;
  return look;
}

}  // namespace velmor
