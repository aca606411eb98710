// The terminal platform's clocks: local time, hundredths and the next wall second.
#pragma once
#include <cstdint>
#include <ctime>
#include <optional>

namespace velmor {

// The wall clock in whole seconds. Every wall-clock reading of the platform comes from here
// (time() may run a little behind it), so a wait for the next second sees that second.
std::time_t wall_seconds();
// The local date and time now; nullopt when it cannot be had.
std::optional<std::tm> local_time_now();
// CLOCK_MONOTONIC in milliseconds and in hundredths of a second.
std::int64_t monotonic_milliseconds();
std::int64_t monotonic_hundredths();
// Milliseconds until the wall clock's next whole second (1 to 1000).
int milliseconds_to_next_second();

}  // namespace velmor
