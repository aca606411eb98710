// One key's operation as a value: the working X and Y, the description, the stack move and
// what else the operation asks of the frame around it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/key_code.h"
#include "screen/dialogs.h"
#include "state/calculator.h"
#include "state/error_codes.h"

namespace velmor {

enum class StackMove : std::int8_t { Drop = -1, Keep = 0, Duplicate = 1 };

// The displays beyond the X and Y lines that an operation changed. Operations do not draw: the
// engine repaints these as soon as the operation returns.
enum Repaint : std::uint8_t {
  RepaintNothing = 0,
  RepaintStackWindow = 1,
  RepaintAngleMode = 2,
};

// Something shown for two seconds once the operation returns, before the key's usual repaints.
enum class Glimpse : std::uint8_t {
  None,
  Digits,     // glimpse_digits in the big display
  OtherPart,  // the stack window with the part the mode does not show
};

// The width of every description on the description line.
inline constexpr std::size_t DescriptionWidth = 15;

struct Operation {
  // What an operation may reach besides its working copies: the calculator's state part by part,
  // and the dialogs (which also give the tone and the shell). Not the screen's displays, the
  // entry line or the undo history.
  StackSet& stacks;
  Registers& registers;
  const Complex& last_x;
  Settings& settings;
  RunState& run;
  std::uint32_t& random_state;
  DialogView dialogs;

  KeyCode key = 0;
  Complex x;  // X': stored back into X when the key ends
  Complex y;  // Y': changes are not stored back
  std::string description{};
  StackMove move = StackMove::Keep;
  bool replace_x = false;  // the next number typed replaces X instead of lifting the stack
  std::uint8_t repaint = RepaintNothing;
  Glimpse glimpse = Glimpse::None;
  std::string glimpse_digits{};
  bool cancelled = false;  // closed its prompt with Escape: the key leaves everything as it was

  // Appends a description of its own, for an operation whose table row has none; a literal of
  // any other width than 15 does not compile.
  template <std::size_t N>
  void describe(const char (&text)[N]) {
    static_assert(N - 1 == DescriptionWidth, "a description is 15 characters");
    description.append(text, N - 1);
  }
  void fail(ErrorCode code) { run.error_code = code; }
  void cancel() { cancelled = true; }
  double& active(Complex& v) const { return run.imaginary_mode ? v.im : v.re; }
  void changed(Repaint what) { repaint = static_cast<std::uint8_t>(repaint | what); }
};

using OperationFn = void (*)(Operation&);

// The operation of a key on the calculator, with the working copies of X and Y.
Operation operation_on(Calculator& calc, KeyCode key, const Complex& x, const Complex& y);

}  // namespace velmor
