// The stack window in the right frame: header, one line per position, scrolling, typed X.
#include <cmath>
#include <string>
#include <string_view>

#include "core/calculator.h"
#include "core/number_format.h"
#include "numtext/number_text.h"
#include "screen/displays.h"
#include "screen/screen_text.h"

namespace velmor {

namespace {

constexpr int WindowTop = 1;
constexpr int WindowBottom = 23;  // X's row
constexpr int WindowLeft = 63;
constexpr int WindowRight = 78;   // the complex mark's column
constexpr int FieldWidth = WindowRight - WindowLeft + 1;
constexpr int LastShownPosition = WindowBottom - WindowTop;  // 22
constexpr Rect Window{WindowTop, WindowLeft, WindowBottom, WindowRight};

int row_of(int position) { return WindowBottom - position; }

void clear_row(Calculator& calc, int row) {
  calc.screen.fill(Rect{row, WindowLeft, row, WindowRight}, calc.background_cell);
}

// Where the integer formats are named in the top border, after REAL or IMAG and one border cell.
constexpr int FormatMarkColumn = 76;
constexpr std::string_view NoFormatMark = "\xC4\xC4\xC4";  // the border line itself

// HEX, OCT or BIN while an integer format is active, so that 10 is never ambiguous.
std::string_view format_mark(int number_format) {
  switch (effective_format(number_format)) {
    case Hexadecimal: return "HEX";
    case Octal: return "OCT";
    case Binary: return "BIN";
    default: return NoFormatMark;
  }
}

char stack_letter(int stack_index) {
  return stack_index >= 0 && stack_index <= 2 ? static_cast<char>('X' + stack_index) : 'W';
}

}  // namespace

void draw_stack_window(Calculator& calc, int stack_index) {
  TextScreen& screen = calc.screen;
  const int stack = stack_index & 3;
  screen.set_attrib(calc.main_attrib());
  write_clipped(screen, 0, WindowLeft, "Stack ", WindowRight);
  write_clipped(screen, 0, 69, std::string(1, stack_letter(stack_index)), WindowRight);
  write_clipped(screen, 0, 71, calc.run.imaginary_mode ? "IMAG" : "REAL", WindowRight);
  write_clipped(screen, 0, FormatMarkColumn, format_mark(calc.settings.number_format), WindowRight);
  screen.fill(Window, calc.background_cell);

  const int top = calc.stacks.top_of(stack);
  for (int i = 0; i <= top && i <= LastShownPosition; ++i) {
    const Complex& v = calc.stacks.entry_of(stack, i);
    std::string text = format_number(calc, calc.active(v), calc.settings.signif);
    if (i == top) screen.set_attrib(attrib_byte(calc.settings.stack_max_attrib));
    if (static_cast<int>(text.size()) > FieldWidth) text = "too large";
    write_clipped(screen, row_of(i), WindowLeft, text, WindowRight);
    // Any imaginary part but a signed zero is marked here, a NaN included.
    if (!(v.im == 0.0)) write_clipped(screen, row_of(i), WindowRight, "c", WindowRight);
  }
  screen.set_attrib(calc.main_attrib());
}

void draw_stack_line(Calculator& calc, const Complex& value, int position) {
  if (position < 0 || position > LastShownPosition) return;
  TextScreen& screen = calc.screen;
  std::string text = format_number(calc, calc.active(value), calc.settings.signif);
  clear_row(calc, row_of(position));
  if (position == calc.stacks.top())
    screen.set_attrib(attrib_byte(calc.settings.stack_max_attrib));
  fit_number_text(text, FieldWidth, "too large", true);
  write_clipped(screen, row_of(position), WindowLeft, text, WindowRight);
  if (std::fabs(value.im) > 1e-20)
    write_clipped(screen, row_of(position), WindowRight, "c", WindowRight);
  screen.set_attrib(calc.main_attrib());
}

void scroll_stack_up(Calculator& calc) {
  calc.screen.scroll_up(Window, calc.main_attrib());
  clear_row(calc, WindowBottom);
  if (calc.stacks.top() >= 1) draw_stack_line(calc, calc.stacks.entry(1), 1);
  draw_stack_line(calc, calc.stacks.entry(0), 0);
}

void scroll_stack_down(Calculator& calc) {
  calc.screen.scroll_down(Window, calc.main_attrib());
  clear_row(calc, WindowTop);
  if (calc.stacks.top() >= 1) draw_stack_line(calc, calc.stacks.entry(1), 1);
  draw_stack_line(calc, calc.stacks.entry(0), 0);
}

void draw_entry_line(Calculator& calc, std::string_view mantissa, std::string_view exponent) {
  std::string text(mantissa);
  text += exponent;
  // A long entry shows its end, so the digit just typed stays in view.
  if (static_cast<int>(text.size()) > FieldWidth)
    text.erase(0, text.size() - static_cast<std::size_t>(FieldWidth));
  clear_row(calc, WindowBottom);
  write_clipped(calc.screen, WindowBottom, WindowLeft, text, WindowRight);
}

}  // namespace velmor
