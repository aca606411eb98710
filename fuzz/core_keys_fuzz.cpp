// Fuzzes the whole calculator core with arbitrary key sequences, checking its invariants per key.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/key_reader.h"
#include "engine/main_loop.h"
#include "fuzz_platform.h"
#include "screen/screen_areas.h"

namespace {

using velmor::Calculator;
using velmor::Rect;

bool changes(int row, int column) {
  for (const Rect& a : velmor::ChangingAreas)
    if (row >= a.top && row <= a.bottom && column >= a.left && column <= a.right) return true;
  return false;
}

// Everything drawn once at start never changes: the frames, the title, the key map, the small
// keys and the separators (windows give back what they covered). Left out are the screen's
// changing areas (the stack header with the integer format's mark among them).
std::vector<velmor::Cell> fixed_cells(const Calculator& calc) {
  std::vector<velmor::Cell> cells;
  for (int r = 0; r < velmor::ScreenRows; ++r)
    for (int c = 0; c < velmor::ScreenColumns; ++c)
      if (!changes(r, c)) cells.push_back(calc.screen.at(r, c));
  return cells;
}

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

void check_invariants(const Calculator& calc, const std::vector<velmor::Cell>& fixed) {
  const velmor::StackSet& s = calc.stacks;
  for (int k = 0; k < velmor::StackCount; ++k)
    check(s.top_of(k) >= 0 && s.top_of(k) <= s.stack_max(), "top within 0..stack_max");
  check(s.current() >= 0 && s.current() <= 3, "current stack within 0..3");
  check(calc.run.dialog_depth == 0, "dialog depth back to 0 after the key");
  check(!calc.screen.cursor_visible(), "cursor hidden between keys");
  check(fixed_cells(calc) == fixed, "frames, title and key map as drawn at start");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  velmor::fuzzing::FuzzPlatform platform;
  // The first byte picks a stack size, so full stacks and tiny ones are both reached.
  static const int StackSizes[] = {1, 2, 3, 22, 40};
  platform.files["VELMOR.INI"] = "stack_max " + std::to_string(StackSizes[data[0] % 5]) +
                                 " number_format " + std::to_string(1 + (data[0] / 5) % 7);
  std::vector<std::pair<bool, velmor::KeyCode>> events;
  velmor::fuzzing::decode_events(data + 1, size - 1, [&](bool tick, velmor::KeyCode code) {
    events.emplace_back(tick, code);
  });

  auto calc = velmor::start_calculator(platform);
  const std::vector<velmor::Cell> fixed = fixed_cells(*calc);
  // Every event goes into the script up front: dialogs opened by a key read their keys from it.
  for (const auto& [tick, code] : events) {
    if (tick)
      platform.tick();
    else
      platform.type(code);
  }
  while (platform.keys_left() > 0) {
    const velmor::KeyCode key = velmor::handle_input(*calc, *velmor::read_input(*calc));
    check_invariants(*calc, fixed);
    if (key == velmor::keys::Escape) break;
  }
  return 0;
}
