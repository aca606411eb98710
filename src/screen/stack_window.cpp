// The stack window in the right frame: header, one line per position, scrolling, typed X.
#include "screen/stack_window.h"

#include <cmath>
#include <string>
#include <string_view>

#include "numtext/fit_number_text.h"
#include "numtext/format_number.h"
#include "numtext/number_format.h"
#include "screen/screen_areas.h"
#include "screen/screen_text.h"

namespace velmor {

namespace {

constexpr Rect Window = StackWindow;
constexpr int WindowTop = Window.top;
constexpr int WindowBottom = Window.bottom;  // X's row
constexpr int WindowLeft = Window.left;
constexpr int WindowRight = Window.right;  // the complex mark's column
constexpr int FieldWidth = WindowRight - WindowLeft + 1;
constexpr int LastShownPosition = WindowBottom - WindowTop;  // 22

int row_of(int position) { return WindowBottom - position; }

void clear_row(const ScreenView& view, int row) {
  view.screen.fill(Rect{row, WindowLeft, row, WindowRight}, view.background_cell);
}

// A value's text in the current format; refused is set when an integer format refuses it.
std::string value_text(const ScreenView& view, const Complex& v, bool& refused) {
  bool too_long = false;
  std::string text =
      format_number(view.active(v), view.settings.signif, view.settings.number_format, &too_long);
  refused = refused || too_long;
  return text;
}

// What value_text would say of the value without writing it: for a screen nobody sees.
bool refuses(const ScreenView& view, const Complex& v) {
  return integer_format_refuses(view.active(v), view.settings.number_format);
}

constexpr std::string_view NoFormatMark = "\xC4\xC4\xC4";  // the border line itself

// HEX, OCT or BIN while an integer format is active, so that 10 is never ambiguous.
std::string_view format_mark(int number_format) {
  switch (effective_format(number_format)) {
    case Hexadecimal:
      return "HEX";
    case Octal:
      return "OCT";
    case Binary:
      return "BIN";
    default:
      return NoFormatMark;
  }
}

char stack_letter(int stack_index) {
  return stack_index >= 0 && stack_index <= 2 ? static_cast<char>('X' + stack_index) : 'W';
}

}  // namespace

bool draw_stack_window(const ScreenView& view, int stack_index) {
  TextScreen& screen = view.screen;
  bool refused = false;
  const int stack = stack_index & 3;
  if (!view.shown) {
    const int top = view.stacks.top_of(stack);
    for (int i = 0; i <= top && i <= LastShownPosition && !refused; ++i)
      refused = refuses(view, view.stacks.entry_of(stack, i));
    return refused;
  }
  screen.set_attrib(view.main_attrib());
  write_clipped(screen, StackName.top, StackName.left, "Stack ", WindowRight);
  write_clipped(screen, StackName.top, StackName.right, std::string(1, stack_letter(stack_index)),
                WindowRight);
  write_clipped(screen, StackPart.top, StackPart.left, view.imaginary_mode ? "IMAG" : "REAL",
                WindowRight);
  // The integer formats are named in the top border, after REAL or IMAG and one border cell.
  write_clipped(screen, StackFormatMark.top, StackFormatMark.left,
                format_mark(view.settings.number_format), WindowRight);
  screen.fill(Window, view.background_cell);

  const int top = view.stacks.top_of(stack);
  for (int i = 0; i <= top && i <= LastShownPosition; ++i) {
    const Complex& v = view.stacks.entry_of(stack, i);
    std::string text = value_text(view, v, refused);
    if (i == top) screen.set_attrib(attrib_byte(view.settings.stack_max_attrib));
    if (static_cast<int>(text.size()) > FieldWidth) text = "too large";
    write_clipped(screen, row_of(i), WindowLeft, text, WindowRight);
    // Any imaginary part but a signed zero is marked here, a NaN included.
    if (!(v.im == 0.0)) write_clipped(screen, row_of(i), WindowRight, "c", WindowRight);
  }
  screen.set_attrib(view.main_attrib());
  return refused;
}

bool draw_stack_line(const ScreenView& view, const Complex& value, int position) {
  if (position < 0 || position > LastShownPosition) return false;
  if (!view.shown) return refuses(view, value);
  TextScreen& screen = view.screen;
  bool refused = false;
  std::string text = value_text(view, value, refused);
  clear_row(view, row_of(position));
  if (position == view.stacks.top()) screen.set_attrib(attrib_byte(view.settings.stack_max_attrib));
  fit_number_text(text, FieldWidth, "too large", true);
  write_clipped(screen, row_of(position), WindowLeft, text, WindowRight);
  // A line redrawn alone marks only an imaginary part above 1e-20, not a tiny one or a NaN as
  // the whole window does: the two redraws have always differed so.
  if (std::fabs(value.im) > 1e-20)
    write_clipped(screen, row_of(position), WindowRight, "c", WindowRight);
  screen.set_attrib(view.main_attrib());
  return refused;
}

namespace {

// After a scroll the Y and X lines are drawn afresh.
bool redraw_y_and_x(const ScreenView& view) {
  bool refused = false;
  if (view.stacks.top() >= 1) refused = draw_stack_line(view, view.stacks.entry(1), 1);
  return draw_stack_line(view, view.stacks.entry(0), 0) || refused;
}

}  // namespace

bool scroll_stack_up(const ScreenView& view) {
  if (!view.shown) return redraw_y_and_x(view);
  view.screen.scroll_up(Window, view.main_attrib());
  clear_row(view, WindowBottom);
  return redraw_y_and_x(view);
}

bool scroll_stack_down(const ScreenView& view) {
  if (!view.shown) return redraw_y_and_x(view);
  view.screen.scroll_down(Window, view.main_attrib());
  clear_row(view, WindowTop);
  return redraw_y_and_x(view);
}

void draw_entry_line(const ScreenView& view, std::string_view mantissa, std::string_view exponent) {
  if (!view.shown) return;
  std::string text(mantissa);
  text += exponent;
  // A long entry shows its end, so the digit just typed stays in view.
  if (static_cast<int>(text.size()) > FieldWidth)
    text.erase(0, text.size() - static_cast<std::size_t>(FieldWidth));
  clear_row(view, WindowBottom);
  write_clipped(view.screen, WindowBottom, WindowLeft, text, WindowRight);
}

}  // namespace velmor
