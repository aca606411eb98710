// The terminal platform's clocks: the clock line's text, hundredths and the next wall second.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>

namespace velmor {

// "Www Mmm dd hh:mm:ss yyyy" with English names whatever the locale: 24 characters.
std::string clock_text_of(const std::tm& local);
// The wall clock in whole seconds. Every wall-clock reading of the platform comes from here
// (time() may run a little behind it), so a wait for the next second sees that second.
std::time_t wall_seconds();
// The local date and time now, as clock_text_of gives it.
std::string local_clock_text();
// CLOCK_MONOTONIC in milliseconds and in hundredths of a second.
std::int64_t monotonic_milliseconds();
std::int64_t monotonic_hundredths();
// Milliseconds until the wall clock's next whole second (1 to 1000).
int milliseconds_to_next_second();

}  // namespace velmor
