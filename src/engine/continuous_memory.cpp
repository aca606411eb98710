// Loading and saving the stacks file around a run, and setting a damaged one aside.
#include "engine/continuous_memory.h"

#include "settings/stack_file.h"

namespace velmor {

bool load_stack_file(Calculator& calc) {
  const auto text = calc.platform.read_file(StackFileName, StackFileReadLimit);
  if (!text) return false;
  const StackFileReading reading = read_stack_file(*text, calc.stacks.stack_max());
  restore_stacks(reading.contents, calc.stacks);
  calc.registers = reading.contents.registers;
  calc.last_x = reading.contents.last_x;
  calc.run.imaginary_mode = reading.contents.imaginary_mode;
  if (reading.damaged) {
    std::string line = std::string(StackFileName) + " was damaged (line " +
                       std::to_string(reading.damaged_line) + ": " + reading.problem + ")";
    const std::string refused = calc.platform.rename_file(StackFileName, DamagedStackFileName);
    if (refused.empty()) {
      line += std::string("; kept as ") + DamagedStackFileName;
    } else {
      // Writing over it at exit would lose what could not be read, so it stays as it is.
      calc.stack_file.keep_file = true;
      line += std::string("; it could not be kept as ") + DamagedStackFileName + ": " + refused;
    }
    calc.stack_file.damaged = std::move(line);
  }
  return true;
}

void keep_old_stack_file(Calculator& calc) {
  Platform& platform = calc.platform;
  if (!platform.has_file(StackFileName)) return;
  const std::string refused = platform.rename_file(StackFileName, OldStackFileName);
  if (refused.empty()) {
    calc.stack_file.kept_old =
        std::string("--fresh: the stacks saved before were kept as ") + OldStackFileName;
  } else {
    // The saved stacks must not be lost to the fresh run's: the file stays as it is.
    calc.stack_file.keep_file = true;
    calc.stack_file.kept_old = std::string("--fresh: ") + StackFileName + " could not be kept as " +
                               OldStackFileName + " (" + refused +
                               "), so it was left as it was and the stacks were not saved";
  }
}

std::string save_stack_file(const Calculator& calc) {
  if (calc.stack_file.keep_file) {
    // Already said at start-up where --fresh could not keep the file.
    if (!calc.stack_file.kept_old.empty()) return {};
    return "the damaged file there was left as it was";
  }
  const StackFileContents contents =
      stack_file_contents(calc.stacks, calc.registers, calc.last_x, calc.run.imaginary_mode);
  return calc.platform.write_file(StackFileName, stack_file_text(contents));
}

}  // namespace velmor
