// The key codes of a key string, for tests that fill a program slot directly.
#pragma once
#include <gtest/gtest.h>

#include <string_view>

#include "platform/key_names.h"
#include "state/keystroke_programs.h"

namespace velmor {

inline ProgramKeys keys_of(std::string_view text) {
  const ParsedKeys parsed = parse_keys(text);
  EXPECT_FALSE(parsed.error) << text;
  ProgramKeys codes;
  for (const WrittenKey& k : parsed.keys) codes.push_back(k.code);
  return codes;
}

}  // namespace velmor
