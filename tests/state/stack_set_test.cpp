// The stack primitives: lift, drop, full stacks and the drop rule of stack 0.
#include <gtest/gtest.h>

#include "state/stack_set.h"

namespace velmor {
namespace {

// A stack_max of 2 means entries 0 to 2. The first two pushes lift the initial zero to entry 2,
// giving 2, 1, 0; the third has no room to lift it further, so the zero is lost and top stays 2.
TEST(StackSet, PushOntoFullStackLosesTopEntry) {
  StackSet s(2);
  s.push({1, 0});
  s.push({2, 0});
  s.push({3, 0});
  EXPECT_EQ(s.top(), 2);
  EXPECT_EQ(s.entry(0).re, 3);
  EXPECT_EQ(s.entry(1).re, 2);
  EXPECT_EQ(s.entry(2).re, 1);
}

// Each case starts from 3, 2, 1. On stack 0 the drop copies the 1 down but also leaves it at the
// top, so top stays 2; the other stacks get a zero there and top falls to 1.
TEST(StackSet, DropOnAFullStack) {
  struct Case {
    const char* name;
    int stack;
    int top;            // after the drop
    double entries[3];  // X first
  } const cases[] = {
      {"stack 0 keeps its top value twice", 0, 2, {2, 1, 1}},
      {"stack 1 clears its top", 1, 1, {2, 1, 0}},
      {"stack 2 clears its top", 2, 1, {2, 1, 0}},
      {"stack 3 clears its top", 3, 1, {2, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StackSet s(2);
    s.set_current(c.stack);
    s.push({1, 0});
    s.push({2, 0});
    s.push({3, 0});
    ASSERT_EQ(s.top(), 2);
    s.drop();
    EXPECT_EQ(s.top(), c.top);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.entry(i).re, c.entries[i]) << "entry " << i;
  }
}

// X is the whole stack here, so both its parts become zero and top stays at 0.
TEST(StackSet, DropWithOnlyXGivesZero) {
  StackSet s(22);
  s.entry(0) = {5, 6};
  s.drop();
  EXPECT_EQ(s.top(), 0);
  EXPECT_EQ(s.entry(0).re, 0);
  EXPECT_EQ(s.entry(0).im, 0);
}

TEST(StackSet, StackMaxIsBroughtIntoRange) {
  EXPECT_EQ(StackSet(-5).stack_max(), 1);
  EXPECT_EQ(StackSet(0).stack_max(), 1);
  EXPECT_EQ(StackSet(1023).stack_max(), 1022);
  EXPECT_EQ(StackSet(22).stack_max(), 22);
}

TEST(StackSet, StacksAreIndependent) {
  StackSet s(5);
  s.push({7, 0});
  // The fourth step asks for stack 4 and has to land on stack 0 again.
  for (int i = 0; i < 4; ++i) s.set_current(s.current() + 1);
  EXPECT_EQ(s.current(), 0);
  EXPECT_EQ(s.entry(0).re, 7);
  s.set_current(2);
  EXPECT_EQ(s.top(), 0);
  EXPECT_EQ(s.entry(0).re, 0);
}

}  // namespace
}  // namespace velmor
