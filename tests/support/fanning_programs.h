// A programs file whose slot 0 fans out into over forty million keys, for the play's cap and stops.
#pragma once
#include <string>

namespace velmor {

// Slot 0 plays slot 1 ten times, which plays slot 2 ten times, and so on to slot 7, which adds
// one: a million keys add 236840.
inline std::string fanning_out_programs() {
  std::string text = "VELMOR.PRG 2\n";
  for (int slot = 0; slot < 7; ++slot) {
    text += std::to_string(slot) + ":";
    for (int n = 0; n < 10; ++n) text += " Ctrl-p " + std::to_string(slot + 1);
    text += "\n";
  }
  return text + "7: 1 +\n";
}

}  // namespace velmor
