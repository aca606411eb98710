// The PC keyboard: a key as the terminal names it, as the calculator's key code.
#pragma once
#include "keys/key_sequence.h"
#include "platform/key_code.h"

namespace velmor {

// The code the PC keyboard services give for this key with its modifiers (Shift counts as the
// left Shift), or 0 for a key or combination that has none.
KeyCode pc_key_code(const TerminalKey& key);

}  // namespace velmor
