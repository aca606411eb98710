// What the displays draw from: the screen model, the colours and fill cell, and the state they
// show, read-only. The displays take this view, never the whole calculator.
#pragma once
#include <cstdint>

#include "platform/platform.h"
#include "platform/text_screen.h"
#include "state/complex.h"
#include "state/settings.h"
#include "state/stack_set.h"

namespace velmor {

struct Calculator;

struct ScreenView {
  TextScreen& screen;
  const Settings& settings;
  const StackSet& stacks;
  bool imaginary_mode = false;
  Cell background_cell{};
  ScreenPosition mode_indicator{};
  // False when the platform shows no screen: a display then draws nothing and only says
  // whether an integer format would refuse a value it shows.
  bool shown = true;

  std::uint8_t main_attrib() const { return attrib_byte(settings.main_attrib); }
  // The part of a value the mode shows: re in real mode, im in imaginary mode.
  double active(const Complex& v) const { return imaginary_mode ? v.im : v.re; }
};

// The view of the calculator's state now.
ScreenView screen_view(const Calculator& calc);

}  // namespace velmor
