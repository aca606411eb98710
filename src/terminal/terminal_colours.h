// Attribute bytes as terminal colours: the PC's 16 colours on 16-, 8- and no-colour terminals.
#pragma once
#include <cstdint>

namespace velmor {

// What a cell's attribute byte becomes on a terminal: curses colour numbers plus the bold,
// underline and reverse attributes that stand in for colours the terminal lacks.
struct CellLook {
  bool coloured = false;  // false on a monochrome terminal: the colours are not used
  short foreground = 7;
  short background = 0;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  friend bool operator==(const CellLook&, const CellLook&) = default;
};

// Whether the screen is drawn in colour: the terminal has colours and the user has not asked
// for none by setting NO_COLOR (given here as its value, null when unset) to a non-empty text.
bool colours_wanted(bool terminal_has_colours, const char* no_color);

// A PC colour (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey,
// +8 bright) as a curses colour number.
short curses_colour(int pc_colour);

// The low four bits are the foreground, the high four the background; bit 7 is a bright
// background, not blinking. terminal_colours is the terminal's colour count (0 without colour).
// Without colour a bright foreground is bold, a coloured one (blue to brown, bright or not)
// underlined and a light background reversed, so that white, yellow and grey text (the plain,
// Shift and Alt labels) stay three different looks.
CellLook look_of(std::uint8_t attrib, int terminal_colours);

// The look of the half shade ▒ on an xterm of 8 colours. There a bright foreground is bold, and
// xterm draws a run of like cells holding a glyph its bold font lacks (⌡, √, ►) in the plain
// font struck twice a pixel apart, which fills the shade solid. Reversed, the shade looks the
// same (xterm brightens the foreground before it swaps the colours, and the pattern is its own
// inverse) but never shares a run with text. A look that is not bold stays as it is.
CellLook xterm_half_shade_look(CellLook look);

}  // namespace velmor
