// Line mode: key strings typed against the exact lines they give, on the scripted platform's
// keys and fake clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/key_table.h"
#include "lines/line_run.h"
#include "platform/key_names.h"
#include "support/scripted_platform.h"

namespace velmor {
namespace {

// What line mode writes for the keys (the key language) typed one after the other, Escape
// added at the end; the first line left out.
std::string said_for(ScriptedPlatform& device, const std::string& keys) {
  const ParsedKeys parsed = parse_keys(keys + " Esc");
  EXPECT_FALSE(parsed.error) << keys;
  for (const WrittenKey& k : parsed.keys) device.type(k.code);
  std::string out;
  run_lines(device, [&out](const std::string& bytes) { out += bytes; }, LineOptions{}, "first",
            nullptr);
  EXPECT_EQ(out.substr(0, 6), "first\n");
  return out.substr(6);
}

std::string said_for(const std::string& keys) {
  ScriptedPlatform device;
  return said_for(device, keys);
}

struct Said {
  const char* keys;
  const char* lines;
};

TEST(LineMode, KeysSayTheirLines) {
  const Said table[] = {
      {"2 Enter 3 +", "2\nNew number: 2.0000\n3\nAdd x+y: 5.0000\n"},
      {"12 Backspace 3 Enter", "12\b \b3\nNew number: 13.0000\n"},
      {"2 z", "2\nSquare root x: 1.4142\n"},
      {"i", "Radians mode\n"},
      {"2 Enter 2 Enter", "2\nNew number: 2.0000\n2\nNew number: 2.0000\n"},
      {"1 Enter 0 /", "1\nNew number: 1.0000\n0\nError: Division by 0\n"},
  };
  for (const Said& s : table) EXPECT_EQ(said_for(s.keys), s.lines) << s.keys;
}

}  // namespace
}  // namespace velmor
