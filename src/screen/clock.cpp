// The clock line, kept to its 24 cells whatever text it is given.
#include "screen/clock.h"

#include <cstdio>

namespace velmor {

// Builds the line from fixed name tables and zero-padded fields, so a normal date fills exactly 24
// characters: 3+1+3+1+2+1+8+1+4.
std::string clock_text(const std::tm& t) {
  static const char* const Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const char* day = t.tm_wday >= 0 && t.tm_wday < 7 ? Days[t.tm_wday] : "???";
  const char* month = t.tm_mon >= 0 && t.tm_mon < 12 ? Months[t.tm_mon] : "???";
  char text[96];
  std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %04d", day, month, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
  // The clock area has 24 cells; a year past 9999 must not push it wider.
  std::string result(text);
  // Cuts as well as pads: year 10000 loses its last digit and shows as 1000.
  result.resize(ClockWidth, ' ');
  return result;
}

void draw_clock(const ScreenView& view, std::string_view text) {
  if (!view.shown) return;
  TextScreen& screen = view.screen;
  const std::uint8_t attrib = view.main_attrib();
  // Taken before the first cell is written, so the two calls at the end can put back the caller's
  // attribute and cursor.
  const std::uint8_t remembered = screen.attrib();
  const int row = screen.cursor_row();
  const int column = screen.cursor_column();
  for (int i = 0; i < ClockWidth; ++i) {
    // Cells past the end of text get blanks, so a shorter text leaves nothing of a longer one
    // behind.
    const auto ch =
        i < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[i]) : std::uint8_t{0x20};
    screen.write_cell(ClockRow, ClockColumn + i, ch, attrib);
  }
  screen.move_cursor(row, column);
  screen.set_attrib(remembered);
}

}  // namespace velmor
