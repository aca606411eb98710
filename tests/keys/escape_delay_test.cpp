// ESCDELAY's text as the wait for a lone Escape: the default, the bounds and what is no number.
#include "keys/escape_delay.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

TEST(EscapeDelay, ANumberOfMillisecondsUpToTenSecondsAndTheDefaultOtherwise) {
  const struct {
    const char* text;
    int ms;
  } cases[] = {
      {nullptr, 25},            // unset: the 25 ms the manual gives
      {"300", 300},  {"0", 0},  // no wait at all: a terminal that never splits its sequences
      {"1", 1},      {"9999", 9999}, {"10000", 10000}, {"10001", 10000}, {"2000000", 10000},
      {"", 25},      {"abc", 25},    {"-5", 25},       {"12ms", 25},     {" 40", 25},
  };
  for (const auto& c : cases)
    EXPECT_EQ(escape_delay_from(c.text), c.ms) << (c.text ? c.text : "(unset)");
}

}  // namespace
}  // namespace velmor
