// Every key a terminal can deliver has a name in the key language, so that a key string (a
// recorded program) can hold it: the decoder's PC keyboard and the key language's agree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keys/key_sequence.h"
#include "keys/pc_keyboard.h"
#include "platform/key_names.h"

namespace velmor {
namespace {

TEST(PcKeyboardNames, EveryKeyATerminalDeliversHasANameExceptCtrlWithAlt) {
  std::vector<TerminalKey> keys;
  for (long c = 0x20; c <= 0x7E; ++c) keys.push_back({KeyKind::Char, c});
  for (int k = 0; k <= static_cast<int>(NamedKey::Delete); ++k) keys.push_back({KeyKind::Named, k});
  for (long f = 1; f <= 12; ++f) keys.push_back({KeyKind::Function, f});
  int named = 0;
  for (TerminalKey key : keys) {
    for (int modifiers = 0; modifiers < 8; ++modifiers) {
      key.shift = (modifiers & 1) != 0;
      key.ctrl = (modifiers & 2) != 0;
      key.alt = (modifiers & 4) != 0;
      const KeyCode code = pc_key_code(key);
      // Every key the terminal names is a key of the keyboard.
      if (modifiers == 0) {
        EXPECT_NE(code, 0) << "kind " << static_cast<int>(key.kind) << " id " << key.id;
      }
      if (code == 0) continue;
      const std::optional<std::string> name = key_name(code);
      // Ctrl with Alt (and without Shift) is the one combination the language leaves unnamed.
      const bool ctrl_alt = code >= 6000 && code < 7000;
      EXPECT_EQ(name.has_value(), !ctrl_alt)
          << "kind " << static_cast<int>(key.kind) << " id " << key.id << " modifiers " << modifiers
          << " code " << code;
      if (name) {
        EXPECT_EQ(key_code_of(*name), code) << *name;
        ++named;
      }
    }
  }
  EXPECT_GT(named, 400);  // the keys were decoded at all
}

}  // namespace
}  // namespace velmor
