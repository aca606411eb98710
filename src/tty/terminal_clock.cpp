// The local time, and the monotonic and wall clocks the waits use.
#include "tty/terminal_clock.h"

namespace velmor {

// Reads the wall clock for the date and the turn of the second, and the monotonic clock for spans,
// which setting the system time does not shift.
std::time_t wall_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts.tv_sec;
}

std::optional<std::tm> local_time_now() {
  const std::time_t now = wall_seconds();
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return std::nullopt;
  return local;
}

std::int64_t monotonic_milliseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::int64_t monotonic_hundredths() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 100 + ts.tv_nsec / 10000000;
}

int milliseconds_to_next_second() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  // The fraction is cut to whole milliseconds: 250.9 ms into the second gives 750, and 999.9 gives
  // 1, not 0.
  return 1000 - static_cast<int>(ts.tv_nsec / 1000000);
}

}  // namespace velmor
