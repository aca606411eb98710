// The stack and register keys: clear, swap, rotate, last X, registers, stacks, active part.
#include "ops/stack_ops.h"

#include <algorithm>
#include <optional>
#include <string>

#include "numtext/character_classes.h"
#include "numtext/number_format.h"
#include "screen/dialogs.h"
#include "state/error_codes.h"
#include "state/shown_number.h"

namespace velmor {

namespace {

// Store and Recall never fail: any answer selects a register from 0 to 99, an empty one 00.
// Escape selects none and cancels the key.
std::optional<std::size_t> ask_register(Operation& op) {
  const std::optional<std::string> answer = prompt_answer(op.dialogs, "Which register(00-99)? ");
  if (!answer) {
    op.cancel();
    return std::nullopt;
  }
  // A number outside the range takes the nearest register: 250 selects 99 and -3 selects 0.
  const long r = leading_integer_saturating(*answer);
  return static_cast<std::size_t>(std::clamp(r, 0L, static_cast<long>(RegisterCount - 1)));
}

}  // namespace

void enter_number(Operation& op) { op.replace_x = true; }

void clear_x(Operation& op) { op.x = ZeroValue; }

// Exchanges X with the entry at a typed position, counted from 0 at X. Unlike a register number, a
// position out of range is refused, not clamped.
void swap_x_with_position(Operation& op) {
  StackSet& stacks = op.stacks;
  const std::string prompt = "Which position(00-" + std::to_string(stacks.stack_max() - 1) + ")?";
  const std::optional<std::string> answer = prompt_answer(op.dialogs, prompt);
  if (!answer) {
    op.cancel();
    return;
  }
  const long p = leading_integer_saturating(*answer);
  if (p < 0 || p >= stacks.stack_max()) {
    op.fail(NumberDoesNotExist);
  } else {
    const Complex t = stacks.entry(static_cast<int>(p));
    stacks.entry(static_cast<int>(p)) = op.x;
    // Both copies of X must change: op.x is stored back into X when the key ends, so an old value
    // left there would undo the swap.
    stacks.entry(0) = t;
    op.x = t;
  }
  op.changed(RepaintStackWindow);
}

void clear_stack(Operation& op) {
  StackSet& stacks = op.stacks;
  // Entries above the top are zeroed too, since summarise_stacks can read stack Y past its own top
  // and counts on zeros there.
  for (int i = 0; i <= stacks.stack_max(); ++i) stacks.entry(i) = ZeroValue;
  stacks.set_top(0);
  op.x = ZeroValue;
  op.changed(RepaintStackWindow);
}

void swap_x_y(Operation& op) {
  StackSet& stacks = op.stacks;
  const Complex t = op.y;
  // The old X goes straight into the stack entry because changes to op.y are not stored back.
  stacks.entry(1) = op.x;
  stacks.entry(0) = t;
  op.x = t;
  op.changed(RepaintStackWindow);
}

void rotate_down(Operation& op) {
  StackSet& stacks = op.stacks;
  stacks.rotate_down(op.x);
  // Reloads the working copy, or the store at the end of the key would overwrite the rotated X.
  op.x = stacks.entry(0);
  op.changed(RepaintStackWindow);
}

void rotate_up(Operation& op) {
  StackSet& stacks = op.stacks;
  stacks.rotate_up();
  op.x = stacks.entry(0);
  op.changed(RepaintStackWindow);
}

void recall_last_x(Operation& op) { op.x = op.last_x; }

void show_prefix(Operation& op) {
  std::string digits;
  if (is_decimal_format(effective_format(op.settings.number_format))) {
    // Keeps at most the first ten digits, dropping sign and point: in fixed point -12.5 gives
    // 1250000000. Other than decimal formats leave the text empty.
    for (char c : shown_number(op.settings, op.run, op.active(op.x), 10))
      if (is_digit(c) && digits.size() < 10) digits.push_back(c);
  }
  op.glimpse = Glimpse::Digits;
  op.glimpse_digits = std::move(digits);
}

void store_register(Operation& op) {
  // On Escape ask_register has already cancelled the key, so no register is written.
  if (const std::optional<std::size_t> r = ask_register(op)) op.registers[*r] = op.x;
}

void recall_register(Operation& op) {
  if (const std::optional<std::size_t> r = ask_register(op)) op.x = op.registers[*r];
}

void switch_stacks(Operation& op) {
  StackSet& stacks = op.stacks;
  stacks.set_current(stacks.current() + 1);
  op.changed(RepaintStackWindow);
  // Read after set_current, so that X comes from the newly selected stack.
  op.x = stacks.entry(0);
}

void toggle_imaginary_mode(Operation& op) {
  RunState& run = op.run;
  if (!run.imaginary_mode) {
    op.describe("Imaginary mode ");
    run.imaginary_mode = true;
  } else {
    op.describe("Real mode      ");
    run.imaginary_mode = false;
  }
  op.replace_x = true;
  op.changed(RepaintStackWindow);
}

void show_other_part(Operation& op) { op.glimpse = Glimpse::OtherPart; }

void delete_active_part(Operation& op) {
  // Clears one part and keeps the other: in real mode 3+4i becomes 0+4i.
  op.active(op.x) = 0.0;
  op.replace_x = true;
}

void burp(Operation& op) {
  op.dialogs.platform.sound(BurpTone);
  show_message(op.dialogs, "Burp!", MessageKind);
}

}  // namespace velmor
