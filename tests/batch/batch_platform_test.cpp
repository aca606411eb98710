// Key mode's platform shows no screen: the calculator draws none of its displays into the
// model, at start or after any key that opens no window.
#include "batch/batch_platform.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/main_loop.h"
#include "platform/key_names.h"
#include "state/calculator.h"

namespace velmor {
namespace {

std::vector<KeyCode> codes_of(const std::string& text) {
  std::vector<KeyCode> codes;
  for (const WrittenKey& k : parse_keys(text).keys) codes.push_back(k.code);
  return codes;
}

bool untouched(const TextScreen& screen) {
  for (int r = 0; r < ScreenRows; ++r)
    for (int c = 0; c < ScreenColumns; ++c)
      if (!(screen.at(r, c) == Cell{})) return false;
  return true;
}

TEST(BatchPlatform, NothingIsDrawnIntoTheScreenModelAtStartOrByKeysThatOpenNoWindow) {
  // Typing, Backspace, arithmetic, a complex value, rotations, undo, a glimpse (B), the angle
  // mode, a recording (its mark and the slot asked for) and its play, Ctrl-l, with the clock on.
  const std::string keys =
      "1.5 Enter 3 * 2 / + z 4 Alt-r 3 y v Alt-v Alt-c C 7 Enter 8 Ctrl-z b B u 12 Backspace 5 "
      "Ctrl-r 1 2 * Ctrl-r Ctrl-p 1 Ctrl-l x";
  BatchPlatform platform(codes_of(keys),
                         [](const std::string& name, std::size_t) -> std::optional<std::string> {
                           if (name == "VELMOR.INI") return std::string("want_clock 1\n");
                           return std::nullopt;
                         });
  const std::unique_ptr<Calculator> calc = start_calculator(platform);
  EXPECT_TRUE(untouched(platform.screen()));
  const std::uint64_t generation = platform.screen().generation();

  run_main_loop(*calc);
  EXPECT_FALSE(platform.keys_left());
  EXPECT_EQ(platform.screen().generation(), generation);
  EXPECT_TRUE(untouched(platform.screen()));
  // The keys all ran, in the imaginary part Alt-r chose: 15, doubled by the play, then 1/x.
  EXPECT_DOUBLE_EQ(calc->stacks.entry(0).im, 1.0 / 60.0);
}

}  // namespace
}  // namespace velmor
