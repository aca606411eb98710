// Soak: a million random keys through the core; live heap memory must stay flat.
#include <sanitizer/allocator_interface.h>

#include <cstdio>
#include <random>

#include "engine/key_reader.h"
#include "engine/main_loop.h"
#include "fuzz_platform.h"

int main() {
  constexpr long TotalKeys = 1000000;
  constexpr long Batch = 10000;
  velmor::fuzzing::FuzzPlatform platform;
  auto calc = velmor::start_calculator(platform);
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> byte(0, 199);  // table codes, entry keys and ticks

  std::size_t after_first_batch = 0;
  std::size_t peak = 0;
  for (long done = 0; done < TotalKeys; done += Batch) {
    // A batch of keys is queued, then read as the main loop reads them; Escape is skipped so
    // the run goes on, and dialogs take their answers from the same queue.
    for (long i = 0; i < Batch; ++i) {
      const std::uint8_t b = static_cast<std::uint8_t>(byte(random));
      velmor::fuzzing::decode_events(&b, 1, [&](bool tick, velmor::KeyCode code) {
        if (tick)
          platform.tick();
        else if (code != velmor::keys::Escape)
          platform.type(code);
      });
    }
    while (platform.keys_left() > 0) {
      const velmor::InputEvent input = *velmor::read_input(*calc);
      if (!input.is_key(velmor::keys::Escape)) velmor::handle_input(*calc, input);
    }
    const std::size_t live = __sanitizer_get_current_allocated_bytes();
    if (done == 0) after_first_batch = live;
    if (live > peak) peak = live;
  }
  std::printf("soak: %ld keys, live heap after 10000 keys %zu bytes, peak %zu bytes\n", TotalKeys,
              after_first_batch, peak);
  // Flat: no more than a few kilobytes of growth over the whole run.
  if (peak > after_first_batch + 64 * 1024) {
    std::printf("soak: memory grew by %zu bytes\n", peak - after_first_batch);
    return 1;
  }
  return 0;
}
