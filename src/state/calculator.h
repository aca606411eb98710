// Calculator: all program-wide state of one run, and the platform it runs on.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "state/complex.h"
#include "state/error_codes.h"
#include "state/keystroke_programs.h"
#include "state/registers.h"
#include "state/settings.h"
#include "state/stack_set.h"
#include "state/trail.h"

namespace velmor {

struct RunState {
  bool imaginary_mode = false;
  ErrorCode error_code = NoError;
  std::int16_t dialog_depth = 0;
  std::int16_t hyperbolic_prefix = 0;  // 0 none, 1 hyperbolic, -1 inverse hyperbolic
};

// The number being typed (see the main loop).
struct EntryLine {
  // [0] sign (blank, "-" or "+"), then up to 15 digits and points; between keys X's text,
  // read back at the next key, or empty when there is none to read (X then stays as it is)
  std::string mantissa;
  std::string exponent;  // [0] exponent sign, then up to 4 digits
  int mantissa_pos = 1;
  int exponent_pos = 1;
  bool editing_exponent = false;
  bool new_number = true;
  bool typing = false;
  bool replace_x = false;
  double shown_value = 0.0;
};

class UndoHistory;

// What start-up did with a file of the calculator that the exit needs to know: set a damaged
// one aside as NAME.bad, or kept one as NAME.old for --fresh.
struct FileAtStart {
  std::string name;
  bool keep_file = false;  // it could not be set aside or kept: never written over
  std::string said;        // what was done or why not, shown once the terminal is back
  std::string told;        // a damaged file's line in a message box, shown as the run starts
};

struct Calculator {
  Calculator(Platform& platform, const Settings& loaded);
  // The same on a platform the calculator owns: the engine's key source over the device.
  Calculator(std::unique_ptr<Platform> owned, const Settings& loaded);
  ~Calculator();
  // The settings in force from now on, the fill cells made from them; stacks of another size
  // are made afresh, all (0, 0). Used at start, before anything is on the stacks.
  void use_settings(const Settings& loaded);

  std::unique_ptr<Platform> owned_platform;  // first, so it outlives everything that uses it
  Platform& platform;
  TextScreen& screen;
  Settings settings;
  RunState run;
  StackSet stacks;
  Registers registers;
  Complex last_x;  // NaN until the first key reaches the operation switch
  Cell background_cell;
  Cell menu_cell;
  ScreenPosition mode_indicator{17, 8};
  std::uint32_t random_state = 0;
  EntryLine entry;
  std::unique_ptr<UndoHistory> history;
  KeystrokePrograms programs;
  std::optional<int> plotted_slot;  // the program plot's slot last shown, which Tab goes back to
  Trail trail;
  std::vector<FileAtStart> damaged_files;
  std::vector<FileAtStart> fresh_start_files;

  // The active part of a value: re in real mode, im in imaginary mode.
  double& active(Complex& v) const { return run.imaginary_mode ? v.im : v.re; }
  double active(const Complex& v) const { return run.imaginary_mode ? v.im : v.re; }
  std::uint8_t main_attrib() const { return attrib_byte(settings.main_attrib); }
  std::uint8_t menu_attrib() const { return attrib_byte(settings.menu_attrib); }
};

}  // namespace velmor
