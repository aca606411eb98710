// commit_and_dispatch and run_operation: the same frame around every key that is not typing.
#include "engine/dispatch.h"

#include "engine/operation_table.h"
#include "engine/stack_moves.h"
#include "numtext/number_format.h"
#include "numtext/number_text.h"
#include "screen/dialogs.h"
#include "screen/displays.h"

namespace velmor {

namespace {

// Integer formats hold 32 bits; the check stops short of 2^32 at 2^32 - 6.
constexpr double IntegerLimit = 4294967290.0;

bool lifts_before_running(KeyCode key) { return key == 'm' || key == 'p' || key == keys::Enter; }
bool is_last_x_key(KeyCode key) { return key == 'b' || key == keys::CtrlB; }

}  // namespace

void run_operation(Calculator& calc, KeyCode key, std::string& description, Complex& x,
                   Complex& y, StackMove& move, bool& replace_x) {
  if (!is_last_x_key(key)) calc.last_x = x;
  const OperationFn run = find_operation(key);
  if (run == nullptr) return;
  Operation op{calc, key, x, y, description, move, replace_x};
  run(op);
}

double commit_and_dispatch(Calculator& calc, std::string& text, KeyCode key, bool& replace_x) {
  StackSet& stacks = calc.stacks;
  calc.run.error_code = 0;
  replace_x = false;

  calc.active(stacks.entry(0)) = parse_number(text, calc.settings.number_format);

  Complex x = stacks.entry(0);
  Complex y = stacks.entry(1);
  if (lifts_before_running(key)) {
    push_value(calc, x);
  }
  const Complex saved_x = x;
  StackMove move = StackMove::Keep;
  std::string description;

  run_operation(calc, key, description, x, y, move, replace_x);

  if (is_integer_format(calc.settings.number_format) &&
      (x.re >= IntegerLimit || x.im >= IntegerLimit))
    calc.run.error_code = 12;
  if (calc.run.error_code != 0) x = saved_x;

  report_error(calc, calc.run.error_code);

  const double shown = calc.active(x);
  text = format_number(calc, shown, 20);
  draw_description(calc, description);

  if (move == StackMove::Duplicate) {
    calc.active(stacks.entry(1)) = calc.active(x);
    calc.active(stacks.entry(0)) = calc.active(x);
  } else if (move == StackMove::Drop) {
    drop_stack(calc);
  }
  stacks.entry(0) = x;

  if (stacks.top() >= 1) draw_stack_line(calc, stacks.entry(1), 1);
  draw_stack_line(calc, stacks.entry(0), 0);
  return shown;
}

}  // namespace velmor
