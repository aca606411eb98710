// Clock text with fixed English names, and the monotonic and wall clocks the waits use.
#include "terminal/terminal_clock.h"

#include <cstdio>

namespace velmor {

// Formats a broken-down time as fixed-width text and reads the system clocks. The clock line's
// text and the wait for the next second both read CLOCK_REALTIME, so they turn over together; the
// monotonic readings do not jump when the wall clock is set.
std::string clock_text_of(const std::tm& t) {
  static const char* const Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const char* day = t.tm_wday >= 0 && t.tm_wday < 7 ? Days[t.tm_wday] : "???";
  const char* month = t.tm_mon >= 0 && t.tm_mon < 12 ? Months[t.tm_mon] : "???";
  char text[96];
  std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %04d", day, month, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
  // The clock area has 24 cells; a year past 9999 must not push it wider.
  std::string result(text);
  // Cuts as well as pads: year 12345 shows as 1234.
  result.resize(24, ' ');
  return result;
}

std::time_t wall_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts.tv_sec;
}

std::string local_clock_text() {
  const std::time_t now = wall_seconds();
  std::tm local{};
  // A failed conversion still yields 24 cells, all blank.
  if (localtime_r(&now, &local) == nullptr) return std::string(24, ' ');
  return clock_text_of(local);
}

std::int64_t monotonic_milliseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::int64_t monotonic_hundredths() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Drops the part below a hundredth: 2 s and 345678901 ns give 234.
  return static_cast<std::int64_t>(ts.tv_sec) * 100 + ts.tv_nsec / 10000000;
}

int milliseconds_to_next_second() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  // Dropping the fraction of a millisecond rounds the wait up, so it does not end early: at
  // 250900000 ns it is 750, not 749.
  return 1000 - static_cast<int>(ts.tv_nsec / 1000000);
}

}  // namespace velmor
